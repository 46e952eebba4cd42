#include <cmath>

#include "platform/maths.h"
#include "standin/answers.h"
#include "support/shared_blocks.h"

namespace yelt::platform {
namespace {

bool isParallel(double sine) { return !(std::abs(sine) > modelTolerance() / largeValue()); }

/// The first of the coordinate axes that lie most nearly across a vector.
Vec3 axisAcross(const Vec3& vector) {
  int across = 0;
  for (int axis = 1; axis < 3; ++axis)
    if (std::abs(vector[axis]) < std::abs(vector[across])) across = axis;
  Vec3 unit;
  unit[across] = 1;
  return unit;
}

}  // namespace

int ptptln(const Vec3& start, const Vec3& end, double* range, LineData& line, int& error) {
  const double span = distance(start, end);
  if (!(span > pointTolerance())) return standin::answer(MathsStatus::ZeroVector, error);
  line = {(end - start) / span, start};
  Vec3{0, span, 0}.copyTo(range);
  return standin::answer(Status::Ok, error);
}

void eqcarp(const PlaneData& plane, double& a, double& b, double& c, double& d) {
  const Vec3 normal = normalized(plane.normal());
  d = -dot(normal, plane.origin());
  a = normal.x;
  b = normal.y;
  c = normal.z;
}

int eparmp(const double& a, const double& b, const double& c, const double& d, PlaneData& plane) {
  const double scale = length(Vec3{a, b, c});
  if (!(scale > 0)) {
    plane = {};
    return 1;
  }
  const Vec3 normal = Vec3{a, b, c} / scale;
  const Vec3 v = normalized(cross(normal, axisAcross(normal)));
  plane = PlaneData::of(-d / scale * normal, cross(v, normal), v);
  return 0;
}

void xptln(const Vec3& point, const LineData& line, Vec3& projection) {
  projection = line.point + dot(point - line.point, line.direction) * line.direction;
}

void xptpln(const Vec3& point, const PlaneData& plane, Vec3& projection) {
  const Vec3 normal = normalized(plane.normal());
  projection = point - dot(point - plane.origin(), normal) * normal;
}

int xlnpln(const LineData& line, const PlaneData& plane, Vec3& point, int& error) {
  const Vec3 normal = normalized(plane.normal());
  const double sine = dot(line.direction, normal);
  if (isParallel(sine)) return standin::answer(MathsStatus::Parallel, error);
  point = line.point + dot(plane.origin() - line.point, normal) / sine * line.direction;
  return standin::answer(Status::Ok, error);
}

// The line's point is where the steepest way from the first plane's origin meets the second plane.
int xplpln(const PlaneData& first, const PlaneData& second, LineData& line, int& error) {
  const Vec3 normal = normalized(first.normal());
  const Vec3 direction = normalized(cross(normal, second.normal()));
  Vec3 point;
  if (xlnpln({cross(direction, normal), first.origin()}, second, point, error) != 0) return 1;
  line = {direction, point};
  return 0;
}

}  // namespace yelt::platform
