/*
 * Handles points on the line where a plane cuts a loop: one routine sorts them along that line,
 * the other counts those that the loop contains. Both work in the caller's array, and the count
 * adds up over calls, so several loops can be tested in turn.
 */
#include "faceted/trace_points.h"

#include "faceted/projection.h"
#include "faceted/runs.h"
#include "platform/maths.h"
#include "platform/system.h"
#include "support/report.h"
#include "support/shared_blocks.h"

namespace yelt {
namespace {

constexpr int kTooFewPoints = 1;
constexpr int kNotOnALine = 2;
constexpr int kCoincident = 3;

// Takes the first run as the outline and the later ones as holes. A point on a boundary is neither
// outside the outline nor inside a hole, so it counts as in. `corners` must hold the runs one
// after another, in the loop's order.
bool liesInLoop(const Vec3& point, const PolyLoop& loop, const Vec3* corners) {
  int excluding = platform::PointPosition::Outside;
  for (const PolyRun& run : loop.runs()) {
    if (platform::klyfa0(point, corners, run.edgeCount, loop.normal) == excluding) return false;
    corners += run.edgeCount;
    excluding = platform::PointPosition::Inside;
  }
  return true;
}

}  // namespace

int triopt(TracePoint* points, const int& count, int& error) {
  // A point is a row of 32 / 8 = 4 doubles, the fourth being the space of its two integers.
  constexpr int kStride = sizeof(TracePoint) / sizeof(double);
  const Report report = Report::icod("TRIOPT", error);
  if (count < 2) return report.fail(1, kTooFewPoints);

  double* rows = reinterpret_cast<double*>(points);
  platform::LineData line;
  if (platform::drmoyn(rows, kStride, count, pointTolerance(), line) != 0) {
    const bool coincident = squaredDistance(points[0].point, points[1].point) < squaredTolerance();
    return coincident ? report.fail(3, kCoincident) : report.fail(2, kNotOnALine);
  }

  double spread = 0;
  platform::ecrdrt(rows, kStride, count, line, spread);
  AxisProjection along;
  // The spread is compared as a square: a tolerance of 0.01 gives the limit 0.0004, or 0.02
  // squared.
  if (spread > 4 * modelTolerance() * modelTolerance() ||
      phaxis(line.direction, along.u, along.v, along.dropped, along.sign, error) != 0)
    return report.fail(2, kNotOnALine);

  // The axis dropped for the line's direction is the one nearest to it, which makes it the sort
  // key.
  platform::sorr8(rows, kStride, count, along.dropped);
  return report.ok();
}

int toptes(TracePoint* points, const int& count, const PolyLoop& loop, const Vec3* vertices, const PolyEdge* edges,
           Vec3* work, Vec3*) {
  constexpr int kNoPoints = 2;
  int error = 0;
  const Report report = Report::icod("TOPTES", error);
  if (count < 1) return report.fail(2, kNoPoints);

  Vec3* next = work;
  // All runs are copied before any count is raised, so a broken chain leaves the counts as they
  // were.
  for (const PolyRun& run : loop.runs()) {
    if (ordfac(run, edges, vertices, next, error) != 0) return report.fail(1);
    next += run.edgeCount;
  }
  for (TracePoint& trace : Table<TracePoint>{points, count}) trace.insideCount += liesInLoop(trace.point, loop, work);
  return report.ok();
}

}  // namespace yelt
