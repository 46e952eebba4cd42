/*
 * Pairs each sample solid with a formula for the signed distance from its boundary, so that a mesh
 * can be judged without a second mesher. Cones are reduced to their section and upright solids to
 * a profile and a height; both rest on the distance from polygons, while the sphere and the torus
 * have direct formulas. The formulas hold in the frame of a sample built without a placement, so
 * the points of a placed one must be brought back first.
 */
#include "tests/mesher/shapes.h"

#include <algorithm>
#include <cmath>

namespace yelt::meshtest {

using namespace samples;

namespace {

// A point is inside when a ray from it towards positive x crosses the rings an odd number of
// times. Holes thus need no mark and the direction of a ring is of no account: a point within a
// hole crosses twice.
double fromPolygons(const std::vector<Polygon>& rings, Vec2 point) {
  double nearest = HUGE_VAL;
  bool inside = false;
  for (const Polygon& ring : rings) {
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const Vec2 from = ring[k], side = ring[(k + 1) % ring.size()] - from, offset = point - from;
      // The clamp keeps the foot of the perpendicular on the side: for a side (10, 0) and an
      // offset (13, 4) the share 1.3 becomes 1, and the distance is 5, to the corner. Neighbouring
      // corners must differ, or this divides by zero.
      nearest = std::min(nearest, length(offset - std::clamp(dot(offset, side) / dot(side, side), 0.0, 1.0) * side));
      // Counting a corner at the point's own height with just one of its two sides avoids a double
      // crossing; level sides drop out.
      if ((offset.y < 0) != (offset.y < side.y) && (cross(side, offset) > 0) == (side.y > 0)) inside = !inside;
    }
  }
  return inside ? -nearest : nearest;
}

double fromRectangle(Vec2 size, Vec2 point) { return fromPolygons({{{0, 0}, {size.x, 0}, size, {0, size.y}}}, point); }

/// The intersection of two regions that meet at right angles.
double fromBoth(double one, double other) {
  // Outside both regions the nearest place is the edge where they meet: 3 and 4 give 5. Otherwise
  // the larger value decides: -2 and -5 give -2.
  return one > 0 && other > 0 ? std::hypot(one, other) : std::max(one, other);
}

double extruded(double fromProfile, double height, const Vec3& point) {
  return fromBoth(fromProfile, std::abs(point.z - height / 2) - height / 2);
}

double fromCone(double bottom, double top, double height, const Vec3& point) {
  // The section spans both sides of the axis, as a half section would make the axis a boundary. A
  // pointed cone stays a triangle, since a second corner at the apex would make a side of no
  // length.
  Polygon section{{-bottom, 0}, {bottom, 0}, {top, height}};
  if (top > 0) section.push_back({-top, height});
  return fromPolygons({section}, {std::hypot(point.x, point.y), point.z});
}

double fromPlate(int n, const Vec3& point) {
  // Folds a coordinate into its own cell of 20 and measures from the middle: 33 becomes 3. One
  // hole thus stands for them all.
  const auto toCentre = [](double x) { return x - 20 * std::floor(x / 20) - 10; };
  const double hole = 5 - std::hypot(toCentre(point.x), toCentre(point.y));
  return extruded(std::max(fromRectangle({20.0 * n, 20.0 * n}, {point.x, point.y}), hole), 10, point);
}

double fromBracket(const Vec3& point) {
  const Vec2 flat{point.x, point.y}, corner = flat - Vec2{36, 26};
  // Beyond (36, 26) the corner is an arc of radius 4: the point (39, 30) is 5 from its centre, so
  // 1 outside.
  const double outline = corner.x > 0 && corner.y > 0 ? length(corner) - 4 : fromRectangle({40, 30}, flat);
  return extruded(std::max(outline, 5 - length(flat - Vec2{15, 15})), 20, point);
}

double fromFreeFormBlock(const Vec3& point) {
  constexpr double kDelta = 1e-4;
  const double height = freeFormHeight(point.x, point.y);
  const Vec3 normal{height - freeFormHeight(point.x + kDelta, point.y),
                    height - freeFormHeight(point.x, point.y + kDelta), kDelta};
  // The gap in height is multiplied by the upright part of the unit normal, which gives the
  // distance square to the surface: on a slope of 45 degrees a gap of 1 counts 0.71. This holds
  // near the surface only.
  return std::max(
      {fromRectangle({60, 40}, {point.x, point.y}), -10 - point.z, (point.z - height) * normalized(normal).z});
}

const std::vector<Polygon> kNotchedPlate = {{{0, 0}, {60, 0}, {60, 40}, {35, 40}, {30, 22}, {25, 40}, {0, 40}},
                                            {{8, 8}, {20, 8}, {20, 18}, {8, 18}},
                                            {{42, 6}, {54, 12}, {44, 30}}};

}  // namespace

// The Euler number is 2 for each separate piece, less 2 for each hole through it: nine holes give
// -16 and three cubes give 6.
const std::vector<Shape>& exactShapes() {
  static const std::vector<Shape> shapes = {
      {"cuboid",
       [](auto& options) {
         return cuboid({40, 30, 20}, options);
       },
       2,
       [](auto& p) {
         return extruded(fromRectangle({40, 30}, {p.x, p.y}), 20, p);
       }},
      {"cylinder", [](auto& options) { return cylinder(10, 20, options); }, 2,
       [](auto& p) { return fromCone(10, 10, 20, p); }},
      {"cone", [](auto& options) { return cone(10, 5, 20, options); }, 2,
       [](auto& p) { return fromCone(10, 5, 20, p); }},
      {"pointedCone", [](auto& options) { return cone(10, 0, 20, options); }, 2,
       [](auto& p) { return fromCone(10, 0, 20, p); }},
      {"sphere", [](auto& options) { return sphere(10, options); }, 2, [](auto& p) { return length(p) - 10; }},
      {"torus", [](auto& options) { return torus(20, 5, options); }, 0,
       [](auto& p) { return std::hypot(std::hypot(p.x, p.y) - 20, p.z) - 5; }},
      {"prism", [](auto& options) { return prism(kNotchedPlate, 12, options); }, -2,
       [](auto& p) {
         return extruded(fromPolygons(kNotchedPlate, {p.x, p.y}), 12, p);
       }},
      {"drilledPlate", [](auto& options) { return drilledPlate(3, options); }, -16,
       [](auto& p) { return fromPlate(3, p); }},
      {"cubesInRow", [](auto& options) { return cubesInRow(3, options); }, 6,
       [](auto& p) {
         // Folds the row onto its first cube: x = 43 lies in the third and becomes 3.
         return extruded(fromRectangle({10, 10}, {std::remainder(p.x - 5, 20) + 5, p.y}), 10, p);
       }},
      {"freeFormBlock", [](auto& options) { return freeFormBlock(3, 2, options); }, 2, fromFreeFormBlock},
      {"bracket", [](auto& options) -> Sample { return bracket(options); }, 0, fromBracket},
  };
  return shapes;
}

}  // namespace yelt::meshtest
