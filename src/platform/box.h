// Axis-aligned boxes, in the order in which they are stored and exchanged.
#pragma once

#include <limits>

#include "platform/vec3.h"

namespace yelt {

// Grows a box around points and other boxes. Start from `empty()`; `add` and `addBox` then both
// work through `enlarge`, which only ever moves bounds outwards.
template <class Real>
struct BasicBox {
  Real xMin, xMax, yMin, yMax, zMin, zMax;

  /// The box that any point enlarges.
  static constexpr BasicBox empty() {
    // Lows start above highs, so the first finite point sets both.
    constexpr Real kHuge = std::numeric_limits<Real>::max();
    return {kHuge, -kHuge, kHuge, -kHuge, kHuge, -kHuge};
  }

  /// Axis 0, 1 or 2.
  constexpr Real& low(int axis) { return axis == 0 ? xMin : axis == 1 ? yMin : zMin; }
  constexpr Real& high(int axis) { return axis == 0 ? xMax : axis == 1 ? yMax : zMax; }
  constexpr Real low(int axis) const { return axis == 0 ? xMin : axis == 1 ? yMin : zMin; }
  constexpr Real high(int axis) const { return axis == 0 ? xMax : axis == 1 ? yMax : zMax; }
  constexpr Vec3 lowCorner() const { return {xMin, yMin, zMin}; }
  constexpr Vec3 highCorner() const { return {xMax, yMax, zMax}; }

  constexpr void add(const Vec3& point) { enlarge(point, point); }
  template <class Other>
  constexpr void addBox(const BasicBox<Other>& box) {
    enlarge(box.lowCorner(), box.highCorner());
  }

  constexpr bool operator==(const BasicBox&) const = default;

 private:
  constexpr void enlarge(const Vec3& lowest, const Vec3& highest) {
    for (int axis = 0; axis < 3; ++axis) {
      // Two separate tests, not an else: adding x = 5 to an empty box must give xMin = xMax = 5; x
      // = 2 then lowers only xMin.
      if (lowest[axis] < low(axis)) low(axis) = static_cast<Real>(lowest[axis]);
      if (highest[axis] > high(axis)) high(axis) = static_cast<Real>(highest[axis]);
    }
  }
};

using Box = BasicBox<double>;
using FloatBox = BasicBox<float>;
// Six 4-byte floats without padding, since host routines take a `FloatBox` by reference.
static_assert(sizeof(FloatBox) == 24);

}  // namespace yelt
