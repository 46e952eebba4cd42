#include "mesher/assembly/edge_operators.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "mesher/assembly/half_edges.h"

namespace yelt {

using namespace mesher;

namespace {

/// Between equal marks, a point that has taken in others stays. Otherwise a row of short half-edges, each collapsing
/// onto the next, would drag one vertex along its whole length.
bool outranks(const PatchPointRecord& one, const PatchPointRecord& other) {
  return std::pair{one.mark, one.anchored} > std::pair{other.mark, other.anchored};
}

/// The end of a half-edge that its collapse gives up. Where both ends are one point, the twin's points decide.
int endToDrop(const MeshHalfEdgeRecord& side) {
  if (side.start == side.end && side.twin != 0) {
    const MeshHalfEdgeRecord& twin = run.halfEdges[side.twin];
    return outranks(startPointOf(twin), endPointOf(twin)) ? At::Start : At::End;
  }
  return outranks(endPointOf(side), startPointOf(side)) ? At::Start : At::End;
}

/// Takes a half-edge out of its loop, which is deleted if that was all of it.
void unlink(int halfEdge) {
  MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
  MeshLoopRecord& loop = run.loops[side.loop];
  if (side.next == halfEdge)
    retireLoop(side.loop);
  else if (loop.firstHalfEdge == halfEdge)
    loop.firstHalfEdge = side.next;
  linkHalfEdges(side.previous, side.next);
  side.kind = SegmentKind::Deleted;
  side.previous = side.next = 0;
}

/// Merges the ends of a half-edge and removes it with its twin. The half-edges that met there join `suspects`.
Fault collapse(int halfEdge, std::vector<int>& suspects) {
  int error = 0, keep = 0, drop = 0, end = 0;
  if (ysymep(halfEdge, keep, drop, end, error) != 0) return {5, error};
  const auto noteMerged = [&](int met, int point) {
    pointOf(run.halfEdges[met].patch, point).anchored = true;
    suspects.push_back(met);
  };
  if (!forEachAround(halfEdge, end, error, noteMerged)) return {1, error};

  // Both go before either loop is judged: they may lie in one loop, or in two that have another side in common.
  const int pair[] = {halfEdge, run.halfEdges[halfEdge].twin};
  for (int removed : pair)
    if (removed != 0) unlink(removed);
  for (int removed : pair) {
    if (removed == 0) continue;
    const int loop = run.halfEdges[removed].loop;
    if (isLive(loop) && sidesOf(loop, 3) < 3 && ysym28(loop, error) != 0) return {1, error};
  }
  return {};
}

/// Merges the point at one end of a half-edge into `keep`, unless it is that point.
int mergeEnd(int halfEdge, int drop, int keep, int& error) {
  int side = 0;
  return drop == keep ? 0 : ysymep(-halfEdge, keep, drop, side, error);
}

/// The body of `ysymep`.
int mergePoints(const Report& report, int signedHalfEdge, int& keep, int& drop, int& side) {
  const int halfEdge = std::abs(signedHalfEdge);
  const MeshHalfEdgeRecord edge = run.halfEdges[halfEdge];
  const bool collapsing = signedHalfEdge > 0;
  if (collapsing) {
    side = endToDrop(edge);
    keep = side == At::End ? edge.start : edge.end;
    drop = side == At::End ? edge.end : edge.start;
  } else {
    side = drop == edge.end ? At::End : At::Start;
  }

  if (const Fault fault = moveVertex(halfEdge, side, pointOf(edge.patch, keep).position)) return report.fail(fault);
  if (const Fault fault = renamePoint(edge.patch, drop, keep)) return report.fail(fault);
  if (!collapsing || edge.twin == 0) return report.ok();

  const MeshHalfEdgeRecord twin = run.halfEdges[edge.twin];
  return report.finish(side == At::End ? renamePoint(twin.patch, twin.start, twin.end)
                                       : renamePoint(twin.patch, twin.end, twin.start));
}

}  // namespace

GluedPair mesher::removeThinLoop(int loop, Inherit inherit) {
  const int first = run.loops[loop].firstHalfEdge;
  const int second = run.halfEdges[first].next;
  const auto acrossOf = [&](int halfEdge) {
    const int twin = run.halfEdges[halfEdge].twin;
    return twin == first || twin == second ? 0 : twin;
  };
  const GluedPair pair{acrossOf(first), first == second ? 0 : acrossOf(second)};

  const auto replace = [&](int heir, const MeshHalfEdgeRecord& removed) {
    if (heir == 0 || run.halfEdges[heir].patch != removed.patch) return;
    if (removed.onInputEdge() || inherit == Inherit::AllKinds) run.halfEdges[heir].kind = removed.kind;
  };
  replace(pair.first, run.halfEdges[second]);
  replace(pair.second, run.halfEdges[first]);
  makeTwins(pair.first, pair.second);

  for (int removed : {first, second}) {
    MeshHalfEdgeRecord& side = run.halfEdges[removed];
    side.kind = SegmentKind::Deleted;
    side.twin = side.previous = side.next = side.start = side.end = 0;
  }
  retireLoop(loop);
  return pair;
}

int ysymep(const int& signedHalfEdge, int& keep, int& drop, int& side, int& error) {
  const Report report = Report::icod("YSYMEP", error);
  return report.unlessOutOfMemory([&] { return mergePoints(report, signedHalfEdge, keep, drop, side); });
}

int ysym17(const int& halfEdge, int& error) {
  const Report report = Report::icod("YSYM17", error);

  return report.unlessOutOfMemory([&] {
    std::vector<int> suspects;
    Fault fault = collapse(halfEdge, suspects);
    // A half-edge that ran between the same two points has shrunk as well.
    while (!fault && !suspects.empty()) {
      const int suspect = suspects.back();
      suspects.pop_back();
      const MeshHalfEdgeRecord& side = run.halfEdges[suspect];
      if (side.kind != SegmentKind::Deleted && side.start == side.end) fault = collapse(suspect, suspects);
    }
    return report.finish(fault);
  });
}

int ysym28(const int& loop, int& error) {
  const Report report = Report::icod("YSYM28", error);

  const int first = run.loops[loop].firstHalfEdge;
  if (first == 0 || run.halfEdges[first].next == 0) return report.failSilently(Status::OutOfOrder);

  const GluedPair pair = removeThinLoop(loop, Inherit::InputEdges);
  if (!pair.inOnePatch()) return report.ok();
  const MeshHalfEdgeRecord& kept = run.halfEdges[pair.first];
  const MeshHalfEdgeRecord& merged = run.halfEdges[pair.second];
  if (mergeEnd(pair.second, merged.start, kept.end, error) != 0) return 1;
  if (mergeEnd(pair.second, merged.end, kept.start, error) != 0) return 1;
  return report.ok();
}

int ysym01(const int&, const int& halfEdge, const double& ratio, ChangedLoops& changed, int& error) {
  const Report report = Report::icod("YSYM01", error);

  changed = {};
  const MeshHalfEdgeRecord side = run.halfEdges[halfEdge];
  const PatchPointRecord a = startPointOf(side), b = endPointOf(side);
  WorkArray<PatchPointRecord>& points = contextOf(side.patch).points;
  if (!points.append(pointBetween(a, b, ratio, (1 - ratio) * a.position + ratio * b.position)))
    return report.fail(1, Status::NoMemory);
  if (!requeue(side.loop)) return report.fail(2, Status::OutOfOrder);
  return report.finish(splitHalfEdge(halfEdge, points.size(), ratio));
}

}  // namespace yelt
