/*
 * Turns a chain of bars into the list of its points, and on request adds a normal and a convexity
 * flag. yszmas() splits its mode into decimal digits, collects the points through walkChain(), and
 * hands the coordinates it has just written to the polygon routines. The normal therefore needs
 * the coordinates, and takes one more slot behind them.
 */
#include "mesher/grid/bar_chains.h"

#include <algorithm>

#include "faceted/polygon_normals.h"
#include "mesher/grid/tessellator.h"
#include "platform/maths.h"
#include "support/report.h"
#include "support/shared_blocks.h"

namespace yelt {

using namespace mesher;

namespace {

Vec3 meanPlaneNormal(const Vec3* points, int count, const Vec3& area) {
  Vec3 normal;
  double offset = 0, deviation = 0;
  // Three points fix their plane, so the fit is only tried from four on; when it fails, the area
  // vector serves instead. A fitted plane has no preferred side, so its normal is turned to agree
  // with the area vector.
  if (count <= 3 ||
      platform::plmoyn(&points->x, 3, count, pointTolerance(), normal.x, normal.y, normal.z, offset, deviation) != 0)
    return unitNormalOf(area);
  return dot(normal, area) < 0 ? -normal : normal;
}

}  // namespace

Vec3 mesher::unitNormalOf(Vec3 area) { return platform::devor(&area.x, 3) > 0 ? area : Vec3{1, 0, 0}; }

int yszmas(const int& mode, const int& count, const int* chain, const TessBar* bars, const Vec3* points, int* numbers,
           Vec3* coordinates, int& error) {
  namespace Output = mesher::ChainOutput;
  const Report report = Report::icod("YSZMAS", error);
  if (count < 1) return report.fail(1, GridStatus::WrongInput);
  if (*std::min_element(chain, chain + count) < 1) return report.fail(4, GridStatus::Unusable);

  // Mode 123, for example, gives kind 3 (closed coordinates), normal kind 20 (unit normal) and,
  // from 123 / 100 = 1, convexity.
  const int kind = mode % 10;
  const int normalKind = mode > 10 ? mode % 100 - kind : 0;
  const bool withNormal = normalKind == Output::AreaNormal || normalKind == Output::UnitNormal;
  const bool asNumbers = kind == Output::Numbers || kind == Output::ClosedNumbers;
  const int listed = kind == Output::ClosedNumbers || kind == Output::ClosedCoordinates ? count + 1 : count;

  int written = 0;
  walkChain({chain, count}, Table<const TessBar>::unbounded(bars), [&](int point) {
    // A chain of n bars is visited at n + 1 points; the open kinds leave out the last, which in a
    // closed loop repeats the first.
    if (written == listed) return;
    if (asNumbers) numbers[written] = point;
    if (!asNumbers || withNormal) coordinates[written] = points[point - 1];
    ++written;
  });
  if (!withNormal) return report.ok();

  const bool withConvexity = mode / Output::Convexity == 1;
  int convex = withConvexity;
  Vec3 area;
  if (ysaevd(count, coordinates, area, convex, error) != 0) return report.fail(2);
  if (withConvexity) numbers[0] = convex;
  // `listed` is the index just behind the points, so the caller's array needs room for one Vec3
  // more than it gets points.
  coordinates[listed] = normalKind == Output::UnitNormal ? meanPlaneNormal(coordinates, count, area) : area;
  return report.ok();
}

}  // namespace yelt
