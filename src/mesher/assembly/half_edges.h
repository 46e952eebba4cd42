// The vocabulary of the half-edge mesh: walks, and the elementary changes from which its operators are made.
#pragma once

#include <vector>

#include "mesher/run.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace mesher {

/// Modes of `ysym20`: the end of the current half-edge at which the vertex lies.
namespace At {
inline constexpr int Start = 0;
inline constexpr int End = 1;
}  // namespace At

}  // namespace mesher

/// One step around a vertex. The half-edges met arrive at it and leave it in turn, and `mode` follows them; a free
/// border is jumped. `point` is the vertex's number in the patch of `to`.
YELT_ROUTINE int ysym20(int& mode, const int& from, int& to, int& point, int& error);

namespace mesher {

/// Calls `visit(halfEdge, point)` for each half-edge around one end of `first`, which comes last. `visit` must leave
/// the links alone. False, with the error word set, when the links are broken.
template <class Visit>
[[nodiscard]] bool forEachAround(int first, int end, int& error, Visit visit) {
  int current = first;
  for (std::int64_t left = 2 * std::int64_t{run.halfEdges.size()}; left > 0; --left) {
    int point = 0;
    if (ysym20(end, int{current}, current, point, error) != 0) return false;
    visit(current, point);
    if (current == first) return true;
  }
  error = Status::OutOfOrder;
  return false;
}

inline bool isLive(int loop) {
  const MeshLoopRecord& record = run.loops[loop];
  return record.state != LoopState::Deleted && record.firstHalfEdge != 0;
}

/// The outer loop of the group that holds a loop.
inline int groupOf(int loop) {
  while (run.loops[loop].nextInGroup > 0) loop = run.loops[loop].nextInGroup;
  return -run.loops[loop].nextInGroup;
}

inline auto holesOf(int group) { return loopsOf(run.loops[group].nextInGroup); }

/// A copy, for a caller that changes the group as it goes.
inline std::vector<int> liveHolesOf(int group) {
  std::vector<int> holes;
  for (int hole : holesOf(group))
    if (isLive(hole)) holes.push_back(hole);
  return holes;
}

/// Groups that are deleted while they wait stay on this list until the triangulator takes it. Those that join it during
/// a walk do so at its head, and are not met.
inline auto pendingGroups() {
  return Walk{run.firstPending, [](int group) { return run.loops[group].nextPending; }};
}

/// Calls `visit` with each half-edge of the live loops of a group, the outer loop first.
template <class Visit>
void forEachHalfEdgeOfGroup(int group, Visit visit) {
  for (int loop : loopsOf(group))
    if (isLive(loop))
      for (int halfEdge : halfEdgesOf(loop)) visit(halfEdge);
}

template <class Visit>
void forEachHalfEdgeOfPatch(int patch, Visit visit) {
  for (int group : groupsOf(patch)) forEachHalfEdgeOfGroup(group, visit);
}

/// The number of half-edges of a loop, counted up to `limit`.
inline int sidesOf(int loop, int limit = INT_MAX) {
  int count = 0;
  for ([[maybe_unused]] int halfEdge : halfEdgesOf(loop))
    if (++count == limit) break;
  return count;
}

/// Whether a group is a live triangle without holes.
inline bool isLoneTriangle(int group) {
  for (int hole : holesOf(group))
    if (isLive(hole)) return false;
  return isLive(group) && sidesOf(group, 4) == 3;
}

inline double squaredLengthOf(const MeshHalfEdgeRecord& side) {
  return squaredDistance(startPointOf(side).position, endPointOf(side).position);
}

/// Whether no half-edge of the same patch lies across it.
inline bool isOnPatchBorder(const MeshHalfEdgeRecord& side) {
  return side.twin == 0 || run.halfEdges[side.twin].patch != side.patch;
}

/// Makes `second` follow `first` in their loop.
inline void linkHalfEdges(int first, int second) {
  run.halfEdges[first].next = second;
  run.halfEdges[second].previous = first;
}

/// Either may be 0, which leaves the other on a free border.
inline void makeTwins(int one, int other) {
  if (one != 0) run.halfEdges[one].twin = other;
  if (other != 0) run.halfEdges[other].twin = one;
}

/// Makes a closed ring of half-edges that of a loop.
inline void giveRing(int loop, int firstHalfEdge) {
  run.loops[loop].firstHalfEdge = firstHalfEdge;
  for (int halfEdge : halfEdgesOf(loop)) run.halfEdges[halfEdge].loop = loop;
}

inline void deleteLoop(int loop) {
  run.loops[loop].firstHalfEdge = 0;
  run.loops[loop].state = LoopState::Deleted;
}

/// Has the group of a loop triangulated again. False when that group is deleted.
[[nodiscard]] bool requeue(int loop);

/// A boundary point whose grid coordinates lie at `ratio` of the way from `a` to `b`.
PatchPointRecord pointBetween(const PatchPointRecord& a, const PatchPointRecord& b, double ratio, const Vec3& position);

/// Appends a half-edge like `model`, in the same loop but not linked yet; 0 when there is no room.
int appendHalfEdgeLike(int model, int start, int end);

/// Cuts a half-edge at `point`, and its twin at `pointAcross`. The two keep the parts on the side of the half-edge's
/// start. False, with nothing changed, when there is no room.
[[nodiscard]] bool insertPoint(int halfEdge, int point, int pointAcross);

/// The same, with the twin's group requeued. A twin in another patch gets a new point there, whose grid coordinates lie
/// at `ratio` from the half-edge's start. The fault is step 1 for a lack of memory, and 2 for a deleted group.
Fault splitHalfEdge(int halfEdge, int point, double ratio);

/// Moves all copies of the vertex at one end of a half-edge, requeues the groups around it, and marks their points
/// that it leaves `overrun`. The fault is step 1 for broken links, and 2 for a deleted group.
Fault moveVertex(int halfEdge, int end, Vec3 position);

/// Makes every live half-edge of a patch that names point `drop` name `keep`, and requeues it. Faults as above.
Fault renamePoint(int patch, int drop, int keep);

/// Deletes a loop that has shrunk to nothing. Its holes become pending groups, so that their twins are not left open.
void retireLoop(int loop);

/// While it lives, renamePoint() looks its half-edges up instead of walking the patch. No half-edge may be added
/// meanwhile. The index is built at its first use, in time linear in the mesh.
class PointIndexScope {
 public:
  PointIndexScope();
  PointIndexScope(const PointIndexScope&) = delete;
  PointIndexScope& operator=(const PointIndexScope&) = delete;
  ~PointIndexScope();

  /// The half-edges that may have an end at `drop`. They count as those of `keep` from now on.
  std::vector<int> transfer(int patch, int drop, int keep);

 private:
  void build();
  int& firstUse(int patch, int point) { return firstUse_[pointsBefore_[patch] + point - 1]; }

  PointIndexScope* outer_;
  std::vector<int> pointsBefore_;  ///< by patch
  std::vector<int> firstUse_;      ///< use 2h is the start of half-edge h, use 2h + 1 its end
  std::vector<int> nextUse_;
};

}  // namespace mesher
}  // namespace yelt
