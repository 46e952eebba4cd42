/*
 * Lists the borders between the faces of a faceted form as words: one naming the two faces, then
 * for each chain of edges a zero word, a word with its vertex count and whether another chain
 * follows, and its vertices. addForm() writes vertices negated and notes their places by face;
 * numberVertices() replaces them, and dropUnnumbered() zeroes those left. The places cover one
 * form, so its faces must be numbered before the next addForm().
 */
#include "visual/display/border_chains.h"

#include <algorithm>
#include <cstdlib>

#include "support/status.h"

namespace yelt::display {

using mesher::BorderWord;

namespace {

/// The entries from `first` on that have the same key as that one.
template <class T, class Key>
Table<T> runFrom(Table<T> entries, int first, Key keyOf) {
  // Only adjacent entries are compared, so equal keys must already lie together.
  int count = 1;
  while (entries.has(first + count) && keyOf(entries[first + count]) == keyOf(entries[first])) ++count;
  return entries.slice(first, count);
}

}  // namespace

Fault BorderChains::addForm(const PackedPolySolid& form, int facesBefore) {
  // The worst case is a border of one edge: 1 word for the faces, 2 to open the chain and 2
  // vertices.
  constexpr int kMostWordsForAnEdge = 5;
  int error = 0;
  ScopedDescriptor sorted{EntryKind::ofSize(sizeof(EdgeFaceRecord))};
  if (sorbon(form, platform::data, sorted, error) != 0) return {201, error};
  if (!chained_.reserve(form.edgeCount)) return {202, Status::NoMemory};
  if (!words_.reserve(std::int64_t{words_.size()} + std::int64_t{kMostWordsForAnEdge} * form.edgeCount))
    return {203, Status::NoMemory};
  // Slot 0 takes the places of borders without a second face.
  placesOfFace_.assign(form.faceCount + 1, {});

  // Edges that no loop uses come first. Free edges and those within one face share the last key; the first of the
  // latter ends the list.
  const Table<EdgeFaceRecord> records = sorted.table<EdgeFaceRecord>(Origin::OneBelow);
  for (int first = 1; records.has(first);) {
    const Table<EdgeFaceRecord> border = runFrom(records, first, [](const EdgeFaceRecord& edge) {
      return std::pair{edge.firstFace, edge.secondFace};
    });
    first += border.size();
    if (border[1].edge == 0) continue;
    if (border[1].firstFace == border[1].secondFace) break;
    if (const Fault fault = addBorder(form, border, facesBefore)) return fault;
  }
  return {};
}

Fault BorderChains::addBorder(const PackedPolySolid& form, Table<const EdgeFaceRecord> edges, int facesBefore) {
  int error = 0;
  chained_.clear();
  for (const EdgeFaceRecord& record : edges)
    if (!chained_.append({record.edge, 0})) return {202, Status::NoMemory};
  if (sorbo2(form.edges().data(), chained_.size(), chained_.data(), error) != 0) return {204, error};

  const EdgeFaceRecord& faces = edges[1];
  // A missing second face stays 0; adding facesBefore would turn it into a face number.
  if (!words_.append({faces.secondFace != 0 ? facesBefore + faces.secondFace : 0, facesBefore + faces.firstFace}))
    return {205, Status::NoMemory};
  for (int first = 1; chained_.has(first);) {
    const Table<ChainedEdge> chain =
        runFrom(chained_.table(), first, [](const ChainedEdge& edge) { return std::abs(edge.chain); });
    // Advanced before the call, so that has(first) tells whether another chain follows.
    first += chain.size();
    if (!addChain(form, faces, chain, chained_.has(first))) return {205, Status::NoMemory};
  }
  return {};
}

bool BorderChains::addChain(const PackedPolySolid& form, const EdgeFaceRecord& faces, Table<const ChainedEdge> chain,
                            bool more) {
  const auto addVertex = [&](int vertex) {
    if (!words_.append({-vertex, -vertex})) return false;
    placesOfFace_[faces.secondFace].push_back({words_.size(), &BorderWord::low});
    placesOfFace_[faces.firstFace].push_back({words_.size(), &BorderWord::high});
    return true;
  };

  // Facets have no edge elements to name.
  if (!words_.append({0, 0}) || !words_.append({chain.size() + 1, more})) return false;
  int end = 0;
  for (const ChainedEdge& step : chain) {
    const PolyEdge& edge = form.edges()[step.edge];
    // A negative chain number means that the edge runs from b to a. Edges 4-7 and 7-9 give the
    // starts 4 and 7, then the end 9 after the loop: three vertices for two edges.
    const int start = step.chain > 0 ? edge.a : edge.b;
    if (!addVertex(start)) return false;
    end = edge.otherEnd(start);
  }
  return addVertex(end);
}

void BorderChains::numberVertices(int face, Table<const int> pointOf, int verticesBefore) {
  for (const auto& [word, side] : placesOfFace_[face]) {
    int& vertex = words_[word].*side;
    // Point 0 leaves the vertex negative for dropUnnumbered(). With verticesBefore 100 and point
    // 2, -4 becomes 102, so a face must not be numbered twice: the next lookup would use -102.
    if (const int point = pointOf[-vertex]) vertex = verticesBefore + point;
  }
}

void BorderChains::dropUnnumbered() {
  for (BorderWord& word : words_) word = {std::max(word.low, 0), std::max(word.high, 0)};
}

}  // namespace yelt::display
