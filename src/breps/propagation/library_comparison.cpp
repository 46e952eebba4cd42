/*
 * Repeats a propagation in the topology library and compares the outcome with the chain given. The
 * starting link is looked up among the library's edges, the library walks from there, and then
 * length, closure, ends and links are compared in that order, each with its own step. Edges are
 * compared by link, so the record numbers of the two sides need not agree.
 */
#include "breps/propagation/library_comparison.h"

#include "breps/failures.h"
#include "platform/commons.h"
#include "platform/propagation.h"
#include "primitives/dumps.h"
#include "support/work_array.h"

namespace yelt::breps {
namespace {

// 0 for a record that cannot be read.
Element linkInLibrary(int context, int edge) {
  platform::LoadedEdge record{};
  int error = 0;
  platform::istlare(context, edge, record, error);
  return error == 0 ? record.element : 0;
}

// Tries the records one by one; 0 means that none has this link or that the counts could not be
// read.
int recordInLibrary(int context, Element link) {
  platform::TopologyCounts counts{};
  int error = 0;
  platform::istlinf(context, counts, error);
  for (int edge : oneTo(error == 0 ? counts.edges : 0))
    if (linkInLibrary(context, edge) == link) return edge;
  return 0;
}

}  // namespace

Fault compareWithLibrary(TopologyView topology, Element body, Element link, ModePropagation mode,
                         const EdgeChain& chain) {
  dumpStream() << " ========> Comparaison avec l'algorithme de la librairie topologique\n";
  const int context = topology.contextOf(body);
  const int origin = recordInLibrary(context, link);
  if (origin == 0) return {9061, kBadTables};

  ScopedDescriptor list;
  platform::ChainEnds ends{};
  int error = 0;
  platform::kistf01(context, origin, mode, ends, platform::data, list, error);
  if (error != 0) return {9061, kBadTables};

  const Table<int> edges = list.table<int>();
  if (edges.size() != std::ssize(chain.edges)) return {9062, kBadTables};
  if (ends.closed != chain.closure) return {9063, kBadTables};
  if (ends.start != chain.start || ends.end != chain.end) return {9064, kBadTables};
  // Ranks start at 1 and the chain's vector at 0, so rank 3 is held against chain.edges[2]. The
  // size test above keeps the index in range.
  for (int rank : edges.numbers())
    if (linkInLibrary(context, edges[rank]) != topology.linkOf(chain.edges[rank - 1])) return {9065, kBadTables};

  if (mode != PropagMarking) return {};
  // Marking waits until all comparisons have passed, so a chain that differs marks nothing here.
  for (int edge : edges) {
    platform::istear(context, edge, kTakenRole, error);
    if (error != 0) return {9066, error};
  }
  return {};
}

}  // namespace yelt::breps
