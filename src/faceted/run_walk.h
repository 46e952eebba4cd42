// Following a run from edge to edge. Edges are stored without a direction: it comes from how they chain.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "faceted/packed_solid.h"

namespace yelt {

/// The end of `edge` that `neighbour` touches: a, if it touches both.
inline std::optional<int> sharedVertex(const PolyEdge& edge, const PolyEdge& neighbour) {
  if (neighbour.touches(edge.a)) return edge.a;
  if (neighbour.touches(edge.b)) return edge.b;
  return std::nullopt;
}

/// A run, not empty, together with the edge table that its numbers (of either sign) point into.
class EdgeChain {
 public:
  EdgeChain(Table<const std::int16_t> numbers, const PolyEdge* edges)
      : numbers_(numbers), edges_(Table<const PolyEdge>::unbounded(edges)) {}
  EdgeChain(const PolyRun& run, const PolyEdge* edges) : EdgeChain(run.edges(), edges) {}

  int size() const { return numbers_.size(); }
  Numbers positions() const { return numbers_.numbers(); }
  int number(int position) const { return std::abs(numbers_[position]); }
  const PolyEdge& edge(int position) const { return edges_[number(position)]; }

  /// The neighbouring positions in a closed run.
  int after(int position) const { return position < size() ? position + 1 : 1; }
  int before(int position) const { return position > 1 ? position - 1 : size(); }

  /// Whether a closed run passes an edge from b to a.
  bool isBackward(int position) const { return edge(after(position)).touches(edge(position).a); }

  /// Where a closed run starts: the end of its last edge that the first touches.
  std::optional<int> closedStart() const {
    const PolyEdge& last = edge(size());
    return sharedVertex({last.b, last.a, last.mark}, edge(1));
  }

  /// Where any run starts: the end of its first edge that is away from the second.
  std::optional<int> openStart() const {
    if (size() == 1) return edge(1).a;
    const std::optional<int> joint = sharedVertex(edge(1), edge(2));
    return joint ? std::optional<int>{edge(1).otherEnd(*joint)} : std::nullopt;
  }

  /// Calls `visit(position, from, to)` for each edge. False, after the edges before it, at one that does not go on.
  template <class Visit>
  bool walk(std::optional<int> start, Visit visit) const {
    if (!start) return false;
    int current = *start;
    for (int position : positions()) {
      const PolyEdge& next = edge(position);
      if (!next.touches(current)) return false;
      visit(position, current, next.otherEnd(current));
      current = next.otherEnd(current);
    }
    return true;
  }

 private:
  Table<const std::int16_t> numbers_;
  Table<const PolyEdge> edges_;
};

/// The number of edges in all the runs of a loop.
inline int edgeCountOf(const PolyLoop& loop) {
  int count = 0;
  for (const PolyRun& run : loop.runs()) count += run.edgeCount;
  return count;
}

}  // namespace yelt
