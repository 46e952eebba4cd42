// Points and vectors. They have the layout of two or three doubles, so stored coordinates can be viewed as them.
#pragma once

#include <cmath>

namespace yelt {

inline constexpr double kPi = 3.14159265358979323846;

struct Vec2 {
  double x = 0;
  double y = 0;

  /// Axis 0 or 1.
  constexpr double& operator[](int axis) { return axis == 0 ? x : y; }
  constexpr double operator[](int axis) const { return axis == 0 ? x : y; }
  // Components are compared exactly, with no tolerance, so a computed 0.1 + 0.2 does not equal a
  // stored 0.3, and a NaN equals nothing.
  constexpr bool operator==(const Vec2&) const = default;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
constexpr Vec2 operator*(double s, Vec2 a) { return {s * a.x, s * a.y}; }
constexpr Vec2 operator*(Vec2 a, double s) { return s * a; }
// The divisor is not tested: zero gives infinities or NaN, so a caller that may have zero must
// check first, as normalized() does.
constexpr Vec2 operator/(Vec2 a, double s) { return {a.x / s, a.y / s}; }
constexpr double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
/// Positive when `b` turns left from `a`.
constexpr double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
constexpr double squaredLength(Vec2 a) { return dot(a, a); }
inline double length(Vec2 a) { return std::sqrt(squaredLength(a)); }

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;

  // Copies three consecutive doubles; the caller must make sure that all three are there.
  static constexpr Vec3 from(const double* xyz) { return {xyz[0], xyz[1], xyz[2]}; }
  constexpr void copyTo(double* xyz) const {
    xyz[0] = x;
    xyz[1] = y;
    xyz[2] = z;
  }

  /// Axis 0, 1 or 2.
  constexpr double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
  // The axis is not checked: whatever is neither 0 nor 1 reads z, so 3 and -1 do too.
  constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
  constexpr bool operator==(const Vec3&) const = default;
};
// Viewing stored rows of three doubles as points depends on this size; another member or a virtual
// function would stop the build here.
static_assert(sizeof(Vec3) == 24);

constexpr Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(double s, const Vec3& a) { return {s * a.x, s * a.y, s * a.z}; }
constexpr Vec3 operator*(const Vec3& a, double s) { return s * a; }
constexpr Vec3 operator/(const Vec3& a, double s) { return {a.x / s, a.y / s, a.z / s}; }
constexpr Vec3& operator+=(Vec3& a, const Vec3& b) { return a = a + b; }
constexpr Vec3& operator-=(Vec3& a, const Vec3& b) { return a = a - b; }

constexpr double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: x cross y is +z, as (1,0,0) and (0,1,0) give (0,0,1), and swapping them flips the
// sign. Parallel vectors give zero.
constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Needs no root, so it suits comparisons, provided that the limit is squared too.
constexpr double squaredLength(const Vec3& a) { return dot(a, a); }
constexpr double squaredDistance(const Vec3& a, const Vec3& b) { return squaredLength(a - b); }
inline double length(const Vec3& a) { return std::sqrt(squaredLength(a)); }
inline double distance(const Vec3& a, const Vec3& b) { return length(a - b); }

/// The point at fraction `t` of the way from `a` to `b`.
constexpr Vec3 between(const Vec3& a, const Vec3& b, double t) { return a + t * (b - a); }

/// The unit vector along `a`; the zero vector stays zero.
inline Vec3 normalized(const Vec3& a) {
  // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A NaN length also fails the test below and
  // gives zero, as do components so small that their squares underflow.
  const double norm = length(a);
  return norm > 0 ? a / norm : Vec3{};
}

}  // namespace yelt
