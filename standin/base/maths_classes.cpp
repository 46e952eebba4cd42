/*
 * Does the arithmetic of the coordinate, vector and transformation classes. Plain doubles are
 * turned into `Vec3` or `AffineMap` for computing and copied back afterwards. The twelve
 * coefficients of a transformation are the images of the x, y and z axes, three numbers each,
 * followed by the translation.
 */
#include "platform/maths_classes.h"

#include <algorithm>
#include <cmath>

#include "platform/vec3.h"

namespace yelt::platform {

const double RukPI = kPi;
const double Ruk2PI = 2 * kPi;
const double RukEpsg = 1e-12;
const double RukSqrtEpsg = 1e-6;
const double RukMathInfinite = 1e60;

namespace {

constexpr int kCoefficientCount = 12;

Vec3 asVec3(const RukMathCoordinates& coordinates) {
  double xyz[3];
  coordinates.GetCoord(xyz);
  return Vec3::from(xyz);
}

struct AffineMap {
  Vec3 x, y, z, translation;

  static AffineMap from(const double* c) {
    return {Vec3::from(c), Vec3::from(c + 3), Vec3::from(c + 6), Vec3::from(c + 9)};
  }
  void copyTo(double* c) const {
    x.copyTo(c);
    y.copyTo(c + 3);
    z.copyTo(c + 6);
    translation.copyTo(c + 9);
  }

  // Applies the linear part only, as directions need; for a point the caller adds the translation.
  Vec3 turn(const Vec3& v) const { return v.x * x + v.y * y + v.z * z; }

  bool scalesBy(double ratio) const {
    // The tolerance grows with the ratio: a factor of 1000 allows a deviation of 1e-9. The
    // absolute value lets a negative ratio, a mirroring through a point, pass too.
    const double tolerance = RukEpsg * std::abs(ratio);
    return distance(x, {ratio, 0, 0}) <= tolerance && distance(y, {0, ratio, 0}) <= tolerance &&
           distance(z, {0, 0, ratio}) <= tolerance;
  }
};

}  // namespace

int RukZelDeclareLibraryLoading(int library) { return library; }

void RukMathCoordinates::SetCoord(double x, double y, double z) { Vec3{x, y, z}.copyTo(xyz_); }
void RukMathCoordinates::SetCoord(const double* xyz) { Vec3::from(xyz).copyTo(xyz_); }
void RukMathCoordinates::GetCoord(double* xyz) const { Vec3::from(xyz_).copyTo(xyz); }

double RukMathVector::Norm() const { return length(asVec3(*this)); }

void RukMathVector::Normalize() {
  const Vec3 unit = normalized(asVec3(*this));
  SetCoord(unit.x, unit.y, unit.z);
}

double RukMathVector::GetAngleTo(const RukMathVector& other, const RukMathVector& axis) const {
  const Vec3 normal = cross(asVec3(*this), asVec3(other));
  // The arc tangent gives an angle from 0 to pi and stays accurate near both ends. The axis only
  // decides the side: from x to y is pi/2 about z, but 3pi/2 about -z.
  const double angle = std::atan2(length(normal), dot(asVec3(*this), asVec3(other)));
  return dot(normal, asVec3(axis)) < 0 ? Ruk2PI - angle : angle;
}

RukMathVector RukMathVector::operator*(double factor) const {
  const Vec3 scaled = factor * asVec3(*this);
  return {scaled.x, scaled.y, scaled.z};
}

void RukMathVector2D::SetCoord(double x, double y) {
  x_ = x;
  y_ = y;
}

void RukMathVector2D::GetCoord(double& x, double& y) const {
  x = x_;
  y = y_;
}

int RukMathTransformation::SetCoefficients(const double* coefficients, int count) {
  const auto isFinite = [](double value) { return std::isfinite(value); };
  // Everything is checked before the copy, so refused coefficients leave the transformation as it
  // was.
  if (count != kCoefficientCount || !std::all_of(coefficients, coefficients + count, isFinite)) return -1;
  std::copy_n(coefficients, count, coefficients_);
  return 0;
}

void RukMathTransformation::GetCoefficients(double* coefficients) const {
  std::copy_n(coefficients_, kCoefficientCount, coefficients);
}

bool RukMathTransformation::IsIdentity() const {
  const auto map = AffineMap::from(coefficients_);
  return map.scalesBy(1) && length(map.translation) <= RukEpsg;
}

bool RukMathTransformation::IsScaling(RukMathPoint& centre, double& ratio) const {
  const auto map = AffineMap::from(coefficients_);
  const double factor = map.x.x;
  const bool keepsSize = map.scalesBy(1);
  // A pure translation has a factor of 1 but no fixed point, so of the maps that keep size only
  // the identity counts as a scaling.
  if (factor == 0 || !map.scalesBy(factor) || (keepsSize && !IsIdentity())) return false;
  // The fixed point solves p = factor * p + translation. A factor of 2 with a translation of -3
  // gives -3 / (1 - 2) = 3. A factor of 1 would divide by zero, so the identity gets the origin.
  const Vec3 fixedPoint = keepsSize ? Vec3{} : map.translation / (1 - factor);
  centre.SetCoord(fixedPoint.x, fixedPoint.y, fixedPoint.z);
  ratio = factor;
  return true;
}

int RukMathTransformation::ComputeInverse(RukMathTransformation& inverse) const {
  const auto map = AffineMap::from(coefficients_);
  const double determinant = dot(map.x, cross(map.y, map.z));
  // Measured against the lengths of the axes, so a uniform scaling by 1e-5, whose determinant is
  // only 1e-15, can still be inverted. The negation also refuses NaN and an axis of length zero.
  if (!(std::abs(determinant) > RukEpsg * length(map.x) * length(map.y) * length(map.z))) return -1;

  const Vec3 a = cross(map.y, map.z) / determinant;
  const Vec3 b = cross(map.z, map.x) / determinant;
  const Vec3 c = cross(map.x, map.y) / determinant;
  // `a`, `b` and `c` are the rows of the inverse, while `AffineMap` holds columns, hence the
  // transposition.
  AffineMap back{{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}, {}};
  back.translation = -back.turn(map.translation);
  // `map` is a copy, so `inverse` may be this very transformation. On failure it is not touched.
  back.copyTo(inverse.coefficients_);
  return 0;
}

// The result applies `first` and then this one. Scaling by 2 after a move by 1 moves by 2; in the
// other order the move stays 1.
RukMathTransformation RukMathTransformation::operator*(const RukMathTransformation& first) const {
  const auto outer = AffineMap::from(coefficients_);
  const auto inner = AffineMap::from(first.coefficients_);
  RukMathTransformation product;
  AffineMap{outer.turn(inner.x), outer.turn(inner.y), outer.turn(inner.z),
            outer.turn(inner.translation) + outer.translation}
      .copyTo(product.coefficients_);
  return product;
}

}  // namespace yelt::platform
