#pragma once

#include <cmath>

#include "platform/vec3.h"

namespace yelt::standin {

/// An affine map, with the layout of a placement's twelve reals: the images of the axes, then of the origin.
struct Frame {
  Vec3 x{1, 0, 0};
  Vec3 y{0, 1, 0};
  Vec3 z{0, 0, 1};
  Vec3 origin;

  static constexpr Frame at(const Vec3& origin) { return {.origin = origin}; }

  /// Turns by `angle` radians about `axis`, then moves to `origin`.
  static Frame turned(const Vec3& axis, double angle, const Vec3& origin = {}) {
    const Vec3 unit = normalized(axis);
    const auto turn = [&](const Vec3& v) {
      return std::cos(angle) * v + std::sin(angle) * cross(unit, v) + (1 - std::cos(angle)) * dot(unit, v) * unit;
    };
    return {turn({1, 0, 0}), turn({0, 1, 0}), turn({0, 0, 1}), origin};
  }

  constexpr Vec3 vector(const Vec3& v) const { return v.x * x + v.y * y + v.z * z; }
  constexpr Vec3 point(const Vec3& p) const { return origin + vector(p); }
  /// The frame that is `inner` within this one.
  constexpr Frame operator*(const Frame& inner) const {
    return {vector(inner.x), vector(inner.y), vector(inner.z), point(inner.origin)};
  }
};
static_assert(sizeof(Frame) == std::size_t{12} * 8);

}  // namespace yelt::standin
