// How many points the lines of a grid on a patch need.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "standin/geometry/surface.h"

namespace yelt::standin {

/// The worst that samples of some lines on a patch show, for a parameter that runs from 0 to 1 along each.
struct Demand {
  double speed = 0;
  double bending = 0;  ///< the acceleration across the line

  void sample(const Patch& patch, Vec2 from, Vec2 span, int intervals) {
    sampleWith([&](Vec2 uv) { return patch.jet(uv); }, from, span, intervals);
  }

  /// The same with the jets that `jetAt(uv)` gives.
  template <class JetAt>
  void sampleWith(JetAt&& jetAt, Vec2 from, Vec2 span, int intervals) {
    for (int k = 0; k <= intervals; ++k) {
      const SurfaceJet& jet = jetAt(from + span * k / intervals);
      const Vec3 velocity = span.x * jet.du + span.y * jet.dv;
      const Vec3 acceleration = span.x * span.x * jet.duu + 2 * span.x * span.y * jet.duv + span.y * span.y * jet.dvv;
      speed = std::max(speed, length(velocity));
      bending = std::max(bending, length(cross(acceleration, normalized(velocity))));
    }
  }

  /// The sag of a single chord: one over a parameter interval h strays by bending * h^2 / 8.
  double wholeSag() const { return bending / 8; }

  /// The part of a sag that is left for the lines across these. Lines that are all but straight take next to none.
  double leftOf(double sag) const { return sag - std::min(wholeSag(), sag / 2); }

  int points(double sag, double step) const {
    constexpr double kMost = std::numeric_limits<int>::max() - 1;
    const double intervals = std::max({1.0, std::sqrt(wholeSag() / sag), speed / step});
    return static_cast<int>(std::min(std::ceil(intervals), kMost)) + 1;
  }
};

}  // namespace yelt::standin
