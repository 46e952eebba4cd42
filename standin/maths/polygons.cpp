/*
 * Tells whether a point lies inside, on or outside a polygon. The three entry points differ in how
 * they fetch a corner: each passes positionOfOrigin a callable that gives corner i relative to the
 * point, so the test itself is about the origin. The side from the last corner back to the first
 * is implied.
 */
#include <algorithm>

#include "platform/maths.h"
#include "support/shared_blocks.h"

namespace yelt::platform {
namespace {

bool passesNearOrigin(Vec2 a, Vec2 b, double tolerance) {
  if (std::min(a.x, b.x) > tolerance || std::max(a.x, b.x) < -tolerance) return false;
  const Vec2 span = b - a;
  // Clamping keeps the nearest point on the side. A side of zero length takes t = 0, which avoids
  // dividing 0 by 0.
  const double t = span == Vec2{} ? 0 : std::clamp(-dot(a, span) / squaredLength(span), 0.0, 1.0);
  return squaredLength(a + t * span) <= tolerance * tolerance;
}

/// Places the origin by the parity of the sides that cross the positive x axis. A side holds its lower end only, so
/// that a corner on the axis counts once.
template <class Corner>
int positionOfOrigin(int count, Corner corner, double tolerance) {
  if (count < 1) return PointPosition::Outside;
  bool inside = false;
  Vec2 a = corner(count - 1);
  for (int i = 0; i < count; ++i) {
    const Vec2 b = corner(i);
    if (std::min(a.y, b.y) <= tolerance && std::max(a.y, b.y) >= -tolerance) {
      if (passesNearOrigin(a, b, tolerance)) return PointPosition::OnBoundary;
      // For a = (1, -1) and b = (1, 1) the cross product is 2 and b.y is positive, so the signs
      // agree and the side counts. At x = -1 it is -2, and the side does not.
      if ((a.y > 0) != (b.y > 0) && (cross(a, b) > 0) == (b.y > 0)) inside = !inside;
    }
    a = b;
  }
  return inside ? PointPosition::Inside : PointPosition::Outside;
}

}  // namespace

int plcopt(const double* point, const std::int16_t* corners, const int& count, const int& dimension,
           const double* coordinates, void*, const double& tolerance) {
  const auto corner = [&](int i) {
    // Corner numbers start at 1, and dimension is the stride between points, of which the first
    // two coordinates are used.
    const double* xy = coordinates + (std::ptrdiff_t{corners[i]} - 1) * dimension;
    return Vec2{xy[0] - point[0], xy[1] - point[1]};
  };
  return positionOfOrigin(count, corner, tolerance);
}

int kpolpt(const Vec2& point, const Vec2* corners, const int& count, const double& tolerance) {
  const auto corner = [&](int i) { return corners[i] - point; };
  return positionOfOrigin(count, corner, tolerance);
}

int klyfa0(const Vec3& point, const Vec3* corners, const int& count, const Vec3& normal) {
  PlaneData plane;
  eparmp(normal.x, normal.y, normal.z, 0, plane);
  const auto corner = [&](int i) {
    // Whatever part of the offset is perpendicular to both u and v drops out, so the point is not
    // tested for lying in the plane.
    return Vec2{dot(corners[i] - point, plane.u()), dot(corners[i] - point, plane.v())};
  };
  return positionOfOrigin(count, corner, pointTolerance());
}

}  // namespace yelt::platform
