#include <algorithm>
#include <cmath>

#include <Eigen/LU>

#include "platform/maths.h"
#include "standin/answers.h"

namespace yelt::platform {
namespace {

constexpr int kMaxOrder = 4;
using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor, kMaxOrder, kMaxOrder>;

bool isOrder(int order) { return order >= 1 && order <= kMaxOrder; }

}  // namespace

int fmat1(const Placement& placement, int& error) {
  constexpr double kFlatness = 1e-12;
  const double fullVolume = length(placement.xAxis) * length(placement.yAxis) * length(placement.zAxis);
  const bool sound =
      std::abs(placement.determinant()) > kFlatness * fullVolume && std::isfinite(length(placement.translation));
  return standin::answer(sound ? Status::Ok : MathsStatus::Singular, error);
}

void fmat4(const Placement& outer, const Placement& inner, Placement& product) {
  product = {outer.mapVector(inner.xAxis), outer.mapVector(inner.yAxis), outer.mapVector(inner.zAxis),
             outer.mapPoint(inner.translation)};
}

void fmat6(const Placement& placement, const Vec3& point, Vec3& image) { image = placement.mapPoint(point); }

// By cofactors, which is exact for the identity and for turns by right angles.
int inmat3(const Placement& placement, Placement& inverse, int& error) {
  if (fmat1(placement, error) != 0) return 1;
  const auto [x, y, z, shift] = placement;
  const double determinant = placement.determinant();
  const Vec3 rows[] = {cross(y, z) / determinant, cross(z, x) / determinant, cross(x, y) / determinant};
  const auto column = [&](int axis) { return Vec3{rows[0][axis], rows[1][axis], rows[2][axis]}; };
  inverse = {column(0), column(1), column(2), {}};
  inverse.translation -= inverse.mapVector(shift);
  return 0;
}

int trpl(const Placement& placement, const PlaneData& plane, PlaneData& image, int& error) {
  const Vec3 u = normalized(placement.mapVector(plane.u()));
  const Vec3 normal = normalized(cross(u, placement.mapVector(plane.v())));
  if (normal == Vec3{}) return standin::answer(MathsStatus::Singular, error);
  image = PlaneData::of(placement.mapPoint(plane.origin()), u, cross(normal, u));
  return standin::answer(Status::Ok, error);
}

int ynmpmm(const int& rows, const int& inner, const int& columns, const double* left, const double* right,
           double* product, int& error) {
  if (!isOrder(rows) || !isOrder(inner) || !isOrder(columns)) return standin::answer(Status::BadArgument, error);
  double result[kMaxOrder * kMaxOrder] = {};
  for (int column = 0; column < columns; ++column)
    for (int k = 0; k < inner; ++k)
      for (int row = 0; row < rows; ++row)
        result[column * rows + row] += left[k * rows + row] * right[column * inner + k];
  std::copy_n(result, rows * columns, product);
  return standin::answer(Status::Ok, error);
}

int ynmimr(const int& order, const double* matrix, double* inverse, int& error) {
  if (!isOrder(order)) return standin::answer(Status::BadArgument, error);
  const Eigen::Map<const Matrix> given{matrix, order, order};
  const Eigen::FullPivLU<Matrix> factors{given};
  if (!given.allFinite() || !factors.isInvertible()) return standin::answer(MathsStatus::Singular, error);
  const Matrix result = factors.inverse();
  std::copy_n(result.data(), order * order, inverse);
  return standin::answer(Status::Ok, error);
}

}  // namespace yelt::platform
