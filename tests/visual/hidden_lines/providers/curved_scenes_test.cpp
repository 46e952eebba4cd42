// Scenes of exact solids, against closed forms, measured lengths and rays.
#include <random>

#include "tests/visual/hidden_lines/providers/distance_oracle.h"
#include "tests/visual/hidden_lines/providers/model_scenes.h"

namespace yelt {
namespace {

using namespace samples;

class HlrSolids : public HlrModelTest {};

TEST_F(HlrSolids, AnExactAndAFacetedCubeAgreeOnBothRoutes) {
  motor.camera = Camera::towards({1, 2, 3});
  for (const Sample& cube : {cuboid({1, 1, 1}), facetedCuboid({1, 1, 1})})
    for (const char* route : {kMotorRoute, kPointerRoute}) {
      show({cube.solid});
      const Drawing drawing = draw(route);
      EXPECT_EQ(std::pair(drawing.count(true), drawing.count(false)), std::pair(9, 3)) << route;
      EXPECT_NEAR(drawing.length(true), 7.21917, 1e-5);
      EXPECT_NEAR(drawing.length(false), 2.40639, 1e-5);
    }
}

TEST_F(HlrSolids, OneBoxHidesPartOfAnother) {
  const Options raised{Placement::at({1, 1, 2})};
  for (Element upper : {cuboid({2, 2, 1}, raised).solid, facetedCuboid({2, 2, 1}, raised).solid}) {
    show({cuboid({2, 2, 1}).solid, upper});
    const Drawing drawing = draw();
    EXPECT_NEAR(drawing.length(true), 14, 1e-6);
    EXPECT_NEAR(drawing.length(false), 2, 1e-6);
  }
}

TEST_F(HlrSolids, AMeshedHoleHidesNothing) {
  const Rings frame{rectangleRing({0, 0}, {4, 4}), rectangleRing({1, 1}, {3, 3})};
  for (Element plate : {prism(frame, 1).solid, facetedPrism(frame, 1).solid, flatFace(frame, 1).element}) {
    show({plate});
    addLine({{-1, 2, -1}, {5, 2, -1}});
    EXPECT_EQ(spansOf(draw(), 1, false), (Spans{{0, 1}, {3, 4}}));
  }
}

TEST_F(HlrSolids, ACylinderFromTheSideHasTwoSilhouettesAndNoFacetLines) {
  show({cylinder(10, 20).solid});
  for (double bearing : {0.0, 0.3, 1.0, kPi / 2, 4.0})
    for (const char* route : {kMotorRoute, kPointerRoute}) {
      SCOPED_TRACE(route + std::to_string(bearing));
      motor.camera = Camera::towards({std::cos(bearing), std::sin(bearing), 0});
      Drawing drawing = draw(route);
      if (route == kMotorRoute) drawing = drawing.withoutTangentEdges();

      double left = 0, right = 0;
      for (const Drawing::Line& line : drawing.lines) {
        const double rise = std::abs(line.end.y - line.start.y);
        if (rise < 1e-6 || !line.visible) continue;
        EXPECT_NEAR(std::abs(line.start.x), 10, 0.03);
        EXPECT_TRUE(line.silhouette);
        (line.start.x < 0 ? left : right) += rise;
      }
      EXPECT_NEAR(left, 20, 1e-6);
      EXPECT_NEAR(right, 20, 1e-6);
    }
}

// At a sag of 0.003 every face of this torus meshes into more than a faceted solid can count (32767 edges). The element
// is reported and left out, as a face that cannot be meshed is, and the run goes on with the others.
TEST_F(HlrSolids, AnElementTooFineForTheFacetedFormatIsLeftOutAndTheRunGoesOn) {
  standin::defaultDisplaySets().sets[platform::DisplaySet::General] = {0.003};
  const Element ring = torus(50, 15).solid;
  show({ring});
  for (const char* route : {kMotorRoute, kPointerRoute}) {
    SCOPED_TRACE(route);
    const Drawing alone = motor.draw(route);
    EXPECT_EQ(alone.status, 0);
    EXPECT_TRUE(alone.lines.empty());
    const Reports reports = takeReports();
    EXPECT_TRUE(wasReported(reports, 527, 9, "VSHTMP") && wasReported(reports, 527, 5, "VSHPAR"));
  }
  motor.addElement(cuboid({10, 10, 10}).solid, {.translation = {100, 0, 0}});
  const Drawing withBox = motor.draw();
  EXPECT_EQ(withBox.status, 0);
  EXPECT_NEAR(withBox.length(true), 40, 1e-9);
  takeReports();
}

TEST_F(HlrSolids, VisibleLengthsMatchThoseMeasuredWithAnotherKernel) {
  motor.camera = Camera::towards({31, 53, 79});
  const auto expectLength = [&](double expected, double share) {
    for (const char* route : {kMotorRoute, kPointerRoute})
      EXPECT_NEAR(draw(route).withoutTangentEdges().length(true), expected, share * expected) << route;
    motor.instances.clear();
  };
  const auto fillGrid = [&](Element solid, int n, int layers) {
    for (int i = 0; i < n * n * layers; ++i)
      motor.addElement(solid, {.translation = {15.0 * (i % n), 15.0 * (i / n % n), 15.0 * (i / n / n)}});
  };

  for (const Sample& cube : {cuboid({10, 10, 10}), facetedCuboid({10, 10, 10})}) {
    fillGrid(cube.solid, 2, 2);
    expectLength(425.634, 0.0005);
    fillGrid(cube.solid, 5, 5);
    expectLength(3377.650, 0.0005);
  }
  fillGrid(cylinder(5, 30).solid, 3, 1);
  expectLength(565.090, 0.005);
  show({drilledPlate(2).solid});
  expectLength(373.601, 0.005);
}

TEST_F(HlrSolids, RandomScenesAgreeWithRays) {
  const Rings frame{rectangleRing({0, 0}, {24, 18}), circleRing(4, 5, {7, 9}), rectangleRing({14, 3}, {21, 15})};
  const KnownShape shapes[] = {KnownShape::prism({rectangleRing({0, 0}, {20, 12})}, 9, false),
                               KnownShape::prism(frame, 6, false),
                               KnownShape::prism(frame, 4, true),
                               KnownShape::cone(7, 7, 25),
                               KnownShape::cone(10, 4, 15),
                               KnownShape::cone(8, 0, 18),
                               KnownShape::sphere(9),
                               KnownShape::torus(12, 4),
                               KnownShape::drilledPlate(2)};

  for (unsigned seed = 0; seed < 24; ++seed) {
    std::mt19937 random{seed};
    const auto upTo = [&](double limit) { return limit * (random() / 2147483648.0 - 1); };
    const auto anyPoint = [&](double limit) { return Vec3{upTo(limit), upTo(limit), upTo(limit)}; };

    const Vec3 direction = normalized(anyPoint(1));
    motor.camera = seed % 2 == 0 ? Camera::towards(direction) : Camera::from(170 * direction);
    if (seed % 3 == 0) setWindow({-22, 17, -15, 25});
    motor.instances.clear();
    DistanceOracle oracle{motor.camera, 0.12};
    for (int n = 0; n < 5; ++n) {
      const KnownShape& shape = shapes[random() % std::size(shapes)];
      const Vec3 axis = anyPoint(1), origin = anyPoint(22);
      const Placement frame = Placement::turned(axis, upTo(3), origin);
      motor.addElement(shape.solid, {frame.x, frame.y, frame.z, frame.origin});
      oracle.add(shape, motor.instances.back().placement);
    }
    const bool byMotor = seed % 4 < 2;
    const Drawing drawing = motor.draw(byMotor ? kMotorRoute : kPointerRoute);
    EXPECT_TRUE(oracle.agreesWith(byMotor ? drawing.withoutTangentEdges() : drawing)) << "seed " << seed;
    EXPECT_EQ(takeReports(), Reports{}) << "seed " << seed;
  }
}

}  // namespace
}  // namespace yelt
