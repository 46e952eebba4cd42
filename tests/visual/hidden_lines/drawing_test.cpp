// Scenes whose drawings are known in closed form.
#include <numbers>

#include "tests/visual/hidden_lines/scenes.h"

namespace yelt {
namespace {

using namespace samples;
using hlr::PieceClass::ClosedForm, hlr::PieceClass::Points;
using MarkedPoints = std::vector<standin::DrawingDesk::MarkedPoint>;

using HlrDrawing = HlrTest;

TEST_F(HlrDrawing, ACubeHasNineVisibleAndThreeHiddenEdges) {
  const OwnedPolySolid cube = boxPolyhedron({}, {1, 1, 1});
  motor.camera = Camera::towards({1, 2, 3});
  for (const Words& table : {tableOfWhole(*cube), tableByFace(*cube)})
    for (const char* mode : {kMotorRoute, kPointerRoute}) {
      motor.instances.clear();
      motor.addShape(table);
      const Drawing drawing = motor.draw(mode);
      EXPECT_EQ(drawing.status, 0);
      EXPECT_EQ(drawing.count(true), 9);
      EXPECT_EQ(drawing.count(false), 3);
      EXPECT_NEAR(drawing.length(true), 7.21917, 1e-5);
      EXPECT_NEAR(drawing.length(false), 2.40639, 1e-5);
      EXPECT_EQ(std::count_if(drawing.lines.begin(), drawing.lines.end(), [](auto& l) { return l.silhouette; }), 6);
    }
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(HlrDrawing, EdgesBehindNearerEdgesAreLeftOutOnTheMotorRouteOnly) {
  for (auto tableOf : {+[](const PackedPolySolid& s) { return tableByFace(s); }, tableOfWhole}) {
    motor.instances.clear();
    motor.addShape(tableOf(*boxPolyhedron({0, 0, 0}, {2, 2, 1})));
    motor.addShape(tableOf(*boxPolyhedron({1, 1, 2}, {3, 3, 3})));
    const Drawing drawing = motor.draw();
    EXPECT_NEAR(drawing.length(true), 14, 1e-9);
    EXPECT_NEAR(drawing.length(false), 2, 1e-9);
    EXPECT_NEAR(motor.draw(kPointerRoute).length(false), 2 + 16, 1e-9);
  }
}

TEST_F(HlrDrawing, ALineShowsThroughAHole) {
  addLine({{-1, 2, 0}, {5, 2, 0}});
  motor.addShape(tableOfWhole(*prismPolyhedron({rectangleRing({0, 0}, {4, 4}), rectangleRing({1, 1}, {3, 3})}, 1, 2)));
  const Drawing drawing = motor.draw();
  EXPECT_EQ(spansOf(drawing, 0, false), (Spans{{0, 1}, {3, 4}}));
  EXPECT_EQ(spansOf(drawing, 0, true), (Spans{{-1, 0}, {1, 3}, {4, 5}}));
}

TEST_F(HlrDrawing, OutlinesThatTouchALineHideOnlyWhereTheyLieOnIt) {
  const struct {
    Rings outline;
    Spans hidden;
  } cases[] = {
      {{{{2, 0}, {3, 1}, {1, 1}}}, {}},                                  // a corner touches
      {{{{1, 0}, {2, -1}, {3, 0}, {2, 1}}}, {{1, 3}}},                   // through two corners
      {{{{1, 0}, {2, 0}, {3, 0}, {3, 1}, {1, 1}}}, {{1, 3}}},            // along two edges of a convex outline
      {{{{1, -1}, {5, -1}, {5, 1}, {3, 0}, {1, 1}}}, {{1, 5}}},          // a notch touches from within
      {{{{2, 0}, {1, 0}, {1, -1}, {5, -1}, {5, 1}, {2, 1}}}, {{1, 5}}},  // along an edge, then inside
      {{{{3, 0}, {3, -1}, {5, -1}, {5, 1}, {1, 1}, {1, 0}}}, {{1, 5}}},  // the same, closing on the line
      {{rectangleRing({-9, -1}, {9, 1}), rectangleRing({2, 0}, {3, 0.5})}, {{0, 6}}},  // along a hole's edge
      {{rectangleRing({-9, -2}, {9, 2}), rectangleRing({-1, -1}, {7, 1})}, {}},        // within a hole
  };
  for (const auto& [outline, hidden] : cases) {
    motor.instances.clear();
    addLine({{0, 0, 0}, {6, 0, 0}});
    addSheet(outline, 1);
    EXPECT_EQ(spansOf(motor.draw(kPointerRoute), 0, false), hidden) << "outline from x = " << outline[0][0].x;
  }
}

TEST_F(HlrDrawing, OnlyThePartBehindAFaceIsHiddenAndTheNearerOfTwoCrossingLinesIsDrawn) {
  addLine({{0, 0, 0}, {4, 0, 2}});
  addSheet({rectangleRing({-1, -1}, {5, 1})}, 0.5);
  addLine({{0, 3, 0}, {4, 3, 4}});
  addLine({{0, 3, 3}, {4, 3, 3}});
  const Drawing drawing = motor.draw();
  EXPECT_EQ(spansOf(drawing, 0, false), (Spans{{0, 1}}));

  // Loose lines are on no grid, so they cover nothing; the borders of faces do.
  motor.instances.resize(3);
  addSheet({rectangleRing({0, 3}, {4, 9})}, 3);
  const Drawing covered = motor.draw();
  EXPECT_EQ(spansOf(covered, 2, true), (Spans{{3, 4}}));
  EXPECT_EQ(spansOf(covered, 2, false), Spans{});
}

TEST_F(HlrDrawing, InPerspectiveANearSquareHidesMoreThanItsWidth) {
  addLine({{-5, 0, 0}, {5, 0, 0}});
  addSheet({rectangleRing({-1, -1}, {1, 1})}, 5);
  motor.camera = Camera::from({0, 0, 10});
  motor.pointerView.eyeOffset = 3;  // moves the paper, not the eye
  for (const char* mode : {kMotorRoute, kPointerRoute}) {
    const Drawing drawing = motor.draw(mode);
    EXPECT_EQ(spansOf(drawing, 0, false), (Spans{{-2, 2}}));
    EXPECT_EQ(spansOf(drawing, 1, true), (Spans{{-1, -1}, {-1, 1}, {-1, 1}, {1, 1}}));
  }
}

TEST_F(HlrDrawing, WhereFacetsAreDrawnAnOpenBodyDrawsATangentEdgeOnlyAsASilhouette) {
  // A cube whose faces all meet tangentially, seen with three faces in front: six of its edges are silhouettes, three
  // lie between front faces and three between back ones.
  constexpr int kHidesLines = 1 << 13, kDrawsFacets = 1 << 12;
  motor.camera = Camera::towards({1, 2, 3});
  const struct {
    bool closed, facets;
    int drawn;
  } cases[] = {{true, true, 9}, {false, false, 9}, {false, true, 6}};
  for (const auto& [closed, facets, drawn] : cases) {
    Words table = tableByFace(*boxPolyhedron({}, {1, 1, 1}));
    for (hlr::HlrPieceRecord& border : hlr::TabPol::in(blockOf(table))->polylines())
      for (PolyEdge& edge : border.solid().edges()) edge.mark = hlr::EdgeMark::Contact;
    motor.instances.clear();
    motor.addShape(std::move(table), closed);
    motor.pointerView.displayWord = kHidesLines | (facets ? kDrawsFacets : 0);
    EXPECT_EQ(motor.draw(kPointerRoute).count(true), drawn) << closed << facets;
  }
}

TEST_F(HlrDrawing, ACylinderShowsTwoSilhouettesAndItsFacetsOnlyOnRequest) {
  motor.addShape(tableByFace(*prismPolyhedron({circleRing(5, 24)}, 0, 30, true)));
  const auto uprights = [](const Drawing& drawing) {
    return std::count_if(drawing.lines.begin(), drawing.lines.end(),
                         [](auto& line) { return line.visible && std::abs(line.end.y - line.start.y) > 29; });
  };
  for (double angle : {0.0, 0.1, kPi / 24}) {  // the last has facets edge-on
    motor.camera = Camera::towards({std::cos(angle), std::sin(angle), 0});
    EXPECT_EQ(uprights(motor.draw()), 2);
  }
  motor.camera = Camera::towards({1, 0, 0});
  motor.pointerView.displayWord = 1 << 13 | 1 << 12;
  EXPECT_EQ(uprights(motor.draw(kPointerRoute)), 13);
}

TEST_F(HlrDrawing, StacksOfCubesHaveTheLengthsMeasuredElsewhere) {
  motor.SetOutputHiddenLines(0);
  motor.camera = Camera::towards({31, 53, 79});
  const OwnedPolySolid cube = boxPolyhedron({}, {10, 10, 10});
  for (int shape : {motor.defineShape(tableOfWhole(*cube)), motor.defineShape(tableByFace(*cube))})
    for (const auto& [n, length] : {std::pair{2, 425.634}, {5, 3377.650}}) {
      motor.instances.clear();
      for (int i = 0; i < n * n * n; ++i)
        motor.placeShape(shape, {.translation = {15.0 * (i % n), 15.0 * (i / n % n), 15.0 * (i / n / n)}});
      const Drawing drawing = motor.draw();
      EXPECT_NEAR(drawing.length(true), length, 5e-4 * length);
      EXPECT_EQ(drawing.count(false), 0);
    }
}

TEST_F(HlrDrawing, LinesAreClippedToTheWindowAndAFaceAroundItStillHides) {
  addLine({{-9, 0, 0}, {9, 0, 0}});
  addLine({{-9, 1, 0}, {9, 1, 9}});
  addSheet({rectangleRing({-20, -20}, {20, 20})}, 4.5);
  addBox({30, 0, 0}, {31, 1, 1});
  setWindow({-2, 3, -2, 2});
  const Drawing drawing = motor.draw();
  EXPECT_EQ(spansOf(drawing, 0, false), (Spans{{-2, 3}}));
  EXPECT_EQ(spansOf(drawing, 1, true), (Spans{{0, 3}}));
  EXPECT_EQ(drawing.headers.size(), 2u);

  motor.pointerView = {.clipsDepth = true, .depthMin = 4.75, .depthMax = 5.5};
  const Drawing slice = motor.draw(kPointerRoute);
  EXPECT_EQ(slice.lines.size(), 1u);
  EXPECT_EQ(spansOf(slice, 1, true), (Spans{{0.5, 2}}));
}

TEST_F(HlrDrawing, HeadersNameInstanceAndCurveAndBatchesHoldAtMost500) {
  std::vector<Vec3> zigzag;
  for (int i = 0; i <= 1200; ++i) zigzag.push_back({i * 1.0, 5.0 + i % 2, 0});
  motor.addShape(tableByFace(*boxPolyhedron({}, {1, 1, 1})));
  addLine(zigzag);
  addSheet({rectangleRing({1100, 0}, {1300, 9})}, 1);
  const Drawing drawing = motor.draw();

  std::vector<std::pair<bool, int>> batches;
  for (const Drawing::Batch& batch : drawing.batches)
    if (batch.count > 4) batches.emplace_back(batch.visible, batch.count);
  EXPECT_EQ(batches, (std::vector<std::pair<bool, int>>{{true, 500}, {true, 500}, {false, 100}, {true, 100}}));

  // The box's twelve curves, then the line and the sheet, which have no sides and go by their own identifiers.
  ASSERT_EQ(drawing.headers.size(), 14u);
  for (int n = 0; n < 14; ++n) {
    const Drawing::Header& header = drawing.headers[n];
    EXPECT_EQ(header.instance, std::max(n - 11, 0));
    EXPECT_EQ(header.isFace, n >= 12);
    EXPECT_TRUE(n >= 12 ? header.identifier == 1 : header.identifier > 1000 && header.identifier <= 1012);
  }
}

TEST_F(HlrDrawing, AFaceThatIsNotShownNeitherHidesNorLosesTheEdgesOfItsNeighbours) {
  OwnedPolySolid box = boxPolyhedron({0, 0, 1}, {4, 4, 2});
  for (int face : {1, 2}) box->faces().nth(face).attribute |= hlr::FaceBit::NotShown;
  addLine({{-1, 2, 0}, {5, 2, 0}});
  motor.addShape(tableOfWhole(*box), false);

  // Its own borders have no face on their other side.
  OwnedPolySolid sheet = sheetPolyhedron({rectangleRing({-9, -9}, {9, 9})}, 5);
  sheet->faces().nth(1).attribute |= hlr::FaceBit::NotShown;
  motor.addShape(tableOfWhole(*sheet), false);

  const Drawing drawing = motor.draw();
  EXPECT_EQ(drawing.count(false), 0);
  EXPECT_NEAR(drawing.length(true), 6 + 16, 1e-9);
}

TEST_F(HlrDrawing, InPerspectiveTheDepthToleranceOfAPlaneIsScaledAsDepthsAre) {
  // A square tilted 80 degrees from the drawing, and a line half the view's tolerance behind it. In a parallel view the
  // line lies in the square's plane, which does not hide it. The perspective compresses depths ten times about the
  // origin, and the tolerance with them, while across the steep plane the offset shrinks only by half: so there the
  // line is behind the plane, and hidden.
  const double angle = 80 * std::numbers::pi / 180, offset = 0.0005;
  const Vec3 normal{std::sin(angle), 0, std::cos(angle)};
  addSheet({rectangleRing({-5, -5}, {5, 5})}, 0);
  motor.instances.back().placement = {{std::cos(angle), 0, -std::sin(angle)}, {0, 1, 0}, normal, {}};
  addLine({-offset * normal + Vec3{0, -3, 0}, -offset * normal + Vec3{0, 3, 0}});
  for (const auto& [camera, hidden] : {std::pair{Camera::towards({0, 0, 1}), 0.0}, {Camera::from({0, 0, 100}), 6.0}}) {
    motor.camera = camera;
    const Drawing drawing = motor.draw();
    EXPECT_EQ(drawing.status, 0);
    EXPECT_NEAR(drawing.length(false), hidden, 1e-9) << camera.perspective;
  }
}

TEST_F(HlrDrawing, AHoleShowsWhatLiesBehindItAlsoInALoopMarkedConvex) {
  OwnedPolySolid sheet = sheetPolyhedron({rectangleRing({-4, -4}, {4, 4}), rectangleRing({-1, -1}, {1, 1})}, 1);
  sheet->format |= PackedPolySolid::kMesherFormat;
  sheet->faces().nth(1).loops().nth(1).attribute |= PolyLoop::kConvexBits;
  motor.addShape(tableOfWhole(*sheet), false);
  addLine({{-6, 0, 0}, {6, 0, 0}});
  for (const char* mode : {kMotorRoute, kPointerRoute})
    EXPECT_EQ(spansOf(motor.draw(mode), 1, false), (Spans{{-4, -1}, {1, 4}})) << mode;
}

TEST_F(HlrDrawing, PointsAreHiddenWithinAnOutlineAndBehindItsPlane) {
  addSheet({circleRing(4, 12), rectangleRing({-1, -1}, {1, 1})}, 1);
  addSheet({rectangleRing({10, -1}, {12, 1})}, 1);
  const std::pair<Vec3, bool> cases[] = {{{2, 0, 0}, false},      {{2, 0, 2}, true},      {{2, 0, 0.9995}, true},
                                         {{2, 0, 0.998}, false},  {{0, 0, 0}, true},      {{3.9, 3.9, 0}, true},
                                         {{11, 0, 0.998}, false}, {{11, 0, 0.9995}, true}};
  std::vector<Vec3> points{{1e5, 0, 100}};  // outside the window, and in the plane of the eye
  for (const auto& [point, visible] : cases) points.push_back(point);
  const Element element = addHostPieces({{Points, 7, pointSet(points), {}}});
  MarkedPoints expected;
  for (const auto& [point, visible] : cases) expected.push_back({element, 7, visible});

  for (const Camera& camera : {Camera::towards({0, 0, 1}), Camera::from({0, 0, 100})}) {
    motor.camera = camera;
    EXPECT_EQ(motor.draw().status, 0);
    EXPECT_EQ(std::exchange(standin::drawingDesk().points, {}), expected);
  }
}

TEST_F(HlrDrawing, APiecesOwnFrameAppliesBeforeThePlacement) {
  const platform::Placement doubling{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {}};
  addLine({{0, 1, -1}, {20, 1, -1}});
  addHostPieces({{ClosedForm, 0, wordsOf(*boxPolyhedron({1, 0, 0}, {2, 1, 1})), doubling}});
  motor.instances.back().placement.translation = {5, 0, 0};
  const Drawing drawing = motor.draw(kPointerRoute);
  EXPECT_EQ(spansOf(drawing, 0, false), (Spans{{7, 9}}));

  // A form's rows are labelled by face, then by pair of faces: the top, and twelve edges.
  std::vector<int> labels;
  for (const Drawing::Header& header : drawing.headers)
    if (header.instance == 1) labels.push_back(header.label);
  EXPECT_EQ(labels, (std::vector{2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

// A scene with a single face piece is not put in depth order, so a line behind the others can come first in the grid.
TEST_F(HlrDrawing, ANearerLineCoversAFartherOneAlsoInAScanThatMeetsALineBehindFirst) {
  const Words behind = polylineThrough({{4, 0.2, -1}, {6, 0.2, -1}}), nearer = polylineThrough({{4, 0, 1}, {6, 0, 1}});
  const Words between = polylineThrough({{0, 0, 0}, {10, 0, 0}});
  motor.addShape(
      tableOfFaceAndLines(*sheetPolyhedron({rectangleRing({0, 5}, {10, 7})}, -5), {behind, nearer, between}));
  const Drawing drawing = motor.draw();
  ASSERT_EQ(drawing.status, 0);

  std::map<int, Spans> lines;  // by identifier, to millionths, the face's border left out
  const auto rounded = [](double x) { return std::round(x * 1e6) / 1e6; };
  for (const Drawing::Line& line : drawing.lines) {
    EXPECT_TRUE(line.visible);
    if (const int identifier = drawing.headers[line.header].identifier; identifier > 1000)
      lines[identifier].push_back(
          {rounded(std::min(line.start.x, line.end.x)), rounded(std::max(line.start.x, line.end.x))});
  }
  // The middle line is left out only where the nearer one lies on it.
  EXPECT_EQ(lines, (std::map<int, Spans>{{1001, {{4, 6}}}, {1002, {{4, 6}}}, {1003, {{0, 4}, {6, 10}}}}));
  EXPECT_NEAR(drawing.length(true), 24 + 2 + 2 + 8, 1e-9);
}

}  // namespace
}  // namespace yelt
