// The steps by which a loop of the mesh is divided into smaller ones. The caller has reserved the records.
#pragma once

#include <span>

#include "mesher/assembly/half_edges.h"

namespace yelt::mesher {

/// Adds a diagonal between two points of a loop, not yet in any ring. Its twin has the next number.
inline int addDiagonal(int loop, int from, int to) {
  const int diagonal = run.halfEdges.size() + 1;
  MeshHalfEdgeRecord side;
  side.kind = SegmentKind::Diagonal;
  side.patch = run.loops[loop].patch;
  side.border = loop;
  (void)run.halfEdges.resize(diagonal + 1, side);

  MeshHalfEdgeRecord &there = run.halfEdges[diagonal], &back = run.halfEdges[diagonal + 1];
  there.twin = diagonal + 1;
  back.twin = diagonal;
  there.start = back.end = from;
  there.end = back.start = to;
  return diagonal;
}

/// Adds a group without half-edges that follows `group` in its patch, on the same surface patch.
inline int addGroupAfter(int group) {
  (void)run.loops.append(run.loops[group]);
  const int added = run.loops[group].nextGroup = run.loops.size();
  run.loops[added].nextInGroup = -added;
  run.loops[added].nextPending = 0;
  return added;
}

/// Makes the half-edges, in their order, the ring of a settled loop.
inline void closeRing(int loop, std::span<const int> sides, const Vec3& normal) {
  int previous = sides.back();
  for (int side : sides) {
    run.halfEdges[side].loop = loop;
    linkHalfEdges(std::exchange(previous, side), side);
  }
  MeshLoopRecord& record = run.loops[loop];
  record.firstHalfEdge = sides.front();
  record.state = LoopState::Done;
  record.normal = normal;
}

}  // namespace yelt::mesher
