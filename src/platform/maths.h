// The maths library: vectors, lines, planes, polygons and matrices. An output may be one of the inputs.
#pragma once

#include <cstdint>

#include "platform/box.h"
#include "platform/linkage.h"
#include "platform/vec3.h"

namespace yelt::platform {

/// A straight line, as block 2 of a line edge holds it.
struct LineData {
  Vec3 direction;  ///< of unit length
  Vec3 point;
};
static_assert(sizeof(LineData) == 48);

/// A plane, as block 2 of a plane element holds it: origin + s u + t v, with u and v orthonormal.
struct PlaneData {
  Vec3 x, y, z;  ///< each holds that coordinate of the origin, of u and of v

  static constexpr PlaneData of(const Vec3& origin, const Vec3& u, const Vec3& v) {
    return {{origin.x, u.x, v.x}, {origin.y, u.y, v.y}, {origin.z, u.z, v.z}};
  }
  constexpr Vec3 origin() const { return {x[0], y[0], z[0]}; }
  constexpr Vec3 u() const { return {x[1], y[1], z[1]}; }
  constexpr Vec3 v() const { return {x[2], y[2], z[2]}; }
  constexpr Vec3 normal() const { return cross(u(), v()); }
};
static_assert(sizeof(PlaneData) == 72);

/// An affine map in twelve reals: the images of the three axes, then the translation. The default is the identity.
struct Placement {
  Vec3 xAxis{1, 0, 0};
  Vec3 yAxis{0, 1, 0};
  Vec3 zAxis{0, 0, 1};
  Vec3 translation;

  constexpr Vec3 mapVector(const Vec3& v) const { return v.x * xAxis + v.y * yAxis + v.z * zAxis; }
  constexpr Vec3 mapPoint(const Vec3& p) const { return mapVector(p) + translation; }
  constexpr double determinant() const { return dot(xAxis, cross(yAxis, zAxis)); }
  constexpr bool operator==(const Placement&) const = default;
};
static_assert(sizeof(Placement) == 96);

/// Error words of the maths library.
namespace MathsStatus {
inline constexpr int Parallel = 129;
inline constexpr int NoBox = 250;
inline constexpr int ZeroVector = 4710;
inline constexpr int Singular = 4712;
inline constexpr int DegenerateSet = 4717;
}  // namespace MathsStatus

/// Where a point lies with respect to a polygon.
namespace PointPosition {
inline constexpr int Inside = -1;
inline constexpr int OnBoundary = 0;
inline constexpr int Outside = 1;
}  // namespace PointPosition

// Vectors

/// Returns the dot product.
YELT_HOST_ROUTINE double prosca(const Vec3& a, const Vec3& b);
/// Returns a . (b x c).
YELT_HOST_ROUTINE double promix(const Vec3& a, const Vec3& b, const Vec3& c);
/// Returns the squared length.
YELT_HOST_ROUTINE double vor(const double* vector, const int& dimension);
/// Scales a vector to unit length, unless it is zero, and returns the square of its former length.
YELT_HOST_ROUTINE double devor(double* vector, const int& dimension);
/// The unit vector along a vector; ZeroVector when there is none.
YELT_HOST_ROUTINE int ynvuvv(const int& dimension, const double* vector, double* unit, int& error);
/// `parallel` is 1 when two vectors lie along one line, in either sense, and otherwise 0; ZeroVector if one is zero.
YELT_HOST_ROUTINE int ynvovv(const int& dimension, const double* a, const double* b, int& parallel, int& error);
/// The unit vector along the part of `vector` that is perpendicular to `axis`; ZeroVector when there is none.
YELT_HOST_ROUTINE int ynjovh(const Vec3& axis, const Vec3& vector, Vec3& across, int& error);
/// A measure in [0, 4) of the direction from `from` to `to` that grows anticlockwise in the plane of two coordinate
/// axes (1 to 3). `failed`, and the answer, are 1 when the points coincide there within the tolerance.
YELT_HOST_ROUTINE int ftheta(const Vec3& from, const Vec3& to, const int& axisU, const int& axisV,
                             const double& tolerance, double& angle, int& failed);

// Lines and planes. A plane's equation is ax + by + cz + d = 0, with (a, b, c) along its normal.

/// The line from `start` through `end`. `range` takes their parameters, 0 and their distance, and a spare 0.
/// ZeroVector when they coincide within the fine tolerance.
YELT_HOST_ROUTINE int ptptln(const Vec3& start, const Vec3& end, double* range, LineData& line, int& error);
/// The equation of a plane, with a unit normal.
YELT_HOST_ROUTINE void eqcarp(const PlaneData& plane, double& a, double& b, double& c, double& d);
/// The plane of an equation, at any scale. Its origin is the point nearest to (0, 0, 0). Fails on a zero normal.
YELT_HOST_ROUTINE int eparmp(const double& a, const double& b, const double& c, const double& d, PlaneData& plane);
YELT_HOST_ROUTINE void xptln(const Vec3& point, const LineData& line, Vec3& projection);
YELT_HOST_ROUTINE void xptpln(const Vec3& point, const PlaneData& plane, Vec3& projection);
/// These two intersections fail with Parallel when the objects draw closer by less than the model tolerance over a
/// distance of the large value.
YELT_HOST_ROUTINE int xlnpln(const LineData& line, const PlaneData& plane, Vec3& point, int& error);
YELT_HOST_ROUTINE int xplpln(const PlaneData& first, const PlaneData& second, LineData& line, int& error);
/// The point of a segment (two points, one after the other) nearest to `point`; `parameter` runs from 0 to 1.
YELT_HOST_ROUTINE int ynoapl(const int& dimension, const double* point, const double* ends, double& squaredDistance,
                             double& parameter, int& error);

// Sets of points. `stride` is the number of reals from one point to the next.

/// The box of the points; NoBox, and an empty box, when there are none.
YELT_HOST_ROUTINE int xyzvol(const Vec3* points, const int& count, FloatBox& box, int& error);
YELT_HOST_ROUTINE int xyzvo2(const Vec3* points, const int& count, FloatBox& box, int& error);
/// The least-squares plane and the greatest distance of a point from it. Taken as a polygon, the points run
/// anticlockwise about its unit normal. Fails when they lie on a line within the tolerance.
YELT_HOST_ROUTINE int plmoyn(const double* points, const int& stride, const int& count, const double& tolerance,
                             double& a, double& b, double& c, double& d, double& deviation);
/// The least-squares line. Fails when the points coincide within the tolerance.
YELT_HOST_ROUTINE int drmoyn(const double* points, const int& stride, const int& count, const double& tolerance,
                             LineData& line);
/// The greatest squared distance of a point from a line.
YELT_HOST_ROUTINE void ecrdrt(const double* points, const int& stride, const int& count, const LineData& line,
                              double& spread);
/// Fails with DegenerateSet when no plane is to be fitted: `triangle` is then 1 when the points only repeat the first
/// three, and 0 when they lie on a line.
YELT_HOST_ROUTINE int ynlalh(const int& count, const Vec3* points, int& triangle, int& error);
/// Two orthonormal directions of the mean plane; `flat` is 1 when every point lies within the tolerance of it.
YELT_HOST_ROUTINE int yngcoa(const int& count, const Vec3* points, const double& tolerance, Vec3& u, Vec3& v, int& flat,
                             int& error);

// Polygons, closed implicitly and of either winding. Each test returns a PointPosition.

/// In x and y. The corners are numbers, from 1, into a table of points of `dimension` reals. `scratch` may be null.
YELT_HOST_ROUTINE int plcopt(const double* point, const std::int16_t* corners, const int& count, const int& dimension,
                             const double* coordinates, void* scratch, const double& tolerance);
YELT_HOST_ROUTINE int kpolpt(const Vec2& point, const Vec2* corners, const int& count, const double& tolerance);
/// Seen along `normal`, within the fine tolerance.
YELT_HOST_ROUTINE int klyfa0(const Vec3& point, const Vec3* corners, const int& count, const Vec3& normal);

// Placements

/// Checks a placement: Singular when it is not finite or flattens space.
YELT_HOST_ROUTINE int fmat1(const Placement& placement, int& error);
/// The placement that applies `inner`, then `outer`.
YELT_HOST_ROUTINE void fmat4(const Placement& outer, const Placement& inner, Placement& product);
YELT_HOST_ROUTINE void fmat6(const Placement& placement, const Vec3& point, Vec3& image);
/// The inverse; Singular when there is none.
YELT_HOST_ROUTINE int inmat3(const Placement& placement, Placement& inverse, int& error);
/// The image of a plane, its axes made orthonormal again; Singular when it collapses.
YELT_HOST_ROUTINE int trpl(const Placement& placement, const PlaneData& plane, PlaneData& image, int& error);

// Matrices of up to four rows and columns, stored column by column

YELT_HOST_ROUTINE int ynmpmm(const int& rows, const int& inner, const int& columns, const double* left,
                             const double* right, double* product, int& error);
/// The inverse; Singular when there is none.
YELT_HOST_ROUTINE int ynmimr(const int& order, const double* matrix, double* inverse, int& error);

}  // namespace yelt::platform
