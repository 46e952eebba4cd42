/*
 * Classifies a placement by the lengths and angles of its three axes and by its determinant.
 * Verdicts are bytes, 255 for yes and 0 for no. Both classifying functions rest on keepsAngles and
 * keepsSize, and the determinant's sign matters to typtr1 alone.
 */
#include "platform/transformations.h"

#include <algorithm>
#include <cmath>

namespace yelt::platform {
namespace {

constexpr double kTolerance = 1e-9;

std::uint8_t flag(bool value) { return value ? 255 : 0; }

double meanScaleOf(const Placement& placement) { return std::cbrt(std::abs(placement.determinant())); }

bool keepsAngles(const Placement& placement) {
  const auto& [x, y, z, translation] = placement;
  const double square = squaredLength(x);
  // The limit grows with the square, so an even scale does not change the verdict: axes of length
  // 1000 give a square of 1e6 and allow deviations up to 1e-3.
  const double worst = std::max({std::abs(dot(x, y)), std::abs(dot(y, z)), std::abs(dot(z, x)),
                                 std::abs(squaredLength(y) - square), std::abs(squaredLength(z) - square)});
  return square > 0 && worst <= kTolerance * square;
}

bool keepsSize(const Placement& placement) { return std::abs(meanScaleOf(placement) - 1) <= kTolerance; }

}  // namespace

int tsttrf(const Placement& placement, std::uint8_t& distorts, std::uint8_t& scalesEvenly, std::uint8_t& isometry,
           std::uint8_t& identity) {
  const bool similar = keepsAngles(placement);
  // A placement flattened to zero volume gets none of the first three flags here, whereas typtr1
  // reports it as distorting.
  distorts = flag(!similar && meanScaleOf(placement) > 0);
  scalesEvenly = flag(similar && !keepsSize(placement));
  isometry = flag(similar && keepsSize(placement));
  identity = flag(placement == Placement{});
  return 0;
}

int trangc(const Placement& placement, double& scale, std::uint8_t& present) {
  // The scale carries no sign: determinants of 8 and -8 both give 2.
  scale = meanScaleOf(placement);
  present = flag(placement != Placement{});
  return 0;
}

int typtr1(const Placement& placement, std::uint8_t& mirrors, std::uint8_t& scalesEvenly, std::uint8_t& distorts) {
  mirrors = flag(placement.determinant() < 0);
  scalesEvenly = flag(keepsAngles(placement) && !keepsSize(placement));
  distorts = flag(!keepsAngles(placement));
  return 0;
}

}  // namespace yelt::platform
