// Lines, circles and swept surfaces, as the polynomials that the stand-in stores.
#pragma once

#include "standin/geometry/shapes.h"

namespace yelt::samples {

using standin::SpaceCurve;
using standin::SurfaceKind;
using standin::SurfaceShape;

/// Consecutive quarter turns about z. Quarter 0 leads from +x to +y.
struct Quarters {
  int first;
  int count;
};
inline constexpr Quarters kHalves[] = {{0, 2}, {2, 2}};

SpaceCurve segment(const Vec3& from, const Vec3& to);
/// The sides of a closed polygon.
std::vector<SpaceCurve> polygon(const std::vector<Vec3>& corners);

/// An arc about z, or from `x` towards `y`. Each quarter has 12 coefficients, and strays from the circle by 1.2e-10
/// of the radius at most.
SpaceCurve arc(const Vec3& centre, double radius, Quarters quarters, const Vec3& x = {1, 0, 0},
               const Vec3& y = {0, 1, 0});
/// A whole circle about z, as its two halves.
std::vector<SpaceCurve> circle(const Vec3& centre, double radius);

/// A profile in the xz plane turned about the vertical through `centre`: u goes round, and v along the profile. The
/// normal points away from the axis where the profile climbs.
SurfaceShape revolved(const SpaceCurve& profile, const Vec3& centre, Quarters quarters, SurfaceKind kind);
/// Part of an upright cylinder or cone.
SurfaceShape roundWall(const Vec3& base, double bottomRadius, double topRadius, double height, Quarters quarters);

}  // namespace yelt::samples
