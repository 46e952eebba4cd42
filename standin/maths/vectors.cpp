#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/maths.h"
#include "standin/answers.h"

namespace yelt::platform {
namespace {

double dotProduct(const double* a, const double* b, int dimension) {
  // A negative dimension counts as 0 and gives an empty sum; the end pointer would otherwise lie
  // before the start.
  return std::inner_product(a, a + std::max(dimension, 0), b, 0.0);
}

}  // namespace

double prosca(const Vec3& a, const Vec3& b) { return dot(a, b); }

double promix(const Vec3& a, const Vec3& b, const Vec3& c) { return dot(a, cross(b, c)); }

double vor(const double* vector, const int& dimension) { return dotProduct(vector, vector, dimension); }

// Returns the squared length from before the division. A zero vector is left as it is, and the
// result of 0 tells the caller so.
double devor(double* vector, const int& dimension) {
  const double squared = vor(vector, dimension);
  if (squared > 0) {
    const double norm = std::sqrt(squared);
    for (int i = 0; i < dimension; ++i) vector[i] /= norm;
  }
  return squared;
}

int ynvuvv(const int& dimension, const double* vector, double* unit, int& error) {
  for (int i = 0; i < dimension; ++i) unit[i] = vector[i];
  return standin::answer(devor(unit, dimension) > 0 ? Status::Ok : MathsStatus::ZeroVector, error);
}

int ynvovv(const int& dimension, const double* a, const double* b, int& parallel, int& error) {
  constexpr double kSquaredSineLimit = 1e-12;
  const double squaredLengths = vor(a, dimension) * vor(b, dimension);
  const double along = dotProduct(a, b, dimension);
  // The difference equals the product of squared lengths times the squared sine, so sines up to
  // about 1e-6 pass. Squaring along makes opposite directions parallel too.
  parallel = squaredLengths > 0 && squaredLengths - along * along <= kSquaredSineLimit * squaredLengths;
  return standin::answer(squaredLengths > 0 ? Status::Ok : MathsStatus::ZeroVector, error);
}

int ynjovh(const Vec3& axis, const Vec3& vector, Vec3& across, int& error) {
  const Vec3 unit = normalized(axis);
  // The double cross product strips the part along the axis: unit (0, 0, 1) and vector (3, 0, 5)
  // give (3, 0, 0), then (1, 0, 0).
  across = normalized(cross(cross(unit, vector), unit));
  return standin::answer(across == Vec3{} ? MathsStatus::ZeroVector : Status::Ok, error);
}

// The distance travelled round the diamond |u| + |v| = 1, one for each quadrant.
int ftheta(const Vec3& from, const Vec3& to, const int& axisU, const int& axisV, const double& tolerance, double& angle,
           int& failed) {
  const double u = to[axisU - 1] - from[axisU - 1];
  const double v = to[axisV - 1] - from[axisV - 1];
  // Written as a negation so that two NaN differences fail as well.
  failed = !(std::abs(u) > tolerance || std::abs(v) > tolerance);
  angle = 0;
  if (failed) return 1;

  const double rise = v / (std::abs(u) + std::abs(v));
  // Directions (1, 1), (-1, 0) and (0, -1) give 0.5, 2 and 3. Just below the positive u axis 4 +
  // rise can round to 4, so the cap keeps the result under 4.
  angle = u < 0 ? 2 - rise : v < 0 ? std::min(4 + rise, std::nextafter(4.0, 0.0)) : rise;
  return 0;
}

int ynoapl(const int& dimension, const double* point, const double* ends, double& squaredDistance, double& parameter,
           int& error) {
  if (dimension < 1) return standin::answer(Status::BadArgument, error);
  const double* start = ends;
  const double* end = ends + dimension;

  double along = 0, squaredSpan = 0;
  for (int i = 0; i < dimension; ++i) {
    along += (point[i] - start[i]) * (end[i] - start[i]);
    squaredSpan += (end[i] - start[i]) * (end[i] - start[i]);
  }
  // Clamped to the segment; ends that coincide give 0, so the distance is taken to the start.
  parameter = squaredSpan > 0 ? std::clamp(along / squaredSpan, 0.0, 1.0) : 0;

  squaredDistance = 0;
  for (int i = 0; i < dimension; ++i) {
    const double gap = point[i] - start[i] - parameter * (end[i] - start[i]);
    squaredDistance += gap * gap;
  }
  return standin::answer(Status::Ok, error);
}

}  // namespace yelt::platform
