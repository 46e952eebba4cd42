/*
 * Chooses coordinate planes in which to view a polygon, and finds the side of a plane on which a
 * box lies. projectionAlong builds each view; phaxis keeps the best, phaxi3 sorts all three, and
 * ProjectionChoice stores the result of one or the other for iteration. For boxes, the pattern
 * number that tespos derives from the plane's normal lets coupln test two corners instead of
 * eight.
 */
#include "faceted/projection.h"

#include <algorithm>
#include <array>

#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

using Signs = std::array<int, 3>;

/// The sign patterns, from 1.
constexpr std::array<Signs, 13> kPatterns{{{0, 0, 1},
                                           {0, 1, 0},
                                           {0, 1, 1},
                                           {0, 1, -1},
                                           {1, 0, 0},
                                           {1, 0, 1},
                                           {1, 0, -1},
                                           {1, 1, 0},
                                           {1, -1, 0},
                                           {1, 1, 1},
                                           {1, 1, -1},
                                           {1, -1, 1},
                                           {1, -1, -1}}};

int signOf(double value, double zero = 0) { return (value > zero) - (value < -zero); }

AxisProjection projectionAlong(int axis, const Vec3& normal) {
  // Axis 1 gives (2, 3, 1), axis 2 (3, 1, 2) and axis 3 (1, 2, 3). The cyclic order keeps the
  // winding when the normal's component is positive, so the sign alone tells of a reversal.
  return {axis % 3 + 1, (axis + 1) % 3 + 1, axis, normal[axis - 1] < 0 ? -1 : 1};
}

}  // namespace

int phaxis(const Vec3& normal, int& u, int& v, int& dropped, int& sign, int& error) {
  const Report report = Report::icod("PHAXIS", error);
  AxisProjection best;
  double largest = 0;
  for (int axis = 1; axis <= 3; ++axis) {
    // A zero normal never gets past this test, which leaves dropped at 0, the sign of failure
    // below.
    if (!(std::abs(normal[axis - 1]) > largest)) continue;
    largest = std::abs(normal[axis - 1]);
    best = projectionAlong(axis, normal);
  }
  u = best.u;
  v = best.v;
  dropped = best.dropped;
  sign = best.sign;
  return dropped != 0 ? report.ok() : report.fail(1, Status::OutOfOrder);
}

// Of two equal components the later axis comes first.
void phaxi3(const Vec3& normal, AxisProjection* projections) {
  for (int rank = 0; rank < 3; ++rank) {
    projections[rank] = projectionAlong(3 - rank, normal);
    // Insertion sort: for (0.6, 0, 0.8), axis 3 goes in first, axis 2 stays behind it, and axis 1
    // moves between them.
    for (int i = rank; i > 0 && projections[i].shrinkage(normal) > projections[i - 1].shrinkage(normal); --i)
      std::swap(projections[i], projections[i - 1]);
  }
}

ProjectionChoice::ProjectionChoice(const Vec3& normal, bool all, int& error) : count_(all ? 3 : 1) {
  error = Status::Ok;
  if (all)
    phaxi3(normal, views_);
  else
    phaxis(normal, views_->u, views_->v, views_->dropped, views_->sign, error);
}

void tespos(const Vec3& vector, int& pattern) {
  constexpr double kZero = 3e-8;
  Signs signs{};
  int leading = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const int sign = signOf(vector[axis], kZero);
    if (leading == 0) leading = sign;
    // Multiplying by the leading sign gives opposite vectors one pattern: (0, -2, 3) becomes (0,
    // 1, -1), which is 4.
    signs[axis] = sign * leading;
  }
  pattern =
      leading == 0 ? 1 : 1 + static_cast<int>(std::find(kPatterns.begin(), kPatterns.end(), signs) - kPatterns.begin());
}

// The plane's function is extreme at the two opposite corners that the pattern picks.
void coupln(const FloatBox& box, const int& pattern, const double* plane, int& side) {
  const Signs& signs = kPatterns[pattern >= 1 && pattern <= std::ssize(kPatterns) ? pattern - 1 : 0];
  const auto signAtCorner = [&](int towards) {
    double sum = 0;
    // Axes with sign 0 are left out of the sum, so either end of the box would do for them.
    for (int axis = 0; axis < 3; ++axis)
      if (signs[axis] != 0) sum += plane[axis] * (signs[axis] == towards ? box.high(axis) : box.low(axis));
    return signOf(sum + plane[3]);
  };
  const int first = signAtCorner(-1);
  const int second = signAtCorner(1);
  // Two equal signs add up to 2 or -2, a zero beside a sign to 1 or -1, and opposite signs to 0.
  // Which corner is the higher does not matter, as the sum is symmetric.
  side = first == 0 && second == 0 ? BoxSide::InPlane : first + second;
}

}  // namespace yelt
