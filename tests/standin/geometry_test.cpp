// Points, derivatives and measures of the stand-in, against closed forms.
#include <cmath>

#include "platform/entities.h"
#include "platform/evaluation.h"
#include "samples/builder.h"
#include "standin/geometry/surface.h"
#include "support/elements.h"
#include "support/shared_blocks.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using namespace platform;

const double* dataOf(Element element) { return blockOf(element, Block::Header).record<double>(); }

Element linkOf(Element face, int rank) {
  Element link = 0;
  lecpa2(face, rank, link);
  return link;
}

using StandInGeometry = HostTest;

TEST_F(StandInGeometry, FindsEachPatchAndGivesItsPointsDerivativesAndIsoCurves) {
  const Element surface = samples::freeFormSurface(3, 2);
  int columns = 0, rows = 0, units = 0, unit = 0;
  std::int64_t address = 0;
  EXPECT_EQ(adrpln(surface, units, address), 0);
  // The answers differ in sense: adrpln gives 0 for a surface that is no plane and adrsur gives 1
  // for this one, whereas adrcar below gives 0 when it finds the patch.
  ASSERT_EQ(adrsur(surface, columns, rows, units, address), 1);
  ASSERT_EQ(std::pair(columns, rows), std::pair(3, 2));
  const double* block = atDataAddress<double>(address);
  EXPECT_EQ(adrcar(block, 4, 1, unit), 1);

  for (int column : oneTo(columns))
    for (int row : oneTo(rows)) {
      ASSERT_EQ(adrcar(block, column, row, unit), 0);
      const double uv[] = {0.3, 0.8};
      // Each patch covers 20 by 20 with its own u and v from 0 to 1: column 2 at u = 0.3 gives x =
      // 26. Since s and t run from -1 to 1 over the whole surface, ds/du is 20 / 30 and dt/dv is
      // 1, so only ds appears below.
      const double x = 20 * (column - 1 + uv[0]), y = 20 * (row - 1 + uv[1]);
      const Vec3 expected{x, y, samples::freeFormHeight(x, y)};
      const double s = x / 30 - 1, t = y / 20 - 1, ds = 2.0 / 3;

      Vec3 jet[6], point;
      // The jet holds the point, then the derivatives by u, v, uu, uv and vv, here of the height
      // 12 (s³ - s)(1 - t² / 2).
      colt(block + unit - 1, uv[0], uv[1], 2, &jet[0].x);
      EXPECT_TRUE(isNear(jet[0], expected));
      EXPECT_TRUE(isNear(jet[1], {20, 0, 12 * (3 * s * s - 1) * ds * (1 - t * t / 2)}));
      EXPECT_TRUE(isNear(jet[2], {0, 20, -12 * (s * s * s - s) * t}));
      EXPECT_TRUE(isNear(jet[3], {0, 0, 72 * s * ds * ds * (1 - t * t / 2)}));
      EXPECT_TRUE(isNear(jet[4], {0, 0, -12 * (3 * s * s - 1) * ds * t}));
      EXPECT_TRUE(isNear(jet[5], {0, 0, -12 * (s * s * s - s)}));
      ASSERT_EQ(ypreva(surface, column, row, uv, Evaluation::Point, &point.x, error), 0);
      EXPECT_TRUE(isNear(point, expected));

      for (int selector : {1, 2}) {
        double xs[4] = {}, ys[4] = {}, zs[4] = {};
        // Selector 1 lets u run at a fixed v and selector 2 the reverse, so uv[2 - selector] is
        // the parameter held and uv[selector - 1] the one that runs.
        soeur(block + unit - 1, selector, uv[2 - selector], xs, ys, zs);
        // The record gives the very coefficients of the patch read back as a shape.
        const standin::PatchShape shape = standin::Patch{block + unit - 1}.shape();
        const standin::Polynomial curve = selector == 1 ? shape.alongU(uv[1]) : shape.alongV(uv[0]);
        ASSERT_LE(curve.size(), std::size(xs));
        for (std::size_t k = 0; k < curve.size(); ++k) EXPECT_EQ(curve[k], (Vec3{xs[k], ys[k], zs[k]}));
        point = {};
        // Horner's rule over all four places; those that soeur leaves alone are still zero and add
        // nothing.
        for (int k = 3; k >= 0; --k) point = uv[selector - 1] * point + Vec3{xs[k], ys[k], zs[k]};
        EXPECT_TRUE(isNear(point, expected));
      }
    }
}

// With binomial coefficients, signed or not, a patch is a product of powers of (1 + u), (1 - u), (1 + v) and (1 - v),
// which Horner's rule reaches exactly at these parameters: every order along u up to one past the greatest that a
// record may have, and an odd and even number of rows, with each coordinate read from its own rows.
TEST_F(StandInGeometry, GivesPatchPointsAtEveryOrderExactly) {
  // Builds C(order - 1, power) step by step. Multiplying before dividing keeps each step a whole
  // binomial: for order 5 and power 2 the values are 1, 4, 6.
  const auto binomials = [](int order, int power, bool alternating) {
    double value = 1;
    for (int k = 0; k < power; ++k) value = value * (order - 1 - k) / (k + 1);
    return alternating && power % 2 ? -value : value;
  };
  // By repeated products, each exact at these parameters.
  const auto power = [](double base, int exponent) {
    double value = 1;
    for (int k = 0; k < exponent; ++k) value *= base;
    return value;
  };
  const double u = 0.5, v = 0.25;
  for (int orderU = 1; orderU <= PatchHead::kMaxOrder + 1; ++orderU)
    for (int orderV : {1, 2, 5, 6}) {
      standin::PatchShape patch{orderU, orderV, {}};
      // Coefficients go in with the power of u running fastest. The signs differ by coordinate, so
      // mixed-up rows show: two by two gives 1.5 * 1.25 = 1.875, 1.5 * 0.75 = 1.125 and 0.5 * 1.25
      // = 0.625.
      for (int j = 0; j < orderV; ++j)
        for (int i = 0; i < orderU; ++i)
          patch.coefficients.push_back({binomials(orderU, i, false) * binomials(orderV, j, false),
                                        binomials(orderU, i, false) * binomials(orderV, j, true),
                                        binomials(orderU, i, true) * binomials(orderV, j, false)});
      const double* block = dataOf(standin::createSurface({1, 1, {patch}, standin::SurfaceKind::General, {}}));
      int unit = 0;
      ASSERT_EQ(adrcar(block, 1, 1, unit), 0);
      Vec3 point;
      EXPECT_EQ(coltpt(block + unit - 1, u, v, &point.x), 0);
      const Vec3 expected{power(1 + u, orderU - 1) * power(1 + v, orderV - 1),
                          power(1 + u, orderU - 1) * power(1 - v, orderV - 1),
                          power(1 - u, orderU - 1) * power(1 + v, orderV - 1)};
      EXPECT_EQ(point, expected) << orderU << " x " << orderV;
    }
}

TEST_F(StandInGeometry, NormalsAndCurvaturesHoldUpToThePoles) {
  const samples::Placement at = samples::tilted();
  const double* sphere = dataOf(standin::surfaceOf(samples::sphere(10, {at}).faces[0]));
  // Row 1 at v = 0 and row 2 at v = 1 are the poles, where the derivative along u vanishes and a
  // plain cross product of first derivatives gives no normal.
  for (const auto& [row, v] : {std::pair{1, 0.0}, {1, 0.4}, {2, 1.0}}) {
    const double uv[] = {0.3, v}, direction[] = {1, 2};
    Vec3 point, normal;
    ASSERT_EQ(EvalOnBipar(BiparSurface, CalculPoint, sphere, 2, row, uv, &point.x, error), 0);
    ASSERT_EQ(poupac(sphere, 2, row, uv, &normal.x, error), 0);
    EXPECT_TRUE(isNear(normal, (point - at.origin) / 10, 1e-7));
    Curvatures curvatures{};
    ASSERT_EQ(ComputeCurvatures(sphere, 2, row, uv, direction, curvatures, error), 0);
    // With radius 10 and the normal outwards, every direction curves by -1 / 10, and the product
    // of the two principal curvatures is 1 / 100.
    EXPECT_NEAR(curvatures.alongDirection, -0.1, 1e-5);
    EXPECT_NEAR(curvatures.gaussian, 0.01, 1e-6);
  }

  const double apex[] = {0, 1};
  Vec3 normal;
  const double* cone = dataOf(standin::surfaceOf(samples::cone(3, 0, 4).faces[1]));
  ASSERT_EQ(EvalNormalOnBipar(BiparSurface, cone, 1, 1, apex, &normal.x, error), 0);
  // The side goes 3 across for 4 up, so its normal is (4, 0, 3) / 5. The apex has a different one
  // for each u, and u = 0 picks the one in the xz plane.
  EXPECT_TRUE(isNear(normal, {0.8, 0, 0.6}));
  EXPECT_EQ(EvalNormalOnBipar(BiparSurface, cone, 3, 1, apex, &normal.x, error), 27);
}

TEST_F(StandInGeometry, EvaluatesALinkThroughItsSurface) {
  const Element half = samples::cylinder(10, 20).faces[2];
  const Element rim = linkOf(half, 3);  // the semicircle from +x to -x
  const double *curve = dataOf(rim), *surface = dataOf(standin::surfaceOf(half));
  const ArcRange whole{1, 2, 0, 0, 1};

  int arc = 0, column = 0, row = 0;
  double t = 0;
  // Two quarter arcs share the range, so 0.75 falls in the middle of the second, at 135 degrees.
  ASSERT_EQ(propanC(whole, 0.75, arc, t), 0);
  const Vec3 radial = Vec3{-1, 1, 0} / std::sqrt(2.0);
  // Derivatives are by the parameter of one arc, which turns by π / 2: the first has length 10 * π
  // / 2 = 5π, the second 10 * (π / 2)² = 2.5π² towards the axis. With CalculEnd the answer is the
  // end at -x, although t is in mid-arc.
  const std::pair<CalculType, Vec3> answers[] = {{CalculPoint, 10 * radial + Vec3{0, 0, 20}},
                                                 {CalculTangent, 5 * kPi * cross({0, 0, 1}, radial)},
                                                 {CalculSecondDerivative, -2.5 * kPi * kPi * radial},
                                                 {CalculType(CalculEnd | CalculPoint), {-10, 0, 20}}};
  Vec3 value;
  ASSERT_EQ(EvalNormalOnEdge(curve, arc, t, surface, BiparSurface, &value.x, error), 0);
  EXPECT_TRUE(isNear(value, radial, 1e-7));
  for (const auto& [what, expected] : answers) {
    ASSERT_EQ(EvalOnMonopar(MonoparOnSurface, what, curve, arc, t, &value.x, error, BiparSurface, surface), 0);
    EXPECT_TRUE(isNear(value, expected, 1e-6));
    ASSERT_EQ(EvalPtOnCurve(standin::curveOf(rim), 0.75, what, &value.x), 0);
    EXPECT_TRUE(isNear(value, expected, 1e-6));
  }
  EXPECT_NEAR(standin::Curve::of(rim)->length(), 10 * kPi, 1e-8);
  EXPECT_EQ(itoclo(0.1, MonoparOnSurface, curve, surface, BiparSurface, whole), 0);
  EXPECT_EQ(itoclo(20.1, MonoparOnSurface, curve, surface, BiparSurface, whole), 1);

  // The generator at the far side of the last patch.
  double spreads[2], positions[2];
  ASSERT_EQ(tetaC(dataOf(linkOf(half, 2)), {1, 1, 0, 0, 1}, spreads, positions, column, row), 0);
  // No spread in u and a full one in v: the line keeps to u = 1 in column 2.
  EXPECT_EQ(std::tuple(spreads[0], spreads[1], column, positions[0]), std::tuple(0.0, 1.0, 2, 1.0));
}

TEST_F(StandInGeometry, BoundsTiltedAndTrimmedFacesTightly) {
  const samples::Placement at = samples::tilted();
  FloatBox ball{}, ring{};
  ASSERT_EQ(volvol(samples::sphere(10, {at}).holder, ball, error), 0);
  ASSERT_EQ(volvol(samples::torus(20, 5, {at}).pieces[0], ring, error), 0);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(ball.low(axis), at.origin[axis] - 10, 1e-5);
    // A circle of radius 20 about a unit axis reaches 20 √(1 - c²) along a coordinate axis, where
    // c is the unit axis's component there; the tube adds 5 in every direction.
    EXPECT_NEAR(ring.high(axis), at.origin[axis] + 5 + 20 * std::sqrt(1 - at.z[axis] * at.z[axis]), 1e-5);
  }

  // The window stops at x = 10, short of the hill's top in the same patch.
  const Element surface = samples::freeFormSurface(3, 2);
  // Window parameters count patches from 1: u from 1 to 1.5 is x from 0 to 10, and v from 1.25 to
  // 3 is y from 5 to 40. The hill's top is near x = 12.7, so the box must take its height from the
  // cut edge.
  const Element face = standin::FaceMaker{}.windowFace(surface, {{1, 1.25}, {1.5, 3}});
  FloatBox box{};
  ASSERT_EQ(ytvifa(face, box, error), 0);
  EXPECT_TRUE(isNear(box.highCorner(), {10, 40, samples::freeFormHeight(10, 20)}, 1e-6));
  ASSERT_EQ(ytvosu(surface, box, error), 0);
  EXPECT_TRUE(isNear(box.lowCorner(), {0, 0, -8 / std::sqrt(3.0)}, 1e-6));
  std::vector<float> window(4);
  ASSERT_EQ(volfa1(face, window.data(), error), 0);
  // Both ends of u come first here, then those of v, whereas the maker takes two corners.
  EXPECT_EQ(window, (std::vector<float>{1, 1.5, 1.25, 3}));
  EXPECT_EQ(ytvifa(surface, box, error), 1);
}

TEST_F(StandInGeometry, FindsAPointOfAFaceWhoseMiddleIsAHole) {
  const Element top = samples::drilledPlate(1).faces[5];
  int column = 0, row = 0;
  double uv[2];
  Vec3 point;
  ASSERT_EQ(ppufac(column, row, uv[0], uv[1], top, error), 0);
  ASSERT_EQ(ypreva(standin::surfaceOf(top), column, row, uv, Evaluation::Point, &point.x, error), 0);
  EXPECT_GT(distance(point, {10, 10, 10}), 6);
  EXPECT_TRUE(point.x > 1 && point.x < 19 && point.y > 1 && point.y < 19 && point.z == 10) << point;
}

TEST_F(StandInGeometry, IntegratesMomentsOfInertiaFarFromTheOrigin) {
  const samples::Placement at = samples::Placement::turned({1, 2, 3}, 0.7, {1e5, -2e5, 3e5});
  const samples::Sample cylinder = samples::cylinder(10, 30, {at});
  // ansvo is given the address of leading and its results are read from mass, so the two must stay
  // together in this order.
  struct {
    double leading;
    MassData mass;
  } data{};
  ASSERT_EQ(ansvo(cylinder.pieces[0], 1, 7.8, &data.leading, error), 0);
  EXPECT_EQ(data.mass.density, 7.8);
  EXPECT_TRUE(isNear(data.mass.centre, at.point({0, 0, 15}), 1e-7));
  // Per volume, the second moments are r² / 4 across the axis and h² / 12 along it.
  const Vec3 a = at.z;
  // With r = 10 and h = 30 these are 25 across and 75 along, hence 25 plus 50 times the squared
  // axis component. The three add up to 125, and the moment about an axis is that sum less its own
  // square: an upright cylinder has 100 about x and 50 about z. The density does not enter, as the
  // division is by volume alone.
  const Vec3 squares = Vec3{25, 25, 25} + 50 * Vec3{a.x * a.x, a.y * a.y, a.z * a.z};
  EXPECT_TRUE(isNear(data.mass.moments / cylinder.volume, Vec3{125, 125, 125} - squares, 1e-6));
  EXPECT_TRUE(isNear(data.mass.products / cylinder.volume, 50 * Vec3{a.y * a.z, a.x * a.z, a.x * a.y}, 1e-6));

  ASSERT_EQ(ansfac(cylinder.faces[2], 1, 1, &data.leading, error), 0);
  EXPECT_NEAR(data.mass.measure, 300 * kPi, 1e-6);
  // The wall of half a cylinder has its centroid 2r / π from the axis.
  EXPECT_TRUE(isNear(data.mass.centre, at.point({0, 20 / kPi, 15}), 1e-7));
}

}  // namespace
}  // namespace yelt
