/*
 * Makes lines, arcs and surfaces of revolution as polynomials over a parameter from 0 to 1. Arcs
 * and surfaces both come from one quarter of the unit circle, computed once and then turned by
 * exact right angles. Surfaces multiply this quarter by a profile, piece by piece, and are moved
 * to their centre last.
 */
#include "samples/shapes.h"

namespace yelt::samples {
namespace {

using standin::Polynomial;

constexpr int kContact = 6;  // the value and five derivatives

// The Hermite interpolant of a function at 0 and 1 is its power series modulo t^6 (t - 1)^6.
Polynomial firstQuarter() {
  constexpr int kSeriesTerms = 32;
  constexpr double kPowersOfTMinusOne[kContact + 1] = {1, -6, 15, -20, 15, -6, 1};
  Polynomial series{{1, 0, 0}};
  // The series of (cos, sin) of pi t / 2: each term is the one before, turned by 90 degrees and
  // scaled. From (1, 0) follow (0, pi / 2) and (-pi² / 8, 0).
  for (int k = 1; k < kSeriesTerms; ++k) series.push_back(kPi / 2 / k * cross({0, 0, 1}, series.back()));

  while (series.size() > 2 * std::size_t{kContact}) {
    // A copy is needed, because the first step of the loop clears series.back(). Each round lowers
    // the degree by one, from 32 coefficients to 12, and never touches the first six.
    const Vec3 leading = series.back();
    for (int i = 0; i <= kContact; ++i) series[series.size() - 1 - i] -= kPowersOfTMinusOne[i] * leading;
    series.pop_back();
  }
  return series;
}

Polynomial unitQuarter(int quarter) {
  static const Polynomial first = firstQuarter();
  Polynomial turned = first;
  for (Vec3& coefficient : turned)
    for (int i = 0; i < (quarter & 3); ++i) coefficient = {-coefficient.y, coefficient.x, 0};
  return turned;
}

standin::PatchShape revolvedPatch(const Polynomial& profile, const Polynomial& turn) {
  standin::PatchShape patch{static_cast<int>(turn.size()), static_cast<int>(profile.size()), {}};
  for (const Vec3& meridian : profile) {
    for (const Vec3& around : turn) patch.coefficients.push_back(meridian.x * around);
    // Height does not change with the turn, so it belongs only in the first coefficient of the
    // row. The profile's y is ignored.
    patch.coefficients[patch.coefficients.size() - turn.size()].z = meridian.z;
  }
  return patch;
}

}  // namespace

SpaceCurve segment(const Vec3& from, const Vec3& to) { return {Polynomial{from, to - from}}; }

std::vector<SpaceCurve> polygon(const std::vector<Vec3>& corners) {
  std::vector<SpaceCurve> sides;
  for (std::size_t i = 0; i < corners.size(); ++i)
    sides.push_back(segment(corners[i], corners[(i + 1) % corners.size()]));
  return sides;
}

SpaceCurve arc(const Vec3& centre, double radius, Quarters quarters, const Vec3& x, const Vec3& y) {
  SpaceCurve unit;
  for (int i = 0; i < quarters.count; ++i) unit.push_back(unitQuarter(quarters.first + i));
  // Scaling the axes by the radius maps the unit circle onto the arc; the third axis may be zero
  // because the unit arc has no z.
  return standin::placed(unit, {radius * x, radius * y, {}, centre});
}

std::vector<SpaceCurve> circle(const Vec3& centre, double radius) {
  return {arc(centre, radius, kHalves[0]), arc(centre, radius, kHalves[1])};
}

SurfaceShape revolved(const SpaceCurve& profile, const Vec3& centre, Quarters quarters, SurfaceKind kind) {
  const Vec3 start = standin::pointAt(profile, 0), end = standin::pointAt(profile, 1);
  SurfaceShape shape{
      quarters.count, static_cast<int>(profile.size()), {}, kind, {{{0, 0, start.z}, {0, 0, end.z}}, {start.x, end.x}}};
  // Patches are ordered by quarter, then by profile piece: with two pieces, the second quarter
  // starts at patch 2.
  for (int i = 0; i < quarters.count; ++i)
    for (const Polynomial& piece : profile)
      shape.patches.push_back(revolvedPatch(piece, unitQuarter(quarters.first + i)));
  return standin::placed(shape, standin::Frame::at(centre));
}

SurfaceShape roundWall(const Vec3& base, double bottomRadius, double topRadius, double height, Quarters quarters) {
  return revolved(segment({bottomRadius, 0, 0}, {topRadius, 0, height}), base, quarters,
                  bottomRadius == topRadius ? SurfaceKind::Cylinder : SurfaceKind::Cone);
}

}  // namespace yelt::samples
