#include <algorithm>
#include <cmath>
#include <optional>

#include <Eigen/Eigenvalues>

#include "platform/maths.h"
#include "standin/answers.h"
#include "standin/control.h"
#include "support/shared_blocks.h"

namespace yelt::platform {
namespace {

/// Whether the middle eigenvalue of a positive semidefinite 3 x 3 matrix, of which the lower triangle is read, may
/// exceed a tenth of the largest. Where it does, its product with the largest, one of the three pairwise products that
/// the 2 x 2 principal minors sum, exceeds a tenth of the largest's square, and so a 90th of the trace's square; the
/// test asks for a 200th, which leaves room for rounding.
bool mayStandApart(const Eigen::Matrix3d& m) {
  const double trace = m(0, 0) + m(1, 1) + m(2, 2);
  const double minors = m(0, 0) * m(1, 1) - m(1, 0) * m(1, 0) + m(0, 0) * m(2, 2) - m(2, 0) * m(2, 0) +
                        m(1, 1) * m(2, 2) - m(2, 1) * m(2, 1);
  return minors >= trace * trace / 200;
}

using EigenSolver = Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>;

/// How far apart, as a share of the largest eigenvalue, two eigenvalues stand where the closed form's axes are kept.
constexpr double kLeastGap = 0.1;

/// Whether the least eigenvalue stands apart from the middle one by a tenth of the largest.
bool leastStandsApart(const Eigen::Vector3d& values) { return values(1) - values(0) > kLeastGap * values(2); }

/// The sum of the two least eigenvalues, the points' sum of squared distances from the best line through their centre,
/// exceeds twice `count` times the tolerance's square: then no line through their centre holds them all.
bool offEveryLine(const Eigen::Vector3d& values, int count, double lineTolerance) {
  return values(0) + values(1) > 2 * count * lineTolerance * lineTolerance;
}

/// The unit eigenvectors of the scatter matrix of `count` points, of which the lower triangle is read, by ascending
/// eigenvalue, left in `solver` with those eigenvalues. Without a line tolerance, by the iterations; with one, the
/// caller asks of the longest axis only whether every point lies within that distance of it, and the closed form (the
/// roots of the characteristic cubic, then a kernel of each shifted matrix) is tried first. It takes a fifth of the
/// time of the iterations, which are bound by the latency of their divisions and roots, but its vectors lose accuracy
/// with the square of the gap between their eigenvalue and the next, where the iterations lose it linearly: on a thin
/// or nearly collinear set its normal can be wrong outright. It is kept only where the normal's eigenvalue stands apart
/// from the next by a tenth of the largest; over random sets of every shape, tiny or far from the origin, both then lie
/// within 1e-14 radians of the exact axes. The longest axis must stand apart as well, unless the points' mean square
/// distance from the best line, the sum of the two least eigenvalues over `count`, exceeds twice the tolerance's
/// square: then no line through their centre holds them all, and either axis gives that answer. Where `mayStandApart`
/// rules the closed form out, it is not tried.
void findPrincipalAxes(const Eigen::Matrix3d& scatter, int count, std::optional<double> lineTolerance,
                       EigenSolver& solver) {
  if (lineTolerance && mayStandApart(scatter)) {
    solver.computeDirect(scatter);
    const Eigen::Vector3d& values = solver.eigenvalues();
    if (leastStandsApart(values) &&
        (values(2) - values(1) > kLeastGap * values(2) || offEveryLine(values, count, *lineTolerance)))
      return;
  }
  solver = EigenSolver{scatter};
}

/// The centre and principal axes of a set of points.
struct Fit {
  Vec3 centre;
  Vec3 longest;
  Vec3 normal;
  Eigen::Vector3d spreads;  ///< the eigenvalues of the scatter matrix, ascending

  LineData line() const { return {longest, centre}; }

  /// Whether no line holds all `count` points within the tolerance, as the eigenvalues alone tell, or unknown (false).
  /// The sum of the two least over `count` is the points' mean square distance from the best line, and so at most the
  /// greatest square distance from the fitted one. The factor 2 of `offEveryLine` is room for rounding, which is
  /// relative to the largest eigenvalue: where the least stands apart from the middle one by a tenth of the largest,
  /// the sum is at least that tenth, and its rounding, like that of the distances, lies far inside the room. That holds
  /// only where the squares of the points' offsets are normal numbers: below, their rounding is absolute, the
  /// eigenvalues of a set in line can come out apart, and the distances are measured instead.
  bool holdsNoLine(int count, double tolerance) const {
    constexpr double kLeastMeanSquare = 0x1p-960;
    return leastStandsApart(spreads) && offEveryLine(spreads, count, tolerance) &&
           spreads(0) + spreads(1) >= count * kLeastMeanSquare;
  }
};

double squaredDistanceFrom(const LineData& line, const Vec3& point) {
  return squaredLength(cross(point - line.point, line.direction));
}

/// `count` points, `stride` reals apart. With the count fixed at compile time (kCount > 0), which it must then equal,
/// the loops over the points unroll.
template <int kCount = 0>
class PointSet {
 public:
  PointSet(const double* reals, int stride, int count) : reals_(reals), stride_(stride), count_(count) {}
  PointSet(const Vec3* points, int count) : PointSet(reinterpret_cast<const double*>(points), 3, count) {}

  template <class Measure>
  double greatest(Measure measure) const {
    double result = 0;
    for (int i = 0; i < count(); ++i) result = std::max(result, measure(point(i)));
    return result;
  }

  bool liesOn(const LineData& line, double tolerance) const {
    return greatest([&](const Vec3& p) { return squaredDistanceFrom(line, p); }) <= tolerance * tolerance;
  }

  double deviationFrom(const Fit& fit) const {
    return greatest([&](const Vec3& p) { return std::abs(dot(p - fit.centre, fit.normal)); });
  }

  // Measured from the first point, so that a coordinate which all points share drops out exactly.
  Fit fit(std::optional<double> lineTolerance = {}) const {
    const Vec3 origin = point(0);
    Vec3 mean, area, previous = point(0) - origin;
    for (int i = 1; i < count(); ++i) {
      const Vec3 offset = point(i) - origin;
      mean += offset;
      area += cross(previous, offset);
      previous = offset;
    }
    mean = mean / count();

    // Both solvers read the lower triangle alone, so the upper one is neither summed nor filled in.
    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    for (int i = 0; i < count(); ++i) {
      const Vec3 offset = point(i) - origin - mean;
      for (int column = 0; column < 3; ++column)
        for (int row = column; row < 3; ++row) scatter(row, column) += offset[row] * offset[column];
    }
    EigenSolver axes;
    findPrincipalAxes(scatter, count(), lineTolerance, axes);
    const Vec3 normal = normalized(Vec3::from(axes.eigenvectors().col(0).data()));
    return {origin + mean, Vec3::from(axes.eigenvectors().col(2).data()), dot(normal, area) < 0 ? -normal : normal,
            axes.eigenvalues()};
  }

 private:
  int count() const { return kCount > 0 ? kCount : count_; }
  Vec3 point(int i) const { return Vec3::from(reals_ + std::ptrdiff_t{i} * stride_); }

  const double* reals_;
  int stride_;
  int count_;
};

}  // namespace

int xyzvol(const Vec3* points, const int& count, FloatBox& box, int& error) {
  box = FloatBox::empty();
  for (int i = 0; i < count; ++i) box.add(points[i]);
  return standin::answer(count > 0 ? Status::Ok : MathsStatus::NoBox, error);
}

int xyzvo2(const Vec3* points, const int& count, FloatBox& box, int& error) {
  return xyzvol(points, count, box, error);
}

namespace {

template <int kCount>
int meanPlaneOf(const PointSet<kCount>& set, int count, double tolerance, double& a, double& b, double& c, double& d,
                double& deviation) {
  const Fit fit = set.fit(tolerance);
  if (!fit.holdsNoLine(count, tolerance) && set.liesOn(fit.line(), tolerance)) return 1;

  a = fit.normal.x;
  b = fit.normal.y;
  c = fit.normal.z;
  d = -dot(fit.normal, fit.centre);
  deviation = set.deviationFrom(fit);
  return 0;
}

}  // namespace

// The four corners of a cell are the usual set, whose loops unroll.
int plmoyn(const double* points, const int& stride, const int& count, const double& tolerance, double& a, double& b,
           double& c, double& d, double& deviation) {
  if (count < 3 || standin::edgeAnswers().meanPlaneRefused) return 1;
  if (count == 4) return meanPlaneOf(PointSet<4>{points, stride, count}, count, tolerance, a, b, c, d, deviation);
  return meanPlaneOf(PointSet{points, stride, count}, count, tolerance, a, b, c, d, deviation);
}

int drmoyn(const double* points, const int& stride, const int& count, const double& tolerance, LineData& line) {
  if (count < 2) return 1;
  const PointSet set{points, stride, count};
  const Fit fit = set.fit();
  if (2 * set.greatest([&](const Vec3& p) { return distance(p, fit.centre); }) <= tolerance) return 1;
  line = fit.line();
  return 0;
}

void ecrdrt(const double* points, const int& stride, const int& count, const LineData& line, double& spread) {
  spread = PointSet{points, stride, count}.greatest([&](const Vec3& p) { return squaredDistanceFrom(line, p); });
}

int ynlalh(const int& count, const Vec3* points, int& triangle, int& error) {
  constexpr double kCollinearFraction = 1e-3;
  const PointSet set{points, count};
  triangle = 0;
  if (count < 3 || set.liesOn(set.fit().line(), kCollinearFraction * pointTolerance()))
    return standin::answer(MathsStatus::DegenerateSet, error);

  triangle = std::all_of(points + 3, points + count, [&](const Vec3& p) { return std::count(points, points + 3, p); });
  return standin::answer(triangle ? MathsStatus::DegenerateSet : Status::Ok, error);
}

int yngcoa(const int& count, const Vec3* points, const double& tolerance, Vec3& u, Vec3& v, int& flat, int& error) {
  if (count < 3) return standin::answer(MathsStatus::DegenerateSet, error);
  const PointSet set{points, count};
  const Fit fit = set.fit();
  u = fit.longest;
  v = cross(fit.normal, fit.longest);
  flat = set.deviationFrom(fit) <= tolerance;
  return standin::answer(Status::Ok, error);
}

}  // namespace yelt::platform
