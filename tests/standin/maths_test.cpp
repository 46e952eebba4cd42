/*
 * Checks the host maths routines on planes, lines, point sets, polygons and matrices against
 * answers worked out by hand or built from a known shape. The tests get their planes from planeOf,
 * which turns the equation a x + b y + c z + d = 0 into the record that the other routines take.
 * Answers come back through reference arguments, and a status of 1 marks a degenerate input such
 * as parallel planes, points in line or a singular matrix.
 */
#include "platform/maths.h"

#include <array>

#include "tests/fixture.h"

namespace yelt::platform {
namespace {

using HostMaths = HostTest;

PlaneData planeOf(double a, double b, double c, double d) {
  PlaneData plane;
  eparmp(a, b, c, d, plane);
  return plane;
}

TEST_F(HostMaths, AnEquationSurvivesItsPlane) {
  // Each normal has length 2, so the equation comes back divided by 2: d goes from 6 to 3.
  for (const Vec3& normal : {Vec3{0, 0, 2}, {0, -2, 0}, {2, 0, 0}, {-1.2, 0, 1.6}}) {
    const PlaneData plane = planeOf(normal.x, normal.y, normal.z, 6);
    Vec3 back;
    double d = 0;
    eqcarp(plane, back.x, back.y, back.z, d);
    EXPECT_TRUE(isNear(back, normal / 2));
    EXPECT_NEAR(d, 3, 1e-12);
    EXPECT_TRUE(isNear({length(plane.u()), length(plane.v()), dot(plane.u(), plane.v())}, {1, 1, 0}));
  }
}

TEST_F(HostMaths, LinesAndPlanesMeet) {
  LineData line;
  Vec3 point;
  // x + y = 3 meets x = 1 in the line x = 1, y = 2, which runs along z. Its point nearest to (7,
  // 7, 7) is (1, 2, 7), and x + y + z = 8 crosses it at z = 5.
  ASSERT_EQ(xplpln(planeOf(1, 1, 0, -3), planeOf(1, 0, 0, -1), line, error), 0);
  xptln({7, 7, 7}, line, point);
  EXPECT_TRUE(isNear(point, {1, 2, 7}));
  ASSERT_EQ(xlnpln(line, planeOf(1, 1, 1, -8), point, error), 0);
  EXPECT_TRUE(isNear(point, {1, 2, 5}));
  xptpln({0, 0, 0}, planeOf(1, 1, 1, -6), point);
  EXPECT_TRUE(isNear(point, {2, 2, 2}));
  EXPECT_EQ(xplpln(planeOf(1, 1, 0, -3), planeOf(-2, -2, 0, 1), line, error), 1);
  EXPECT_EQ(error, MathsStatus::Parallel);

  const double segment[] = {0, 0, 4, 0};
  // The segment runs from (0, 0) to (4, 0). From (1, 3) the foot is a quarter of the way along.
  // From (8, 3) it would lie past the end, so the parameter stops at 1 and the squared distance is
  // 16 + 9 = 25.
  for (auto [x, squared, parameter] : {std::array{1.0, 9.0, 0.25}, {8.0, 25.0, 1.0}}) {
    double foundSquared = 0, foundParameter = 0;
    ynoapl(2, std::array{x, 3.0}.data(), segment, foundSquared, foundParameter, error);
    EXPECT_EQ(std::pair(foundSquared, foundParameter), std::pair(squared, parameter));
  }
}

TEST_F(HostMaths, TheMeanPlaneOfASaddleLiesMidway) {
  const double saddle[] = {0, 0, 5.1, 0, 4, 4.9, 4, 4, 5.1, 4, 0, 4.9};
  Vec3 normal;
  double d = 0, deviation = 0;
  // The corners lie 0.1 above and below z = 5, far over the tolerance, yet the status is 0: the
  // tolerance judges whether points are in line, not whether they are flat.
  ASSERT_EQ(plmoyn(saddle, 3, 4, 0.001, normal.x, normal.y, normal.z, d, deviation), 0);
  // The corners run clockwise seen from +z, so the right-hand rule gives -z, and -z + d = 0 gives
  // d = 5.
  EXPECT_TRUE(isNear(normal, {0, 0, -1}));
  EXPECT_TRUE(isNear({d, deviation, 0}, {5, 0.1, 0}));
  const double row[] = {0, 0, 0, 1, 1, 1.0001, 2, 2, 2};
  EXPECT_EQ(plmoyn(row, 3, 3, 0.001, normal.x, normal.y, normal.z, d, deviation), 1);
}

// Four points at 0.5 from the x axis, their best line: above it, below, below and above. They lie in line
// within any tolerance from 0.5 up, and within none below.
TEST_F(HostMaths, APlanarSetIsInLineJustWhenEveryPointLiesWithinTheToleranceOfItsLine) {
  const double points[] = {0, 0, 0.5, 1, 0, -0.5, 2, 0, -0.5, 3, 0, 0.5};
  for (auto [tolerance, inLine] : {std::pair{0.51, true}, {0.49, false}, {0.3, false}, {0.01, false}}) {
    Vec3 normal;
    double d = 0, deviation = 0;
    ASSERT_EQ(plmoyn(points, 3, 4, tolerance, normal.x, normal.y, normal.z, d, deviation), inLine ? 1 : 0) << tolerance;
    if (!inLine) {
      EXPECT_TRUE(isNear({std::abs(normal.y), d, deviation}, {1, 0, 0})) << tolerance;
    }
  }
}

// Three multiples of one direction lie in line within a sixteenth of their size, at any scale: also where the squares
// of their offsets fall below the normal numbers.
TEST_F(HostMaths, ASetInLineIsInLineAtEveryScale) {
  const Vec3 direction{0.4, -0.9, -0.8};
  // At -520 the squares are near 2^-1040, under the smallest normal double, 2^-1022; at -540 they
  // are near 2^-1080 and round to zero.
  for (int exponent : {0, -520, -535, -540}) {
    std::array<Vec3, 3> points;
    const double multiples[] = {0.61, -0.23, 0.97};
    for (int i = 0; i < 3; ++i)
      for (int axis = 0; axis < 3; ++axis) points[i][axis] = std::ldexp(multiples[i] * direction[axis], exponent);
    Vec3 normal;
    double d = 0, deviation = 0;
    EXPECT_EQ(plmoyn(&points[0].x, 3, 3, std::ldexp(1, exponent - 4), normal.x, normal.y, normal.z, d, deviation), 1)
        << exponent;
  }
}

// Rectangles in the plane through `corner` of normal (2, -1, 2) / 3, anticlockwise about it: well spread, square (no
// longest axis), far from the origin, nearly collinear and nearly coincident. The normal of a thin set is
// ill-conditioned, and a solver that lost accuracy with the square of its conditioning would miss it by far more than
// the bound.
TEST_F(HostMaths, TheMeanPlaneKeepsItsAccuracyOnThinTinyAndDistantSets) {
  const Vec3 normal = Vec3{2, -1, 2} / 3, along = normalized({1, 2, 0}), across = cross(normal, along);
  struct Case {
    Vec3 corner;
    double length, width, tolerance;
  };
  for (const auto& [corner, length, width, tolerance] : {Case{{0, 0, 0}, 10, 6, 1e-3},
                                                         {{0, 0, 0}, 4, 4, 1e-3},
                                                         {{1e5, -2e5, 3e5}, 10, 6, 1e-3},
                                                         {{3, 1, -2}, 10, 0.01, 1e-3},
                                                         {{-7, 5, 4}, 10, 0.003, 1e-3},
                                                         {{3, 1, -2}, 1e-5, 6e-6, 1e-9}}) {
    std::array<Vec3, 5> points;
    // Fractions of length and width. Even the rectangle 0.003 wide leaves a corner at least 0.0015
    // from any line, over its tolerance of 0.001, so it still has a plane.
    const double ats[][2] = {{0, 0}, {0.4, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 5; ++i) points[i] = corner + ats[i][0] * length * along + ats[i][1] * width * across;
    Vec3 found;
    double d = 0, deviation = 0;
    ASSERT_EQ(plmoyn(&points[0].x, 3, 5, tolerance, found.x, found.y, found.z, d, deviation), 0) << corner;
    EXPECT_TRUE(isNear(found, normal, 1e-9)) << corner << ' ' << width;
    EXPECT_LT(deviation, 1e-9 * length) << corner << ' ' << width;
  }
}

TEST_F(HostMaths, ARayThroughCornersIsCountedRightly) {
  // The corner (2, 0) is a notch, so (3, 0) is outside (1) and not inside (-1). The point (2.005,
  // 0) is 0.005 from the notch, within the tolerance of 0.01, and counts as on the border (0).
  const Vec2 arrow[] = {{0, 0}, {4, -2}, {2, 0}, {4, 2}};
  for (auto [x, y, expected] : {std::tuple{-1.0, 0.0, 1},
                                {1.0, 0.0, -1},
                                {3.0, 0.0, 1},
                                {2.005, 0.0, 0},
                                {0.0, 2.0, 1},
                                {2.5, -1.0, -1},
                                {3.0, 1.0, 0}})
    EXPECT_EQ(kpolpt({x, y}, arrow, 4, 0.01), expected) << x << ' ' << y;
}

TEST_F(HostMaths, ThePseudoAngleGrowsRoundTheTurn) {
  double previous = -1, angle = 0;
  int failed = 0;
  for (int step = 0; step <= 48; ++step) {
    // The 3 and 1 pick z and x, so the 9 in y has no effect. Step 48 lands just short of a whole
    // turn, as kPi is slightly below pi, so the angle must not drop back to 0.
    ftheta({}, {std::sin(step * kPi / 24), 9, std::cos(step * kPi / 24)}, 3, 1, 0.001, angle, failed);
    EXPECT_TRUE(!failed && angle > previous && angle < 4) << step;
    previous = angle;
  }
  EXPECT_EQ(ftheta({}, {0, 9, 0}, 3, 1, 0.001, angle, failed), 1);
}

TEST_F(HostMaths, PlacementsComposeAndInvert) {
  const Placement turn{{0, 2, 0}, {-2, 0, 0}, {0, 0, 2}, {1, 2, 3}}, shift{.translation = {5, 0, 0}};
  Placement both, inverse;
  Vec3 point;
  // The second placement acts first: (1, 1, 1) shifts to (6, 1, 1), which `turn` takes to (-1, 14,
  // 5). The other order would give (4, 4, 5).
  fmat4(turn, shift, both);
  fmat6(both, {1, 1, 1}, point);
  EXPECT_EQ(point, (Vec3{-1, 14, 5}));
  ASSERT_EQ(inmat3(both, inverse, error), 0);
  EXPECT_EQ(inverse.mapPoint(point), (Vec3{1, 1, 1}));
  EXPECT_EQ(inmat3({.zAxis = {1, 1, 0}, .translation = {}}, inverse, error), 1);

  PlaneData plane = planeOf(1, 0, 0, -1);
  trpl(turn, plane, plane, error);
  EXPECT_TRUE(isNear(plane.normal(), {0, 1, 0}));
  EXPECT_EQ(plane.origin().y, 4);
}

TEST_F(HostMaths, MatricesAreStoredByColumns) {
  // By columns, the rows are (1, 2) and (3, 4), which take (5, 6) to (17, 39); read by rows it
  // would give (23, 34). The product overwrites its own operand.
  const double matrix[] = {1, 3, 2, 4};
  std::array vector{5.0, 6.0};
  ynmpmm(2, 2, 1, matrix, vector.data(), vector.data(), error);
  EXPECT_EQ(vector, (std::array{17.0, 39.0}));

  double inverse[4];
  ASSERT_EQ(ynmimr(2, matrix, inverse, error), 0);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(inverse[i], (std::array{-2.0, 1.5, 1.0, -0.5}[i]), 1e-12);
  EXPECT_EQ(ynmimr(2, std::array{1.0, 2.0, 2.0, 4.0}.data(), inverse, error), 1);
}

}  // namespace
}  // namespace yelt::platform
