/*
 * Computes area vectors, convexity and unit normals of polygons given as points or as chains of
 * edge numbers. ysnevd runs the whole path: yscevd turns the chain into points, then polygonNormal
 * takes a cross product for a triangle or fits a plane to more points, and uses the area vector
 * from ysaevd to choose which way the normal faces.
 */
#include "faceted/polygon_normals.h"

#include "faceted/run_walk.h"
#include "platform/maths.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

constexpr int kEmptyChain = 4772;
constexpr int kNoNormal = 4778;

/// `scaled` is applied to the two sides at a corner before their turn is measured. Each side is scaled once, for the
/// corners at both its ends; the side that closes the polygon comes first, so that the others follow the points.
template <class Scale>
bool isConvex(const Vec3* points, int count, const Vec3& normal, double tolerance, Scale scaled) {
  if (count <= 0) return true;
  // The limit loosens as the tolerance shrinks: a tolerance of 1e-3 gives -1e-9, one of 1e-2 gives
  // -1e-11.
  const double reflexLimit = -1e-15 / (tolerance * tolerance);
  const auto isReflex = [&](const Vec3& incoming, const Vec3& outgoing) {
    return dot(cross(incoming, outgoing), normal) < reflexLimit;
  };
  const Vec3 closing = scaled(points[0] - points[count - 1]);
  Vec3 incoming = closing;
  // With four points the loop tests the corners at points 0 to 2, and the final return tests the
  // one at point 3 against the closing side.
  for (int i = 0; i + 1 < count; ++i) {
    const Vec3 outgoing = scaled(points[i + 1] - points[i]);
    if (isReflex(incoming, outgoing)) return false;
    incoming = outgoing;
  }
  return !isReflex(incoming, closing);
}

Fault polygonNormal(const Vec3* points, int count, Vec3& normal) {
  if (count == 3) {
    normal = normalized(cross(points[1] - points[0], points[2] - points[0]));
    return normal == Vec3{} ? Fault{3, kNoNormal} : Fault{};
  }

  Vec3 mean, area;
  double offset = 0, deviation = 0;
  if (platform::plmoyn(&points->x, 3, count, pointTolerance(), mean.x, mean.y, mean.z, offset, deviation) != 0)
    return {3, kNoNormal};
  int convex = 0, status = 0;
  if (ysaevd(count, points, area, convex, status) != 0) return {4, status};
  if (platform::ynvuvv(3, &mean.x, &normal.x, status) != 0) return {5, status};
  // A fitted plane has no preferred side, while the area vector follows the order of the points,
  // so it decides the sign.
  if (dot(area, normal) < 0) normal = -normal;
  return {};
}

}  // namespace

int ysaevd(const int& count, const Vec3* points, Vec3& area, int& convex, int& error) {
  const Report report = Report::icodUnnamed(error);
  if (convex != 1) convex = 0;
  area = doubleAreaOf(count, points);
  // Here convex keeps its entry value, 1 for a caller who asked, and a zero area is no failure.
  if (count < 4) return report.ok();

  // The length is zero exactly when its square is.
  if (squaredLength(area) == 0) return report.fail(2, Status::Empty);
  if (convex) convex = isConvex(points, count, normalized(area), pointTolerance(), [](Vec3 side) { return side; });
  return report.ok();
}

void ysaevx(const int& count, const Vec3* points, const Vec3& normal, const double& tolerance, int& convex) {
  // Sides of unit length make the turn depend on the angle alone; ysaevd passes them unscaled, so
  // there long sides weigh more.
  convex = isConvex(points, count, normal, tolerance, [](const Vec3& side) { return normalized(side); });
}

int yscevd(const int& mode, const int& count, const std::int16_t* chain, const PolyEdge* edges, const Vec3* vertices,
           std::int16_t* numbers, Vec3* points, int& error) {
  using namespace ChainOutput;
  const Report report = Report::stepOnly("YSCEVD;", error);
  if (count < 1) return report.fail(1, kEmptyChain);
  if (count == 1 && (mode < ClosedNumbers || mode > OpenPoints)) return report.ok();

  const auto write = [&](int vertex) {
    if (mode == ClosedNumbers || mode == OpenNumbers)
      *numbers++ = word(vertex);
    else
      *points++ = vertices[vertex - 1];
  };
  const EdgeChain run{{chain, count}, edges};
  // If the first two edges share no vertex, the walk starts at the first edge's a. Edges (1,2),
  // (3,2), (3,4) start at 1 and write 1, 2, 3, to which an open mode adds 4.
  int current = run.openStart().value_or(run.edge(1).a);
  for (int position : run.positions()) {
    const PolyEdge& edge = run.edge(position);
    write(edge.a == current ? edge.a : edge.b);
    current = edge.otherEnd(current);
  }
  if (mode == OpenNumbers || mode == OpenPoints) write(current);
  return report.ok();
}

int ysnevd(const int& count, const std::int16_t* chain, const PolyEdge* edges, const Vec3* vertices, Vec3& normal,
           int& error) {
  const Report report = Report::icod("YSNEVD", error);
  ScratchArray<Vec3, 99> points;
  if (!points.obtain(count)) return report.fail(1, Status::NoMemory);
  // The closed mode writes one point for each edge, so room for count points is enough.
  if (yscevd(ChainOutput::ClosedPoints, count, chain, edges, vertices, nullptr, points.data(), error) != 0)
    return report.fail(2);
  return report.finish(polygonNormal(points.data(), count, normal));
}

}  // namespace yelt
