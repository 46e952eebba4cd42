// The matrices and planes of the hidden-line engine.
#pragma once

#include "platform/maths.h"
#include "platform/vec3.h"

namespace yelt::hlr {

using platform::Placement;

/// The twelve reals in which a placement passes to and from the host.
inline double* realsOf(Placement& placement) { return &placement.xAxis.x; }

/// The points where dot(normal, p) + offset is 0.
struct Plane {
  Vec3 normal;
  double offset = 0;

  double at(const Vec3& point) const { return dot(normal, point) + offset; }
  Plane reversed() const { return {-normal, -offset}; }
};

/// Four by four, column by column. It carries a point as the column (x, y, z, 1).
struct Matrix4 {
  double cells[16] = {};

  static Matrix4 of(const Placement& placement) {
    Matrix4 matrix;
    placement.xAxis.copyTo(matrix.cells);
    placement.yAxis.copyTo(matrix.cells + 4);
    placement.zAxis.copyTo(matrix.cells + 8);
    placement.translation.copyTo(matrix.cells + 12);
    matrix.cells[15] = 1;
    return matrix;
  }

  /// The image of a point before the homogeneous divide, and what to divide it by.
  Vec3 numerator(const Vec3& point) const { return {row(0, point), row(1, point), row(2, point)}; }
  double weight(const Vec3& point) const { return row(3, point); }

  /// The plane that this matrix carries onto `image`: the transpose times its coefficients.
  Plane pullBack(const Plane& image) const {
    return {{column(0, image), column(1, image), column(2, image)}, column(3, image)};
  }

  bool operator==(const Matrix4&) const = default;

 private:
  double row(int i, const Vec3& p) const {
    return cells[i] * p.x + cells[4 + i] * p.y + cells[8 + i] * p.z + cells[12 + i];
  }
  double column(int j, const Plane& plane) const {
    return dot(Vec3::from(cells + 4 * std::ptrdiff_t{j}), plane.normal) + cells[4 * j + 3] * plane.offset;
  }
};

}  // namespace yelt::hlr
