// Coordinate planes to look at a polygon in, and the side of a plane on which a box lies.
#pragma once

#include "platform/box.h"
#include "platform/vec3.h"
#include "support/export.h"

namespace yelt {

/// A view along a coordinate axis. Axes are 1 to 3, and (u, v, dropped) is a cyclic order of them.
struct AxisProjection {
  int u = 0;
  int v = 0;
  int dropped = 0;
  int sign = 0;  ///< of the normal along the dropped axis: -1 when the view reverses a polygon's winding

  Vec2 of(const Vec3& point) const { return {point[u - 1], point[v - 1]}; }
  /// By how much the view shrinks areas in a plane with that unit normal.
  double shrinkage(const Vec3& normal) const { return std::abs(normal[dropped - 1]); }
};

/// The projection that drops the normal's largest component, the earliest of equals. A zero normal fails with 3999.
YELT_ROUTINE int phaxis(const Vec3& normal, int& u, int& v, int& dropped, int& sign, int& error);

/// All three projections, the best first.
YELT_ROUTINE void phaxi3(const Vec3& normal, AxisProjection* projections);

/// The projections to try in turn: all three, or only that of `phaxis`, whose error it passes on.
class ProjectionChoice {
 public:
  ProjectionChoice(const Vec3& normal, bool all, int& error);

  const AxisProjection* begin() const { return views_; }
  const AxisProjection* end() const { return views_ + count_; }

  /// Such a view may see the polygon edge-on: that its points fall together there says nothing against it.
  bool isFallback(const AxisProjection& view) const { return view.dropped != views_[0].dropped; }

 private:
  AxisProjection views_[3];
  int count_;
};

/// The shrinkage of the best projection.
inline double largestComponent(const Vec3& normal) {
  return std::fmax(std::abs(normal.x), std::fmax(std::abs(normal.y), std::abs(normal.z)));
}

/// Classifies a vector (a, b, c) by which components are zero (within 3e-8) and which differ in sign from the first
/// that is not: 1 (0, 0, any), 2 (0, +, 0), 3 (0, +, +), 4 (0, +, -), 5 (+, 0, 0), 6 (+, 0, +), 7 (+, 0, -),
/// 8 (+, +, 0), 9 (+, -, 0), 10 (+, +, +), 11 (+, +, -), 12 (+, -, +), 13 (+, -, -).
YELT_ROUTINE void tespos(const Vec3& vector, int& pattern);

/// The answers of `coupln`.
namespace BoxSide {
inline constexpr int Negative = -2;
inline constexpr int TouchesFromNegative = -1;
inline constexpr int Cut = 0;
inline constexpr int TouchesFromPositive = 1;
inline constexpr int Positive = 2;
inline constexpr int InPlane = 5;
}  // namespace BoxSide

/// The BoxSide of a box against the plane (a, b, c, d), whose normal has the `pattern` that `tespos` gives.
YELT_ROUTINE void coupln(const FloatBox& box, const int& pattern, const double* plane, int& side);

}  // namespace yelt
