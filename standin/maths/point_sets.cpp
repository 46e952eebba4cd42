#include <algorithm>
#include <cmath>

#include <Eigen/Eigenvalues>

#include "platform/maths.h"
#include "standin/answers.h"
#include "standin/control.h"
#include "support/shared_blocks.h"

namespace yelt::platform {
namespace {

/// The centre and principal axes of a set of points.
struct Fit {
  Vec3 centre;
  Vec3 longest;
  Vec3 normal;

  LineData line() const { return {longest, centre}; }
};

double squaredDistanceFrom(const LineData& line, const Vec3& point) {
  return squaredLength(cross(point - line.point, line.direction));
}

class PointSet {
 public:
  PointSet(const double* reals, int stride, int count) : reals_(reals), stride_(stride), count_(count) {}
  PointSet(const Vec3* points, int count) : PointSet(reinterpret_cast<const double*>(points), 3, count) {}

  template <class Measure>
  double greatest(Measure measure) const {
    double result = 0;
    for (int i = 0; i < count_; ++i) result = std::max(result, measure(point(i)));
    return result;
  }

  bool liesOn(const LineData& line, double tolerance) const {
    return greatest([&](const Vec3& p) { return squaredDistanceFrom(line, p); }) <= tolerance * tolerance;
  }

  double deviationFrom(const Fit& fit) const {
    return greatest([&](const Vec3& p) { return std::abs(dot(p - fit.centre, fit.normal)); });
  }

  // Measured from the first point, so that a coordinate which all points share drops out exactly.
  Fit fit() const {
    const Vec3 origin = point(0);
    Vec3 mean, area;
    for (int i = 1; i < count_; ++i) {
      mean += point(i) - origin;
      area += cross(point(i - 1) - origin, point(i) - origin);
    }
    mean = mean / count_;

    // The solver reads the lower triangle alone, so the upper one is neither summed nor filled in.
    Eigen::Matrix3d scatter = Eigen::Matrix3d::Zero();
    for (int i = 0; i < count_; ++i) {
      const Vec3 offset = point(i) - origin - mean;
      for (int column = 0; column < 3; ++column)
        for (int row = column; row < 3; ++row) scatter(row, column) += offset[row] * offset[column];
    }
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver{scatter};
    const Vec3 normal = normalized(Vec3::from(solver.eigenvectors().col(0).data()));
    return {origin + mean, Vec3::from(solver.eigenvectors().col(2).data()), dot(normal, area) < 0 ? -normal : normal};
  }

 private:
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

int plmoyn(const double* points, const int& stride, const int& count, const double& tolerance, double& a, double& b,
           double& c, double& d, double& deviation) {
  if (count < 3 || standin::edgeAnswers().meanPlaneRefused) return 1;
  const PointSet set{points, stride, count};
  const Fit fit = set.fit();
  if (set.liesOn(fit.line(), tolerance)) return 1;

  a = fit.normal.x;
  b = fit.normal.y;
  c = fit.normal.z;
  d = -dot(fit.normal, fit.centre);
  deviation = set.deviationFrom(fit);
  return 0;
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
