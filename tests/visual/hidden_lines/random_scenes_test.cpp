// Seeded scenes of solids that pierce and overlap one another, judged by rays.
#include <random>

#include "samples/placement.h"
#include "samples/polyhedra.h"
#include "tests/fixture.h"
#include "tests/visual/hidden_lines/ray_oracle.h"

namespace yelt {
namespace {

using namespace samples;

// Draws all its choices from one generator, so each draw shifts those after it. Adding or
// reordering a call changes the scenes of all seeds.
class RandomScene {
 public:
  explicit RandomScene(int seed) : random_(seed) {}

  // The result can be `low` but not `high`: between 0 and 6 it runs from 0 to 5.9994 in steps of
  // 0.0006.
  double between(double low, double high) { return low + (high - low) * (random_() % 10000) / 10000; }
  Vec3 within(double reach) { return {between(-reach, reach), between(-reach, reach), between(-reach, reach)}; }

  /// `closed` false makes the engine look at the solids' insides too.
  void fill(SceneMotor& motor, RayOracle& oracle, int solids, bool closed = true) {
    for (int n = 0; n < solids; ++n) {
      // About one shape in six is a sheet, which encloses no volume and is therefore never
      // declared closed below.
      const bool sheet = random_() % 6 == 0;
      const OwnedPolySolid solid = sheet ? sheetPolyhedron(holedOutline()) : anySolid();
      const standin::Frame frame = standin::Frame::turned(within(1), between(0, 6), within(9));
      platform::Placement placement{frame.x, frame.y, frame.z, frame.origin};
      // Turning one axis round makes the frame left-handed, so the winding of the faces is
      // reversed in space.
      if (random_() % 4 == 0) placement.xAxis = -placement.xAxis;  // mirrored

      // The engine gets one of two table forms, while the oracle gets the polyhedron itself, so
      // the form must not affect the drawing.
      const Words table = random_() % 2 == 0 ? tableOfWhole(*solid) : tableByFace(*solid);
      motor.placeShape(motor.defineShape(table, closed && !sheet), placement);
      oracle.add(*solid, placement);
    }
  }

 private:
  Rings holedOutline() {
    return {{{-6, -5}, {7, -5}, {7, 1}, {2, 1}, {2, 6}, {-6, 6}},
            rectangleRing({-4, -3}, {between(-2, 5), -1}),
            circleRing(between(1, 2), 5, {-2, 3})};
  }

  OwnedPolySolid anySolid() {
    switch (random_() % 5) {
      case 0: return prismPolyhedron(holedOutline(), 0, between(1, 6));
      case 1: return prismPolyhedron({circleRing(4, 70), circleRing(2, 12)}, 0, between(2, 9), true);
      case 2: return torusPolyhedron(5, 2, 14, 9);
      // The cases 3 and 4 both end here, so two in five of these solids are boxes.
      default: return boxPolyhedron({}, {between(1, 9), between(1, 9), between(1, 9)});
    }
  }

  std::mt19937 random_;
};

using HlrRandomScenes = HostTest;

TEST_F(HlrRandomScenes, AgreeWithRaysInBothProjectionsOnBothRoutes) {
  for (int seed = 0; seed < 48; ++seed) {
    SCOPED_TRACE(seed);
    // The low bits of the seed choose the options: seed 5 is perspective and uses pointers,
    // without hidden lines or zoom. As 3 and 8 have no common factor, 48 seeds cover every
    // combination.
    const bool perspective = seed & 1, withHidden = seed & 2, pointers = seed & 4, zoomed = seed % 3 == 0;
    RandomScene scene{seed};
    SceneMotor motor{withHidden};
    const Vec3 direction = normalized(scene.within(1));
    motor.camera = perspective ? Camera::from(45 * direction) : Camera::towards(direction);
    if (perspective) motor.camera.eye += Vec3{scene.between(-5, 5), scene.between(-5, 5), 0};
    if (zoomed) std::copy_n(std::begin({-6.0, 5.0, -4.0, 7.0}), 4, motor.camera.window);

    // The camera must be complete by now, because the oracle maps the solids into the view as they
    // are added.
    RayOracle oracle{motor.camera};
    scene.fill(motor, oracle, 8);
    const Drawing drawing = pointers ? motor.draw("VISU    ") : motor.draw();
    EXPECT_GT(drawing.count(true), 0);
    EXPECT_TRUE(oracle.agreesWith(drawing, withHidden));
    EXPECT_EQ(takeReports(), Reports{});
  }
}

TEST_F(HlrRandomScenes, AgreeWithRaysWhenTheEyeIsAmongThem) {
  for (int seed = 100; seed < 116; ++seed) {
    SCOPED_TRACE(seed);
    RandomScene scene{seed};
    SceneMotor motor;
    const Vec3 direction = normalized(scene.within(1));
    motor.camera = Camera::from(5 * direction, -5 * direction);
    std::copy_n(std::begin({-40.0, 40.0, -40.0, 40.0}), 4, motor.camera.window);

    RayOracle oracle{motor.camera};
    // The eye is 5 from the centre and the solids' origins reach up to 9 along each axis, so it
    // may be inside one; hence `closed` is false.
    scene.fill(motor, oracle, 8, false);
    EXPECT_TRUE(oracle.agreesWith(motor.draw(), true));
    EXPECT_EQ(takeReports(), Reports{});
  }
}

TEST_F(HlrRandomScenes, TheOracleNoticesAWrongAndAMissingLine) {
  SceneMotor motor;
  motor.camera = Camera::towards({1, 2, 3});
  RayOracle oracle{motor.camera};
  RandomScene{7}.fill(motor, oracle, 3);
  const Drawing drawing = motor.draw();
  ASSERT_TRUE(oracle.agreesWith(drawing, true));

  const auto shorter = [](const auto& a, const auto& b) { return distance(a.start, a.end) < distance(b.start, b.end); };
  Drawing changed = drawing;
  const auto longest = std::max_element(changed.lines.begin(), changed.lines.end(), shorter);
  // Turning one line over tests the check of the drawn lines; erasing it afterwards tests the
  // search for missing edges.
  longest->visible = !longest->visible;
  EXPECT_FALSE(oracle.agreesWith(changed, true));
  changed.lines.erase(longest);
  EXPECT_FALSE(oracle.agreesWith(changed, true));
}

}  // namespace
}  // namespace yelt
