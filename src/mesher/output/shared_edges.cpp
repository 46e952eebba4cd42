/*
 * Builds, in an integer array that the caller owns, a table that tells for both sides of an edge
 * which patch lies there and at what position its chain is. listSharedEdges makes one record for
 * an edge and its twin and sorts them by edge, enterChains finds records by binary search and
 * fills in positions, and finishSharedEdges compacts the table. They must run in that order: the
 * search relies on the sort, and it compares patch numbers that the last step replaces.
 */
#include "mesher/output/shared_edges.h"

#include <algorithm>

#include "mesher/run.h"
#include "platform/entities.h"
#include "platform/topology.h"
#include "support/elements.h"
#include "support/sorting.h"
#include "support/status.h"

namespace yelt::mesher {
namespace {

constexpr int kWords = SharedEdgeRecord::kWords;

// The first kWords words are a header with the count, so n records take kWords * (n + 1) words;
// what lies beyond is cut off.
void setCount(CallerArray<int> words, int count) {
  words[1] = count;
  words.truncate(kWords * (count + 1));
}

/// Finds a link in the model, and the designation of its curve: 0 when it has none. A failure of the second look-up is
/// reported two steps after `step`.
Fault findCurve(Element designation, int step, Element& link, Element& curve) {
  int error = 0;
  Element found = 0;
  curve = 0;
  if (platform::giucnz(designation, link, error) != 0) return {step, error};
  if (platform::recsyn(link, found) == 0 && platform::giurec(found, curve, error) != 0) return {step + 2, error};
  return {};
}

// A binary search, so the records must be sorted by edge. The result is empty when the edge has no
// record.
Table<SharedEdgeRecord> recordsOf(Element edge, Table<SharedEdgeRecord> shared) {
  const auto [first, end] = std::equal_range(
      shared.begin(), shared.end(), SharedEdgeRecord{{}, {}, edge},
      [](const SharedEdgeRecord& one, const SharedEdgeRecord& other) { return one.edge < other.edge; });
  return {first, static_cast<int>(end - first)};
}

/// Gives a position to the first of the records that has the patch on one of its sides. Whether there is one.
bool enterChain(int patch, int position, Table<SharedEdgeRecord> records) {
  for (SharedEdgeRecord& record : records)
    for (int side : {0, 1})
      if (record.face[side] == patch) {
        record.chain[side] = position;
        return true;
      }
  return false;
}

// Looks under the key that listSharedEdges chose: the bar's own edge if it is unshared, else the
// common curve, else one of the links. Step 13 means that no record has the curve, 14 that some
// have it but none names the patch.
Fault enterEdge(int patch, const ChainedBar& bar, Table<SharedEdgeRecord> shared) {
  constexpr Fault kNotListed{15, Status::OutOfOrder};
  const auto enterAs = [&](Element name) { return enterChain(patch, bar.chain, recordsOf(name, shared)); };
  if (bar.unshared != 0) return enterAs(bar.edge) ? Fault{} : kNotListed;

  Element link = 0, curve = 0;
  if (const Fault fault = findCurve(bar.edge, 10, link, curve)) return fault;
  if (curve != 0) {
    const Table<SharedEdgeRecord> records = recordsOf(curve, shared);
    if (enterChain(patch, bar.chain, records)) return {};
    return {records.empty() ? 13 : 14, Status::OutOfOrder};
  }
  // Without a curve the record goes by one of the edge's links, which need not be this face's.
  if (enterAs(bar.edge)) return {};
  for (Element other : chainOf(link, Chain::EdgeLinks))
    if (enterAs(designationOf(other))) return {};
  return kNotListed;
}

}  // namespace

Table<SharedEdgeRecord> sharedEdgesIn(CallerArray<int> words) {
  return words.table().slice(kWords + 1, words.size() - kWords).as<SharedEdgeRecord>();
}

Fault listSharedEdges(CallerArray<int> words) {
  if (!words.assign(kWords * (std::int64_t{run.edges.size()} + 2), 0)) return {1, Status::NoMemory};
  const Table<SharedEdgeRecord> records = sharedEdgesIn(words);

  for (MeshEdgeRecord& edge : run.edges) edge.listed = edge.loop == 0;
  int count = 0;
  for (MeshEdgeRecord& edge : run.edges) {
    if (std::exchange(edge.listed, 1) != 0) continue;
    SharedEdgeRecord& record = records[++count] = {{edge.patch, 0}, {}, edge.curve};
    if (edge.twin == 0) continue;

    MeshEdgeRecord& twin = run.edges[edge.twin];
    twin.listed = 1;
    record.face[1] = twin.patch;
    Element link = 0;
    if (const Fault fault = findCurve(edge.curve, 2, link, record.edge)) return fault;
    // The greater of the two is the same whichever edge of the pair comes first.
    if (record.edge == 0) record.edge = std::max(edge.curve, twin.curve);
  }
  setCount(words, count);
  sortOnColumn<kWords>(words.data() + kWords, count, kWords);
  return {};
}

Fault enterChains(int patch, Table<const ChainedBar> bars, Table<SharedEdgeRecord> shared) {
  int lastChain = 0;
  // Neighbouring bars of one chain are entered once: chains 4, 4, 7 give two calls.
  for (const ChainedBar& bar : bars)
    if (std::exchange(lastChain, bar.chain) != bar.chain)
      if (const Fault fault = enterEdge(patch, bar, shared)) return fault;
  return {};
}

Fault finishSharedEdges(CallerArray<int> words, WorkAreaDescriptor& work) {
  int* positions = claim<int>(work, run.patches.size() + 1);
  if (!positions) return {2, Status::NoMemory};
  int position = 0;
  for (int patch : patchesInOrder()) positions[patch] = ++position;

  const Table<SharedEdgeRecord> records = sharedEdgesIn(words);
  int count = 0;
  // Compacts in place: count never runs ahead of the record being read, so nothing unread is
  // overwritten. Chains {0, 5} become {5, 0}, with the face moved along, and {0, 0} drops the
  // record.
  for (const SharedEdgeRecord& record : records) {
    SharedEdgeRecord kept{{}, {}, record.edge};
    int sides = 0;
    for (int side : {0, 1}) {
      if (record.chain[side] == 0) continue;
      kept.face[sides] = positions[record.face[side]];
      kept.chain[sides++] = record.chain[side];
    }
    if (sides > 0) records[++count] = kept;
  }
  setCount(words, count);
  return {};
}

}  // namespace yelt::mesher
