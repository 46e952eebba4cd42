/*
 * Tests one point against the loops whose region takes in its box, and stops at the first that
 * hides it. For each loop, vshipp first asks whether the point lies behind the plane; only then
 * does vshpcx or vshpnc, chosen by convexity, test the outline. Both classify the point against a
 * run of edges through locate(). A result stays -1 until a test has fully succeeded, so an early
 * way out means not hidden.
 */
#include "visual/hidden_lines/visibility/point_hiding.h"

#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace hlr;
namespace PointPosition = platform::PointPosition;

namespace {

/// Gives the PointPosition with respect to one run. False when there is no memory.
bool locate(const Vec3& point, const PolyRun& run, const LoopAddress& loop, const Vec3* vertices, double tolerance,
            int& position) {
  constexpr int kFewCorners = 10;
  ScratchArray<std::int16_t, kFewCorners> room;
  if (!room.obtain(run.edgeCount)) return false;

  std::int16_t* const corners = room.data();
  int count = 0;
  // Vertex numbers count from 1 and are passed on as 16-bit integers, so they must not exceed
  // 32767.
  loop.forEachCorner(run, [&](int vertex) { corners[count++] = static_cast<std::int16_t>(vertex); });
  // A run without corners encloses nothing: as an outline it hides no point, as a hole it spares
  // none.
  position = count == 0 ? PointPosition::Outside
                        : platform::plcopt(&point.x, corners, count, 3, &vertices->x, nullptr, tolerance);
  return true;
}

/// Clears `visible` when a loop of the candidates hides the point; 1 when a loop test fails.
int hidePoint(const Vec3& point, const CandidateSvlLists& candidates, double tolerance, int& visible, int& status) {
  visitLoopsOver(Segment{point, point}.box(), candidates, [&](const LoopRow& loop, const CandidateSvl& candidate) {
    int result = -1;
    vshipp(loop.plane, point, tolerance, result, status);
    if (result != 0) return true;

    const Outline outline = Outline::of(loop, run().work.bodies[candidate.body]);
    if (outline.convex)
      vshpcx(point, outline.vertices, outline.address(), kEpsilon, result, status);
    else
      vshpnc(point, outline.vertices, outline.holeBoxes, outline.address(), kEpsilon, result, status);
    // It is only cleared here, so the caller has to set it beforehand.
    if (result == 0) visible = 0;
    return result != 0 && status == Status::Ok;
  });
  return status != Status::Ok;
}

}  // namespace

int vshpch(const Vec3& point, const CandidateSvlLists& candidates, int& visible, int& status) {
  const double tolerance = run().view.depthTolerance(point.z);
  // hidePoint() judges success by the status, which must hold Ok even when no loop is visited.
  status = Status::Ok;
  // The indices of the loops are made as they are first needed, and are our own memory.
  return Report::icod("VSHPCH", status).unlessOutOfMemory([&] {
    return hidePoint(point, candidates, tolerance, visible, status);
  });
}

int vshipp(const Plane& plane, const Vec3& point, const double& tolerance, int& result, int& status) {
  // With a tolerance of 0.01, a point at -0.005 gives 0.005 and is not hidden; one at -0.02 gives
  // -0.01 and may be.
  result = plane.at(point) + tolerance >= 0 ? -1 : 0;
  status = Status::Ok;
  return 0;
}

int vshpcx(const Vec3& point, const Vec3* vertices, const LoopAddress& loop, const double& tolerance, int& result,
           int& status) {
  const Report report = Report::icod("VSHPCX", status);
  result = -1;
  int position = 0;
  if (!locate(point, loop.record().runs().nth(1), loop, vertices, tolerance, position))
    return report.fail(1, Status::NoMemory);
  if (position == PointPosition::Inside) result = 0;
  return report.ok();
}

int vshpnc(const Vec3& point, const Vec3* vertices, const FloatBox* holeBoxes, const LoopAddress& loop,
           const double& tolerance, int& result, int& status) {
  const Report report = Report::icod("VSHPNC", status);
  const FloatBox box = Segment{point, point}.box();
  result = -1;
  int hole = -1;
  for (const PolyRun& run : loop.record().runs()) {
    // Run 0 is the outline and has no box here; hole 1 uses the first entry. The count advances
    // before a hole is skipped, which keeps runs and boxes in step.
    if (++hole > 0 && !Reach::of(holeBoxes[hole - 1]).overlaps(box)) continue;
    int position = 0;
    if (!locate(point, run, loop, vertices, tolerance, position)) return report.fail(1, Status::NoMemory);
    // A point on the edge of a hole is not Outside it, so it stays unhidden, like one on the
    // outline.
    if (position != (hole == 0 ? PointPosition::Inside : PointPosition::Outside)) return report.ok();
  }
  result = 0;
  return report.ok();
}

}  // namespace yelt
