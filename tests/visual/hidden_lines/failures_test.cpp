// Bad input, lack of memory, and the scenes that are hard to keep whole.
#include <limits>
#include <string_view>

#include "samples/solids.h"
#include "tests/visual/hidden_lines/ray_oracle.h"
#include "tests/visual/hidden_lines/scenes.h"
#include "visual/hidden_lines/scene/intake.h"

namespace yelt {
namespace {

using namespace samples;

// Tests reach a shape's table through the motor: they spoil it in place or swap it, then draw
// again, so one scene can be compared before and after the change.
class HlrFailures : public HlrTest {
 protected:
  /// A square with wires for its borders, kept for an exact solid with that box.
  Element addWiredSquare(double side, const platform::Placement& placement = {}) {
    // The element is the key of the kept table, so a caller holding the returned value can change
    // motor.kept for the next draw without placing anything anew.
    const Element solid = cuboid({side, side, 1}).solid;
    motor.kept[solid] = tableByFace(*sheetPolyhedron({rectangleRing({0, 0}, {side, side})}), true);
    motor.addElement(solid, placement);
    return solid;
  }

  // The reference points into the given words, so a write through it alters the very table the
  // motor holds. Get it again after the words are replaced or resized.
  static hlr::TabPol& tableIn(Words& words) { return *hlr::TabPol::in(blockOf(words)); }
};

TEST_F(HlrFailures, ANestedRunIsRefusedAndLeavesTheRunningOneAlone) {
  struct NestingMotor : SceneMotor {
    void GetPeauFerme(int& elem, int& closed) override {
      // This runs in the middle of the outer draw. The base method must still answer afterwards,
      // or the outer run would lack its values for the instance.
      StartComputation(&nested);
      SceneMotor::GetPeauFerme(elem, closed);
    }
    // Starts at 0, so the 3999 found later can only have been written by the refused call.
    int nested = 0;
  } nesting;
  const int line = nesting.defineShape(tableOfLines({polylineThrough({{0, 0, 0}, {1, 0, 0}})}));
  // The three lines run side by side at y = 0, 1 and 2, so none covers another and all three must
  // be drawn.
  for (double y : {0, 1, 2}) nesting.placeShape(line, {.translation = {0, y, 0}});
  const Drawing drawing = nesting.draw();
  EXPECT_EQ(nesting.nested, 3999);
  EXPECT_EQ(drawing.status, 0);
  EXPECT_EQ(drawing.count(true), 3);
  // One refusal for each placed instance: the callback came three times, and so did the report.
  EXPECT_EQ(takeReports(), Reports(3, {3999, icodText(1, "VSHVIS")}));
}

TEST_F(HlrFailures, AnInstanceThatComesWhileTheSceneIsDrawnIsRefused) {
  struct LateMotor : SceneMotor {
    void CreateOutput(int visible, int count, double* points, int* codes) override {
      // The scene is already being output here, too late for a new instance. The refusal must not
      // disturb the output, which the base method then records as usual.
      vshpar(1, 1, 0, 0, 255, {}, late);
      SceneMotor::CreateOutput(visible, count, points, codes);
    }
    int late = 0;
  } feeding;
  feeding.addShape(tableByFace(*boxPolyhedron({}, {1, 1, 1})));
  EXPECT_EQ(feeding.draw().count(true), 4);
  EXPECT_EQ(feeding.late, 3999);
  EXPECT_TRUE(wasReported(takeReports(), 3999, 1, "VSHPAR"));
}

// The second draw uses another motor, so it would suffer from whatever the first run left in state
// that motors share. A run still marked as going on would have it refused like a nested one.
TEST_F(HlrFailures, ACallbackThatThrowsLeavesNothingBehind) {
  struct ThrowingMotor : SceneMotor {
    void CreateOutput(int, int, double*, int*) override { throw 1; }
  } throwing;
  throwing.addShape(tableByFace(*boxPolyhedron({}, {1, 1, 1})));
  EXPECT_THROW(throwing.draw(), int);
  addBox({}, {1, 1, 1});
  EXPECT_EQ(motor.draw().count(true), 4);
}

TEST_F(HlrFailures, ABadInstanceIsLeftOutAlone) {
  using Spoil = void (*)(SceneMotor&);
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  // Index 1 is the box, placed between two lines. Step and routine tell where the damage is
  // noticed: bad placements at step 25 of VSHPAR, an empty table at 9 of VSHNFR, one that
  // contradicts itself at 11, and an edge altered deep inside a polyline only at step 10 of
  // VSHPAR.
  const struct {
    Spoil spoil;
    int step;
    const char* routine;
  } cases[] = {
      {[](SceneMotor& m) { m.instances[1].placement.xAxis.x = kNan; }, 25, "VSHPAR"},
      {[](SceneMotor& m) { m.instances[1].placement.translation.y = kNan; }, 25, "VSHPAR"},
      {[](SceneMotor& m) { m.shapes[1].table.clear(); }, 9, "VSHNFR"},
      {[](SceneMotor& m) { m.shapes[1].table.pop_back(); }, 11, "VSHNFR"},
      {[](SceneMotor& m) { tableIn(m.shapes[1].table).trailerUnit = 100000; }, 11, "VSHNFR"},
      {[](SceneMotor& m) { ++tableIn(m.shapes[1].table).trailer()->polylineCount; }, 11, "VSHNFR"},
      {[](SceneMotor& m) { tableIn(m.shapes[1].table).faces().nth(2).solidUnits = -9; }, 11, "VSHNFR"},
      {[](SceneMotor& m) { tableIn(m.shapes[1].table).polylines().nth(5).solid().edges()[1].a = 9; }, 10, "VSHPAR"},
  };
  for (const auto& [spoil, step, routine] : cases)
    for (const char* mode : {kMotorRoute, kPointerRoute}) {
      // The spoiled table and placement live in the motor, so each case needs a new one.
      motor = SceneMotor{};
      addLine({{-1, 1, 0}, {3, 1, 0}});
      motor.addShape(tableByFace(*boxPolyhedron({0, 0, 1}, {2, 2, 2})));
      addLine({{-1, 1.5, 0}, {3, 1.5, 0}});
      spoil(motor);
      const Drawing drawing = motor.draw(mode);
      EXPECT_EQ(drawing.status, 0);
      // Both lines pass behind the box from x = -1 to 3. Were it kept, each would be hidden from 0
      // to 2 and fall into three pieces, and the box would add edges of its own. Exactly two lines
      // mean that it is gone and that its neighbours before and after it are whole.
      EXPECT_EQ(drawing.lines.size(), 2u);
      EXPECT_TRUE(wasReported(takeReports(), 3999, step, routine)) << routine << " " << step;
    }
}

TEST_F(HlrFailures, TheCountsGivenInAdvanceAreOnlyHints) {
  motor.camera = Camera::towards({1, 2, 3});
  motor.addShape(tableByFace(*boxPolyhedron({}, {1, 1, 1})));
  motor.addShape(tableOfLines({polylineThrough({{0, 0, 0}})}));  // an empty polyline
  motor.shapes[1].box = {};
  // An element for which no table is kept adds nothing and is not reported.
  motor.addElement(standin::create(ElementType::Curve));
  // None, negative and far too many: used as a size, the last could not be allocated, and the
  // first would leave no room for the box's faces. The result must stay at the cube's 9 visible
  // and 3 hidden edges.
  for (int count : {0, -5, std::numeric_limits<int>::max()}) {
    motor.shapes[0].faceCount = motor.shapes[0].polylineCount = count;
    const Drawing drawing = motor.draw();
    EXPECT_EQ(std::pair(drawing.count(true), drawing.count(false)), std::pair(9, 3));
    EXPECT_EQ(takeReports(), Reports{});
  }
}

TEST_F(HlrFailures, WiresOutsideTheWindowDoNotFailTheirFace) {
  const Element square = addWiredSquare(10);
  addLine({{-1, 5, -1}, {11, 5, -1}});
  const Drawing whole = motor.draw();
  // The square's border measures 4 * 10. The line runs from x = -1 to 11, so 1 sticks out at each
  // end and the 10 between are hidden.
  EXPECT_NEAR(whole.length(true), 40 + 2, 1e-9);
  EXPECT_EQ(whole.headers.size(), 1u + 4 + 1) << "the face, its wires and the line";

  setWindow({4, 6, 4, 6});
  const Drawing zoomed = motor.draw();
  EXPECT_EQ(zoomed.status, 0);
  // The window from 4 to 6 lies inside the square, so all four wires are outside it, yet the face
  // must go on hiding the line.
  EXPECT_EQ(spansOf(zoomed, 1, false), (Spans{{4, 6}}));

  // The face goes, and its wires are all that is left of the element.
  tableIn(motor.kept[square]).faces().nth(1).solid().box = {50, 60, 50, 60, 0, 0};
  // With its box at 50 to 60 the face falls outside the window, so nothing covers the line any
  // more.
  EXPECT_EQ(spansOf(motor.draw(), 1, true), (Spans{{4, 6}}));
  EXPECT_EQ(takeReports(), Reports{});

  motor.kept[square] = tableByFace(*sheetPolyhedron({rectangleRing({0, 0}, {10, 10})}), true);
  tableIn(motor.kept[square]).trailerUnit = 0;
  // Unlike a damaged table given with a shape, which costs only its instance, a damaged kept table
  // ends the run.
  EXPECT_EQ(motor.draw().status, 27);
  EXPECT_TRUE(wasReported(takeReports(), 27, 16, "VSHWSO"));
}

TEST_F(HlrFailures, WiresAreDrawnInPerspectiveAlsoWhenTheEyePlaneCutsTheirFace) {
  addWiredSquare(10);
  for (const Vec3& eye : {Vec3{5, -20, 9}, Vec3{4, 3, 1}}) {
    motor.camera = Camera::from(eye, {5, 10, 0});
    setWindow({-200, 200, -200, 200});
    RayOracle oracle{motor.camera};
    oracle.add(*sheetPolyhedron({rectangleRing({0, 0}, {10, 10})}));
    const Drawing drawing = motor.draw();
    EXPECT_TRUE(oracle.agreesWith(drawing, true));
    // The first eye has the whole square in front of it. The second, at y = 3 and looking towards
    // y = 10, has the side at y = 0 entirely behind it, so only the far side and parts of the two
    // lateral ones remain.
    EXPECT_EQ(drawing.count(true), eye.y < 0 ? 4 : 3);
  }
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(HlrFailures, ACurvedFaceThatPassesTheEyeShowsNoFacets) {
  const OwnedPolySolid pipe = prismPolyhedron({circleRing(2, 16, {5, 1})}, 0, 30, true);
  // The pipe reaches from z = 0 to 30 and the eye is at z = 10, so the smooth side faces run
  // through the plane of the eye.
  motor.camera = Camera::from({0, 0, 10});
  setWindow({-50, 50, -50, 50});
  RayOracle oracle{motor.camera};
  oracle.add(*pipe);
  for (const Words& table : {tableOfWhole(*pipe), tableByFace(*pipe)}) {
    motor.instances.clear();
    motor.addShape(table);
    EXPECT_TRUE(oracle.agreesWith(motor.draw(), true));
  }
}

TEST_F(HlrFailures, WhatTouchesThePlaneOfTheEyeIsStillDrawn) {
  // Of the second box only some pieces are kept, each in an array of its own.
  addBox({1, -1, 0}, {2, 1, 10});
  motor.addShape(tableByFace(*boxPolyhedron({-2, -1, 0}, {-1, 1, 20})));
  // The eye is level with the top of the first box, which touches its plane, and halfway up the
  // second, which passes through it.
  motor.camera = Camera::from({0, 0, 10});
  setWindow({-5, 5, -5, 5});
  RayOracle oracle{motor.camera};
  oracle.add(*boxPolyhedron({1, -1, 0}, {2, 1, 10}));
  oracle.add(*boxPolyhedron({-2, -1, 0}, {-1, 1, 20}));
  EXPECT_TRUE(oracle.agreesWith(motor.draw(), true));

  // Only the box that passes the eye is left, and the window is moved far to the side, where just
  // the status matters.
  motor.instances.erase(motor.instances.begin());
  setWindow({-90, -80, -1, 1});
  EXPECT_EQ(motor.draw().status, 0);
}

TEST_F(HlrFailures, EachFailedAllocationEndsTheRunWith36) {
  motor.addShape(tableByFace(*prismPolyhedron({circleRing(4, 12), circleRing(2, 12)}, 0, 30, true)));
  motor.addShape(tableOfWhole(*boxPolyhedron({-9, -1, -3}, {9, 1, -1})));
  addWiredSquare(6, {.translation = {0, 0, -5}});
  addHostPieces({{hlr::PieceClass::Points, 1, pointSet({{3, 0, -9}, {3.3, 0, -0.5}}), platform::Placement{}}});
  addSheet({circleRing(1, 12, {3, 0}), circleRing(0.1, 3, {3.5, 0.5})}, -0.2);
  for (const char* mode : {kMotorRoute, kPointerRoute}) {
    if (mode == kPointerRoute) motor.instances.erase(motor.instances.begin() + 2);  // no tables are kept there
    motor.camera = Camera::from({0.5, 0.3, 20});
    // The undisturbed length is measured first. A repeated run in which no allocation fails must
    // give exactly this value, hence the comparison without a tolerance.
    const double length = motor.draw(mode).length(true);
    const int allocations = failEachAllocation([&] {
      const Drawing drawing = motor.draw(mode);
      EXPECT_EQ(drawing.status, standin::allocationFailed() ? 36 : 0);
      EXPECT_TRUE(drawing.status != 0 || drawing.length(true) == length);
    });
    // Guards against a scene that hardly allocates, for which the checks above would prove little.
    EXPECT_GT(allocations, 30);
  }
}

// The polylines between the faces of a box read how those faces are turned into tables of the run; without room for
// them the polyline's row, and with it the run, ends with 36 where the tables are read.
TEST_F(HlrFailures, NoRoomForTheSidesOfAPolylineEndsItsRowWith36) {
  motor.addShape(tableByFace(*boxPolyhedron({0, 0, 0}, {2, 1, 1})));
  motor.camera = Camera::towards({1, 2, 3});
  // Only some of the failing allocations hit the sides of a polyline, so the result is gathered
  // over all runs and need be true for just one.
  bool sidesRefused = false;
  failEachAllocation([&] {
    const Drawing drawing = motor.draw();
    EXPECT_EQ(drawing.status, standin::allocationFailed() ? 36 : 0);
    const Reports reports = takeReports();
    // All three reports must come from the same run, since they trace one failure up from VSHBPL
    // through VSHLSV to VSHWPL.
    sidesRefused = sidesRefused || (wasReported(reports, 36, 2, "VSHBPL") && wasReported(reports, 36, 1, "VSHLSV") &&
                                    wasReported(reports, 36, 6, "VSHWPL"));
  });
  EXPECT_TRUE(sidesRefused);
}

// The line words of a body's faces have room of their own for 50 faces: only a larger body asks for more, and ends the
// run with 36 at the face pass when it gets none.
TEST_F(HlrFailures, OnlyABodyOfMoreThanFiftyFacesTakesRoomForTheLineWordsOfItsFaces) {
  // A prism has two end faces besides its sides: 48 + 2 just fits the room for 50, 49 + 2 does
  // not.
  for (const int sides : {48, 49}) {  // 50 and 51 faces
    SCOPED_TRACE(sides);
    samples::SceneMotor prism;
    prism.camera = Camera::towards({1, 2, 3});
    prism.addShape(tableOfWhole(*prismPolyhedron({circleRing(4, sides)}, 0, 3)));
    bool wordsRefused = false;
    failEachAllocation([&] {
      const int status = prism.draw().status;
      EXPECT_EQ(status, standin::allocationFailed() ? 36 : 0);
      wordsRefused = wordsRefused || wasReported(takeReports(), 36, 14, "VSHWSO");
    });
    // Tested both ways: the report must appear for 51 faces and must not for 50, where other
    // allocations still fail but never this one.
    EXPECT_EQ(wordsRefused, sides + 2 > 50);
  }
}

// Every line would be NaN: the run ends at the view, before any output.
TEST_F(HlrFailures, AViewThatCannotPlacePointsIsRefused) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  // Two parallel views and one in perspective, spoiled in an axis, in the translation and in the
  // eye, so each part of the camera is tested alone.
  std::vector<Camera> cameras{Camera::towards({1, 2, 3}), Camera::towards({1, 2, 3}), Camera::from({0.5, 0.3, 20})};
  cameras[0].toView.xAxis.y = kNan;
  cameras[1].toView.translation.z = std::numeric_limits<double>::infinity();
  cameras[2].eye.x = kNan;
  addBox({0, 0, 0}, {1, 1, 1});
  for (const Camera& camera : cameras)
    for (const char* mode : {kMotorRoute, "PROJE330", kPointerRoute}) {  // the second a projection, which hides none
      SCOPED_TRACE(mode);
      motor.camera = camera;
      const Drawing drawing = std::string_view(mode) == kMotorRoute ? motor.draw() : motor.draw(mode);
      EXPECT_EQ(drawing.status, 3999);
      EXPECT_TRUE(drawing.headers.empty() && drawing.lines.empty());
      EXPECT_TRUE(wasReported(takeReports(), 3999, 1, "VSHIVI"));
    }
  motor.camera = Camera::towards({0, 0, 1});
  // The same motor draws again after the refusals: from above, the unit cube shows the four edges
  // of its top, each of length 1.
  EXPECT_NEAR(motor.draw().length(true), 4, 1e-12);
}

}  // namespace
}  // namespace yelt
