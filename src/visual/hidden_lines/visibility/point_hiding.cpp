#include "visual/hidden_lines/visibility/point_hiding.h"

#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace hlr;
namespace PointPosition = platform::PointPosition;

namespace {

/// Gives the PointPosition with respect to one run. False when there is no memory.
bool locate(const Vec3& point, const PolyRun& run, const Outline& outline, double tolerance, int& position) {
  constexpr int kFewCorners = 10;
  std::int16_t few[kFewCorners];
  WorkArray<std::int16_t> many;
  if (run.edgeCount > kFewCorners && !many.resizeUncleared(run.edgeCount)) return false;

  std::int16_t* const corners = many.empty() ? few : many.data();
  int count = 0;
  forEachCorner(run, outline.edges, [&](int vertex) { corners[count++] = static_cast<std::int16_t>(vertex); });
  position = count == 0 ? PointPosition::Outside
                        : platform::plcopt(&point.x, corners, count, 3, &outline.vertices[1].x, nullptr, tolerance);
  return true;
}

}  // namespace

int vshpch(const Vec3& point, const CandidateSvlLists& candidates, int& visible, int& status) {
  const double tolerance = run().view.depthTolerance(point.z);
  status = Status::Ok;
  visitLoopsOver(Segment{point, point}.box(), candidates, [&](const LoopRow& loop, const CandidateSvl& candidate) {
    int result = -1;
    vshipp(loop.plane, point, tolerance, result, status);
    if (result != 0) return true;

    const Outline outline = Outline::of(loop, run().work.bodies[candidate.body]);
    if ((outline.convex ? vshpcx : vshpnc)(point, outline, kEpsilon, result, status) != 0) return false;
    if (result == 0) visible = 0;
    return result != 0;
  });
  return status != Status::Ok;
}

int vshipp(const Plane& plane, const Vec3& point, const double& tolerance, int& result, int& status) {
  result = plane.at(point) + tolerance >= 0 ? -1 : 0;
  status = Status::Ok;
  return 0;
}

int vshpcx(const Vec3& point, const Outline& outline, const double& tolerance, int& result, int& status) {
  const Report report = Report::icod("VSHPCX", status);
  result = -1;
  int position = 0;
  if (!locate(point, outline.loop.runs().nth(1), outline, tolerance, position)) return report.fail(1, Status::NoMemory);
  if (position == PointPosition::Inside) result = 0;
  return report.ok();
}

int vshpnc(const Vec3& point, const Outline& outline, const double& tolerance, int& result, int& status) {
  const Report report = Report::icod("VSHPNC", status);
  const FloatBox box = Segment{point, point}.box();
  result = -1;
  int hole = -1;
  for (const PolyRun& run : outline.loop.runs()) {
    if (++hole > 0 && !Reach::of(outline.holeBoxes[hole]).overlaps(box)) continue;
    int position = 0;
    if (!locate(point, run, outline, tolerance, position)) return report.fail(1, Status::NoMemory);
    if (position != (hole == 0 ? PointPosition::Inside : PointPosition::Outside)) return report.ok();
  }
  result = 0;
  return report.ok();
}

}  // namespace yelt
