/*
 * Walks around the vertices of the half-edge mesh, splits half-edges, moves and renames points and
 * retires loops, all on the shared `run`. A group whose shape changes goes through requeue(),
 * which returns it to the list starting at `run.firstPending`. insertPoint() does not do this, and
 * splitHalfEdge() does it only for the twin's loop, so the half-edge's own loop is left to the
 * caller. renamePoint() looks up the users of a point in the current PointIndexScope if there is
 * one, and scans the patch otherwise.
 */
#include "mesher/assembly/half_edges.h"

#include <utility>

namespace yelt {

using namespace mesher;

namespace {

// The innermost living scope, or null, in which case renamePoint() scans.
PointIndexScope* pointIndex = nullptr;

/// From a half-edge that arrives at a vertex along a free border, turns the other way to the one that leaves it along
/// that border.
Fault jumpBorder(int from, int& to) {
  int arriving = from;
  // The count bounds the walk, since damaged links could otherwise lead round for ever without
  // meeting a border.
  for (int left = run.halfEdges.size(); left > 0; --left) {
    to = run.halfEdges[arriving].next;
    if (!run.halfEdges.has(to)) return {3, Status::WrongType};
    arriving = run.halfEdges[to].twin;
    if (arriving == 0) return {};
    // A twin that does not point back would carry the walk off to another vertex.
    if (run.halfEdges[arriving].twin != to) return {5, Status::OutOfOrder};
  }
  return {4, Status::OutOfOrder};
}

/// The number, in the patch of `twin`, of the point that cuts it; 0 when there is no room for a new one.
int copyAcross(int twin, int patch, int point, double ratio) {
  const MeshHalfEdgeRecord& side = run.halfEdges[twin];
  if (side.patch == patch) return point;
  WorkArray<PatchPointRecord>& points = contextOf(side.patch).points;
  const Vec3& position = pointOf(patch, point).position;
  // The twin runs the opposite way, so its ends are swapped to let `ratio` count from the same end
  // as on the half-edge being split.
  return points.append(pointBetween(endPointOf(side), startPointOf(side), ratio, position)) ? points.size() : 0;
}

/// Marks the points of its group that a half-edge passes over when its end at `point` moves to `position`. Their loop
/// then crosses itself or is turned over, which the triangulator does not notice.
void markOverrunPoints(const MeshHalfEdgeRecord& side, int point, const Vec3& position) {
  const Vec3 &moved = pointOf(side.patch, point).position,
             &pivot = pointOf(side.patch, side.start == point ? side.end : side.start).position;
  // The end sweeps the triangle pivot, moved, position. With these at (0,0), (4,0) and (0,4), a
  // point at (1,1) is marked and one at (3,3) is not. A zero normal means that no area is swept.
  const Vec3 normal = cross(moved - pivot, position - pivot);
  if (normal == Vec3{}) return;

  forEachHalfEdgeOfGroup(groupOf(side.loop), [&](int halfEdge) {
    PatchPointRecord& other = startPointOf(run.halfEdges[halfEdge]);
    const Vec3& place = other.position;
    // Points at a corner of the triangle are not passed over; this also leaves out the half-edge's
    // own two ends.
    if (place == pivot || place == moved || place == position) return;
    const auto isLeftOf = [&](const Vec3& a, const Vec3& b) { return dot(cross(b - a, place - a), normal) >= 0; };
    if (isLeftOf(pivot, moved) && isLeftOf(moved, position) && isLeftOf(position, pivot))
      other.overrun = run.anyOverrun = true;
  });
}

}  // namespace

// Takes one step around a vertex. `mode` tells which end of `from` lies there, and is flipped to
// suit `to`, so that the results can be fed straight into the next step. `point` is numbered in
// the patch of `to`, which may differ from that of `from`.
int ysym20(int& mode, const int& from, int& to, int& point, int& error) {
  const Report report = Report::icod("YSYM20", error);

  if (!run.halfEdges.has(from)) return report.fail(3, Status::WrongType);
  const MeshHalfEdgeRecord& side = run.halfEdges[from];
  if (side.previous < 1 || side.next < 1) return report.fail(3, Status::WrongType);

  if (mode == At::Start) {
    to = side.previous;
    point = run.halfEdges[to].end;
    mode = At::End;
    return report.ok();
  }
  if (mode != At::End) return report.fail(1, Status::WrongType);

  if (side.twin != 0)
    to = side.twin;
  else if (const Fault fault = jumpBorder(from, to))
    return report.fail(fault);
  point = run.halfEdges[to].start;
  mode = At::Start;
  return report.ok();
}

namespace mesher {

// Puts the group of a loop back on the pending list. One that is already Pending is not linked
// again, as that would overwrite its `nextPending` and break the list.
bool requeue(int loop) {
  const int group = groupOf(loop);
  MeshLoopRecord& outer = run.loops[group];
  if (outer.state == LoopState::Done)
    outer.nextPending = std::exchange(run.firstPending, group);
  else if (outer.state != LoopState::Pending)
    return false;

  for (int member : loopsOf(group))
    if (isLive(member)) run.loops[member].state = LoopState::Pending;
  return true;
}

PatchPointRecord pointBetween(const PatchPointRecord& a, const PatchPointRecord& b, double ratio,
                              const Vec3& position) {
  PatchPointRecord point;
  point.evaluated = true;
  point.mark = PointMark::Boundary;
  point.position = position;
  for (int direction : {kU, kV}) {
    // Within one cell only the fraction is interpolated, so the point stays in the cell that both
    // ends share.
    if (a.cell[direction] == b.cell[direction]) {
      point.cell[direction] = a.cell[direction];
      point.fraction[direction] = (1 - ratio) * a.fraction[direction] + ratio * b.fraction[direction];
    } else {
      const double coordinate = a.coordinate(direction) + ratio * (b.coordinate(direction) - a.coordinate(direction));
      // Coordinates 2.5 and 4.5 at ratio 0.25 give 3.0, hence cell 3 and fraction 0. The cast
      // rounds toward zero, so this relies on coordinates that are not negative.
      point.cell[direction] = static_cast<int>(coordinate);
      point.fraction[direction] = coordinate - point.cell[direction];
    }
  }
  return point;
}

// Copies all but the ends and the links, which the caller must set. The record is complete before
// the append, which may move the table that `like` refers to.
int appendHalfEdgeLike(int model, int start, int end) {
  const MeshHalfEdgeRecord& like = run.halfEdges[model];
  const MeshHalfEdgeRecord side{.kind = like.kind,
                                .segment = like.segment,
                                .patch = like.patch,
                                .start = start,
                                .end = end,
                                .loop = like.loop,
                                .border = like.border};
  return run.halfEdges.append(side) ? run.halfEdges.size() : 0;
}

// Cuts A-B at P into A-P, which keeps its number, and a new P-B. The twin B-A keeps its number as
// P-A, and a new B-P goes before it. Room for both is reserved first, so a shortage leaves the
// mesh untouched.
bool insertPoint(int halfEdge, int point, int pointAcross) {
  if (!run.halfEdges.reserve(std::int64_t{run.halfEdges.size()} + 2)) return false;

  const int rest = appendHalfEdgeLike(halfEdge, point, run.halfEdges[halfEdge].end);
  run.halfEdges[halfEdge].end = point;
  linkHalfEdges(rest, run.halfEdges[halfEdge].next);
  linkHalfEdges(halfEdge, rest);

  const int twin = run.halfEdges[halfEdge].twin;
  if (twin == 0) return true;
  const int restTwin = appendHalfEdgeLike(twin, run.halfEdges[twin].start, pointAcross);
  run.halfEdges[twin].start = pointAcross;
  // The twin's previous half-edge is read only now: if the twin followed the half-edge in the same
  // loop, the links above have just made it `rest`.
  linkHalfEdges(run.halfEdges[twin].previous, restTwin);
  linkHalfEdges(restTwin, twin);
  makeTwins(rest, restTwin);
  return true;
}

Fault splitHalfEdge(int halfEdge, int point, double ratio) {
  const int twin = run.halfEdges[halfEdge].twin;
  const int across = twin == 0 ? point : copyAcross(twin, run.halfEdges[halfEdge].patch, point, ratio);
  if (across == 0 || !insertPoint(halfEdge, point, across)) return {1, Status::NoMemory};
  return twin == 0 || requeue(run.halfEdges[twin].loop) ? Fault{} : Fault{2, Status::OutOfOrder};
}

Fault moveVertex(int halfEdge, int end, const Vec3 position) {
  int error = 0;
  // The sweep is marked all round before anything moves. Half-edges of one patch share the point,
  // so after the first move the others would see no sweep at all.
  const auto markSweep = [&](int met, int point) { markOverrunPoints(run.halfEdges[met], point, position); };
  if (!forEachAround(halfEdge, end, error, markSweep)) return {1, error};

  bool requeued = true;
  const auto moveCopy = [&](int met, int point) {
    pointOf(run.halfEdges[met].patch, point).position = position;
    // requeue() stands first so that the remaining loops are still queued after one has failed.
    requeued = requeue(run.halfEdges[met].loop) && requeued;
  };
  if (!forEachAround(halfEdge, end, error, moveCopy)) return {1, error};
  return requeued ? Fault{} : Fault{2, Status::OutOfOrder};
}

Fault renamePoint(int patch, int drop, int keep) {
  if (drop == keep) return {};

  Fault fault;
  const Vec3 position = pointOf(patch, keep).position;
  const auto rename = [&](int halfEdge) {
    MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
    if (side.kind == SegmentKind::Deleted || (side.start != drop && side.end != drop) || !isLive(side.loop)) return;
    if (side.start == drop) side.start = keep;
    if (side.end == drop) side.end = keep;
    if (!requeue(side.loop)) fault = {2, Status::OutOfOrder};
    // Wherever the patch touches itself at this point, other patches may hold other copies of it.
    if (!fault && side.start == keep && side.twin != 0 && isOnPatchBorder(side) &&
        endPointOf(run.halfEdges[side.twin]).position != position)
      fault = moveVertex(halfEdge, At::Start, position);
  };
  // A half-edge with both ends at `drop` is handed over twice; the second time it has nothing left
  // to rename and is skipped.
  if (pointIndex)
    for (int halfEdge : pointIndex->transfer(patch, drop, keep)) rename(halfEdge);
  else
    forEachHalfEdgeOfPatch(patch, rename);
  return fault;
}

// Live holes of a retired outer loop become pending groups of their own, placed right behind it in
// the patch's chain. Holes 5 and 7 of loop 2 give the chain 2, 7, 5 and then the former next
// group. A hole is simply deleted.
void retireLoop(int loop) {
  if (groupOf(loop) == loop) {
    for (int hole = run.loops[loop].nextInGroup, following = 0; hole > 0; hole = following) {
      following = run.loops[hole].nextInGroup;
      if (!isLive(hole)) continue;
      MeshLoopRecord& freed = run.loops[hole];
      freed.nextInGroup = -hole;
      freed.nextGroup = std::exchange(run.loops[loop].nextGroup, hole);
      freed.nextPending = std::exchange(run.firstPending, hole);
      freed.state = LoopState::Pending;
    }
    run.loops[loop].nextInGroup = -loop;
  }
  deleteLoop(loop);
}

// Scopes nest: the new one takes over and the destructor reinstates the outer one, so they must
// end in reverse order.
PointIndexScope::PointIndexScope() : outer_(std::exchange(pointIndex, this)) {}

PointIndexScope::~PointIndexScope() { pointIndex = outer_; }

// Threads a list of uses through each point. Half-edge 7 has use 14 for its start and 15 for its
// end, so halving a use gives the half-edge, and 0 is free to end a list. Half-edges added by
// insertPoint() later are not entered.
void PointIndexScope::build() {
  pointsBefore_.assign(run.patches.size() + 1, 0);
  int points = 0;
  for (int patch : run.patches.numbers()) {
    pointsBefore_[patch] = points;
    points += contextOf(patch).points.size();
  }
  firstUse_.assign(points, 0);
  nextUse_.assign(2 * (static_cast<std::size_t>(run.halfEdges.size()) + 1), 0);
  for (int halfEdge : run.halfEdges.numbers()) {
    const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
    if (side.kind == SegmentKind::Deleted) continue;
    nextUse_[2 * std::size_t(halfEdge)] = std::exchange(firstUse(side.patch, side.start), 2 * halfEdge);
    nextUse_[2 * halfEdge + 1] = std::exchange(firstUse(side.patch, side.end), 2 * halfEdge + 1);
  }
}

// Moves the uses of `drop` to the list of `keep` and returns their half-edges, dropping deleted
// ones on the way. The index is built on the first call; it is never empty afterwards, even for an
// empty mesh.
std::vector<int> PointIndexScope::transfer(int patch, int drop, int keep) {
  if (nextUse_.empty()) build();

  std::vector<int> users;
  for (int use = std::exchange(firstUse(patch, drop), 0); use != 0;) {
    // Steps on before the link of `moved` is overwritten below.
    const int moved = std::exchange(use, nextUse_[use]);
    if (run.halfEdges[moved / 2].kind == SegmentKind::Deleted) continue;
    users.push_back(moved / 2);
    nextUse_[moved] = std::exchange(firstUse(patch, keep), moved);
  }
  return users;
}

}  // namespace mesher
}  // namespace yelt
