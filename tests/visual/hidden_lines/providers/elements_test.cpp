// Each kind of element through its provider.
#include <bit>
#include <set>

#include "history/forms/face_labels.h"
#include "platform/items.h"
#include "platform/utilities.h"
#include "platform/visual_words.h"
#include "standin/topology/face.h"
#include "tests/visual/hidden_lines/providers/model_scenes.h"
#include "visual/hidden_lines/providers/face_references.h"
#include "visual/hidden_lines/providers/providers.h"

namespace yelt {
namespace {

using namespace samples;
using platform::ListedCurve;
using platform::ListedFace;

constexpr char kFaceByFace[] = "PROJE020";

// Scenes are mostly checked by total lengths, which stay the same however a line is split into
// visible and hidden stretches. The expected sums are worked out by hand from the shapes'
// dimensions.
class HlrElements : public HlrModelTest {
 protected:
  /// A square of side 2.
  static Element squareItem(double x, double z) {
    // One flat face at height z, spanning x to x + 2 and 0 to 2 in y.
    return standin::createBody(ElementType::OpenForm, {flatFace({rectangleRing({x, 0}, {x + 2, 2})}, z)},
                               platform::ItemKind::Faces);
  }

  static Element groupOf(std::initializer_list<Element> items) {
    const Element group = standin::create(ElementType::ItemGroup);
    // The items become the group's parents in the order given, which is the order in which itmbel
    // numbers them from 1.
    for (Element item : items) standin::addParent(group, item);
    return group;
  }

  /// Type 38, as two unit cubes side by side.
  static Element twoBlocks(std::vector<float> values = {0, 0}) {
    const Element element = standin::create(38);
    // The box spans both cubes and the gap between x = 1 and x = 2.
    standin::attach(element, standin::OwnBox{{0, 3, 0, 1, 0, 1}});
    standin::attach(element, standin::Expansion{{wordsOf(*boxPolyhedron({0, 0, 0}, {1, 1, 1})),
                                                 wordsOf(*boxPolyhedron({2, 0, 0}, {3, 1, 1}))},
                                                std::move(values)});
    return element;
  }

  /// Of all lines in space, visible or not.
  static double wholeLength(const Drawing& drawing) {
    double sum = 0;
    for (const Drawing::Line& line : drawing.lines) sum += distance(line.start, line.end);
    return sum;
  }

  static std::set<int> labelsOf(const Drawing& drawing) {
    std::set<int> labels;
    // The sign is dropped, so a label and its negative count as one.
    for (const Drawing::Line& line : drawing.lines) labels.insert(std::abs(drawing.headers[line.header].label));
    return labels;
  }
};

TEST_F(HlrElements, ASkinDrawsItsTangentJointOnlyWhenAsked) {
  // The parts add up to 20 * pi + 150, about 212.83. The tolerance of 0.15 leaves room for arcs
  // that are drawn as chords.
  constexpr double kBorder = 10 * kPi + 30 + 20 + 20 + 30 + 20, kSharpJoint = 10 * kPi, kSilhouette = 30;
  motor.camera = Camera::towards({3, -4, 2});
  show({openSkin().skin});
  for (const char* route : {kMotorRoute, kPointerRoute})
    EXPECT_NEAR(wholeLength(draw(route)), kBorder + kSharpJoint + kSilhouette, 0.15) << route;
  // Under this mode the tangent joint, 30 long, comes on top of the same sum.
  EXPECT_NEAR(wholeLength(draw("PROJE003")), kBorder + kSharpJoint + kSilhouette + 30, 0.15);
}

TEST_F(HlrElements, AWindowInsideAFaceKeepsItAsACover) {
  const standin::Use face = flatFace({rectangleRing({-9, -9}, {9, 9})}, 1);
  // The face's border runs at 9 and so lies wholly outside this window. Were the face dropped for
  // having no edge in view, the line below it would turn visible.
  setWindow({-1, 1, -1, 1});
  for (Element element : {face.element, standin::createBody(ElementType::Skin, {face})}) {
    show({element});
    addLine({{-5, 0, 0}, {5, 0, 0}});
    const Drawing drawing = draw();
    EXPECT_EQ(drawing.count(true), 0);
    EXPECT_EQ(spansOf(drawing, 1, false), (Spans{{-1, 1}}));
  }
}

TEST_F(HlrElements, AFaceInPerspectiveHidesItsShadow) {
  motor.camera = Camera::from({0, 0, 10});
  show({flatFace({rectangleRing({-1, -1}, {1, 1})}, 5).element});
  addLine({{-5, 0, 0}, {5, 0, 0}});
  const Drawing drawing = draw();
  // The eye is at 10 and the face halfway down at 5, so its shadow on z = 0 is twice its size:
  // from -2 to 2.
  EXPECT_EQ(spansOf(drawing, 1, false), (Spans{{-2, 2}}));
  // Lengths are taken in space, so the border counts 4 * 2 = 8 and not the 16 it measures on the
  // paper.
  EXPECT_NEAR(wholeLength(drawing), 8 + 10, 1e-6);
}

TEST_F(HlrElements, SolidsAndSkinsAreCutAtTheEye) {
  motor.camera = Camera::from({0, 0, 10});
  // Points just below the eye land far out on the paper: at z = 9.999 they are 10000 times as far
  // from the centre. In a smaller window clipping would shorten the lines.
  setWindow({-1e7, 1e7, -1e7, 1e7});
  // Of each, the part below z = 10 is left, and the cut is drawn too.
  show({cuboid({2, 2, 20}, {Placement::at({1, 2, 0})}).solid});
  // The bottom and the cut each have a border of 8, and the four uprights are left with 10 of
  // their 20.
  EXPECT_NEAR(wholeLength(draw()), 2 * 8 + 4 * 10, 0.01);
  show({BrepBuilder{}.planar({1, 0, 0}, {polygon({{1, 1, 0}, {1, 3, 0}, {1, 3, 20}, {1, 1, 20}})}).element});
  // The bottom and the cut are 2 long each, and both sides are left with 10.
  EXPECT_NEAR(wholeLength(draw()), 2 * 2 + 2 * 10, 0.01);
}

TEST_F(HlrElements, ASurfaceDrawsItsBorderAndHidesFromBothSides) {
  for (int type : {ElementType::Surface, ElementType::SplineSurface})
    for (double side : {1, -1}) {
      motor.camera = Camera::towards({0, 0, side});
      show({freeFormSurface(3, 2, {}, type)});
      // The line changes sides with the camera, so it is behind the surface in both views.
      addLine({{-10, 17, -100 * side}, {70, 17, -100 * side}});
      const Drawing drawing = draw();
      EXPECT_EQ(spansOf(drawing, 1, false), (Spans{{0, 60}}));
      // The border is 200, and of the line's 80 the surface covers 60, which leaves 10 at either
      // end.
      EXPECT_NEAR(drawing.length(true), 2 * (60 + 40) + 20, 1e-6);
    }
}

TEST_F(HlrElements, APieceOfAFaceHasTheFacesBox) {
  FloatBox box;
  hlr::HlrFrRecord piece;
  piece.elem = flatFace({rectangleRing({1, 2}, {3, 4})}, 5).element;
  ASSERT_EQ(bipbfr(piece, 1, {}, box, error), 0);
  EXPECT_TRUE(isNear(box.lowCorner(), {1, 2, 5}, 1e-5) && isNear(box.highCorner(), {3, 4, 5}, 1e-5));
  // A bare plane is no face with a border, so no box can be found; the call returns 1 and both
  // levels report, the inner one first.
  piece.elem = standin::create(ElementType::Plane);
  EXPECT_EQ(bipbfr(piece, 1, {}, box, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{1027, "TPGBOX  "}, {27, icodText(1, "BIPBFR")}}));
}

TEST_F(HlrElements, AVolumeAndASinglePieceDrawLikeTheirSolid) {
  const Sample drum = cylinder();
  motor.camera = Camera::towards({3, -4, 2});
  show({drum.solid});
  const Drawing expected = draw(kPointerRoute);
  // The piece by itself, then a volume built from the same faces. Both must match the solid to
  // 1e-9 in visible and hidden length, so they have to be meshed alike.
  for (Element body : {drum.pieces[0], standin::createBody(ElementType::Volume, *standin::facesOf(drum.pieces[0]))}) {
    show({body});
    const Drawing drawing = draw();
    EXPECT_NEAR(drawing.length(true), expected.length(true), 1e-9);
    EXPECT_NEAR(drawing.length(false), expected.length(false), 1e-9);
  }
}

TEST_F(HlrElements, TheElementsOwnSagTakesPrecedence) {
  const Sample drum = cylinder(10, 20);
  const auto sagOf = [&](Element element) {
    show({element});
    double sag = 0;
    for (const Drawing::Line& line : draw().lines) {
      const Vec3 middle = between(line.start, line.end, 0.5);
      // The middle of a chord lies inside the circle of radius 10 by its sag. Lines whose middle
      // has y = 0 are not measured.
      if (std::abs(middle.y) > 1e-6) sag = std::max(sag, 10 - std::hypot(middle.x, middle.y));
    }
    return sag;
  };
  const Element wall = drum.faces[2];
  // The ends of a border's chords may themselves lie three tenths of the sag off the curve.
  EXPECT_NEAR(sagOf(drum.solid), 0.03, 0.3 * 0.03);

  // Only a face heeds the set for hidden lines.
  const standin::DisplaySets sets{
      {{platform::DisplaySet::General, {0.01}}, {platform::DisplaySet::HiddenLines, {0.003}}}};
  // Both carry the same sets, so any difference between solid and wall comes from which set is
  // read: the solid follows the general 0.01, the wall alone the 0.003.
  standin::attach(drum.solid, sets);
  standin::attach(wall, sets);
  EXPECT_NEAR(sagOf(drum.solid), 0.01, 0.3 * 0.01);
  EXPECT_LT(sagOf(wall), 0.005);
}

TEST_F(HlrElements, FacesOutsideTheWindowChangeNothingWithinIt) {
  motor.camera = Camera::towards({31, 53, 79});
  motor.keepsTables = true;
  const Element plate = drilledPlate(3).solid;
  show({plate});
  setWindow({-15, 15, -45, -20});
  const Drawing whole = draw();
  // Emptying the kept tables makes the next draw build its own; otherwise it could reuse the whole
  // table and the count of units would prove nothing.
  const std::size_t wholeUnits = std::exchange(motor.kept, {}).at(plate).size();
  const Drawing culled = draw(kFaceByFace);
  // Shows that faces were really left out; without this, equal lengths could also come from a draw
  // that culls nothing.
  EXPECT_LT(motor.kept.at(plate).size(), wholeUnits);
  EXPECT_NEAR(culled.length(true), whole.length(true), 0.05);
  EXPECT_NEAR(draw().length(true), culled.length(true), 1e-9) << "from the table that the host has kept";
}

TEST_F(HlrElements, EachPieceOfASolidIsCulledByItsOwnBox) {
  motor.keepsTables = true;
  const Element row = cubesInRow(3).solid;
  show({row});
  for (double left : {0, 20, 40}) {
    // Each window frames one cube of side 10 with a margin of 1, and the cubes start 20 apart.
    setWindow({left - 1, left + 11, -1, 11});
    EXPECT_NEAR(draw().length(true), 40, 1e-6);
    // The table is taken away after each draw, since it holds the faces of one cube and the next
    // window needs those of another.
    Words kept = std::exchange(motor.kept, {}).at(row);
    // Six faces of the row's eighteen: the other two pieces were culled whole.
    EXPECT_EQ(reinterpret_cast<hlr::HlrPieceList&>(kept[0]).faceCount, 6);
  }
}

TEST_F(HlrElements, WithoutSharedEdgesEachFaceDrawsItsOwnBorder) {
  motor.camera = Camera::towards({1, 2, 3});
  motor.computationMode = 1;
  const Element cube = cuboid({1, 1, 1}).solid;
  motor.addElement(cube);
  motor.addElement(cube, {.translation = {5, 0, 0}});
  // Each of a cube's 12 edges is drawn once by either of its faces: 2 cubes * 6 faces * 4 edges =
  // 48, where shared edges would give 24.
  EXPECT_NEAR(wholeLength(draw()), 2 * 6 * 4, 1e-6);
}

TEST_F(HlrElements, AFaceThatIsNotShownIsNotMeshed) {
  const Sample box = cuboid({4, 4, 4});
  // The sixth face is the top, as the result shows: without it, the line inside the box comes into
  // view.
  FaceLabelTable::of(box.pieces[0]).nth(6).attribute |= hlr::FaceBit::NotShown;
  show({box.solid});
  addLine({{1, 2, 2}, {3, 2, 2}});
  const Drawing drawing = draw();
  EXPECT_EQ(spansOf(drawing, 1, true), (Spans{{1, 3}}));
  // The outline of 16 remains, because the side faces still have those edges; the line adds its 2.
  EXPECT_NEAR(drawing.length(true), 16 + 2, 1e-6);
}

TEST_F(HlrElements, LabelsNeedNotFollowTheOrderOfTheFaces) {
  const Sample box = cuboid({1, 1, 1});
  const FaceLabelTable labels = FaceLabelTable::of(box.pieces[0]);
  // Exchanges the ranks of two labels, so that label order and face order no longer agree while
  // the solid stays the same.
  std::swap(labels.nth(1).ranks()[1], labels.nth(4).ranks()[1]);
  motor.camera = Camera::towards({1, 2, 3});
  show({box.solid});
  // From (1, 2, 3) three edges in each direction are visible. On the paper they measure
  // sqrt(13/14), sqrt(10/14) and sqrt(5/14), which add up to 2.40639, and three times that is the
  // length expected.
  EXPECT_NEAR(draw().length(true), 7.21917, 1e-5);
}

TEST_F(HlrElements, TheBordersOfFilletsAreLeftOutUnderTheSecondAnalysis) {
  const Bracket part = bracket();
  motor.camera = Camera::towards({5, 4, 3});
  show({part.solid});
  const double all = wholeLength(draw());
  EXPECT_NEAR(wholeLength(draw("PROJE001")), all, 1e-9);
  const double filletBorders = 2 * 20 + 2 * kPi;  // its lower arc stays, as a silhouette
  EXPECT_NEAR(all - wholeLength(draw("PROJE002")), filletBorders, 0.05);

  // An imported solid has no history to tell its fillets by, so they are known by their shape, stored or not.
  standin::entity(part.primitives[2]).subtype = PrimitiveType::Import;
  EXPECT_NEAR(all - wholeLength(draw("PROJE002")), filletBorders, 0.05);
  // With the stored kind gone, the shape has to be worked out from the surface itself, with the
  // same result.
  standin::entity(standin::surfaceOf(part.faces.back())).blocks.erase(Block::CanonicalKind);
  EXPECT_NEAR(all - wholeLength(draw("PROJE002")), filletBorders, 0.05);
  // Once the primitive counts as a cylinder again, the history says that this is no fillet, and it
  // overrules the shape: nothing is left out.
  standin::entity(part.primitives[2]).subtype = PrimitiveType::Cylinder;
  EXPECT_NEAR(wholeLength(draw("PROJE002")), all, 0.05);
}

TEST_F(HlrElements, EveryEdgeOfASolidInSeveralPiecesHasItsOwnLabel) {
  motor.camera = Camera::towards({1, 2, 3});
  show({cubesInRow(2).solid});
  std::set<int> labels = labelsOf(draw(kPointerRoute));
  // Two cubes have 12 faces, which are numbered first, so the 24 edges run from 13 to 36.
  EXPECT_EQ(std::tuple(labels.size(), *labels.begin(), *labels.rbegin()), std::tuple(24u, 12 + 1, 12 + 24));

  // A faceted solid numbers form by form: six faces, then twelve borders.
  const Sample faceted = facetedCuboid({1, 1, 1});
  const Element second = standin::create(ElementType::ClosedForm);
  // The second form is a cube of its own, apart from the first, and is chained behind it below.
  standin::setBlock(second, Block::Header, wordsOf(*boxPolyhedron({5, 0, 0}, {6, 1, 1})));
  standin::appendToChain(Chain::ResolvedForms, faceted.solid, second);
  show({faceted.solid});
  labels = labelsOf(draw(kPointerRoute));
  // The first form takes 1 to 6 for faces and 7 to 18 for borders, the second 19 to 24 and 25 to
  // 36. The edges are still 24, but their lowest label is 7.
  EXPECT_EQ(std::tuple(labels.size(), *labels.begin(), *labels.rbegin()), std::tuple(24u, 6 + 1, 36));
}

TEST_F(HlrElements, AnOpenSolidShownWithItsFacesAndATypeThatNoProviderServesAreLeftOut) {
  const Sample sheet = cuboid({2, 2, 2});
  standin::entity(sheet.solid).type = ElementType::OpenSolid;
  // Makes sure of the premise: were the solid not shown with its faces, the test would say nothing
  // about that case.
  ASSERT_NE(platform::lvisvl(sheet.solid), 0);
  const Element unserved = standin::create(3);
  for (const char* mode : {kMotorRoute, kPointerRoute}) {
    show({sheet.solid, unserved});
    addLine({{-1, 1, -1}, {3, 1, -1}});
    const Drawing drawing = draw(mode);
    // The one header belongs to the added line. It passes below the box, so its full length of 4
    // also shows that neither element hides anything.
    EXPECT_EQ(drawing.headers.size(), 1u);
    EXPECT_NEAR(drawing.length(true), 4, 1e-9);
    EXPECT_EQ(drawing.count(false), 0);
  }
}

TEST_F(HlrElements, AnOpenSolidHidesFromBehindAndAFaceSetHidesNothing) {
  motor.camera = Camera::towards({0, 0, -1});
  for (int type : {ElementType::OpenSolid, ElementType::FaceSet}) {
    const Sample sheet = facetedCuboid();
    standin::entity(sheet.solid).type = type;
    standin::entity(sheet.pieces[0]).type = ElementType::OpenForm;
    // Replaces the closed form by a single square, so that there is a sheet with a front and a
    // back.
    standin::setBlock(sheet.pieces[0], Block::Header, wordsOf(*sheetPolyhedron({rectangleRing({0, 0}, {2, 2})})));
    show({sheet.solid});
    addLine({{-1, 1, 5}, {3, 1, 5}});
    // The view is from below and the line lies beyond the sheet. The border gives 8; of the line's
    // 4, an open solid hides the 2 behind the square, a face set none.
    EXPECT_NEAR(draw().length(true), 8 + (type == ElementType::FaceSet ? 4 : 2), 1e-6);
  }
}

TEST_F(HlrElements, FacesAndCurvesAreListedWithTheirLabels) {
  // The 41 above bit 16 is read back by velcol as colour 42 further down.
  constexpr int kAll = 7, kColouredAndMarked = INT_MIN | 41 << 16 | hlr::FaceBit::OwnLineType;
  const Sample box = cuboid();
  const FaceLabelTable labels = FaceLabelTable::of(box.pieces[0]);
  labels.nth(6).attribute |= hlr::FaceBit::NotShown;
  labels.nth(2).attribute = kColouredAndMarked;

  ScopedDescriptor faces, curves, faceOrigins, curveOrigins;
  ASSERT_EQ(sorfjb(box.solid, 0, kAll, platform::data, faces, platform::data, curves, faceOrigins, curveOrigins, error),
            0);
  // A box has 12 edges, and each is listed once for either of its two faces, hence 24 curves.
  ASSERT_EQ(std::tuple(faces.count, curves.count, faceOrigins.count, curveOrigins.count), std::tuple(6, 24, 6, 24));
  // The tables count from 1, so index 2 is the second face.
  const ListedFace second = faces.table<ListedFace>()[2];
  EXPECT_EQ(std::tuple(second.serial, second.face, second.attribute, std::abs(second.sense)),
            std::tuple(2, box.faces[1], kColouredAndMarked, 1));
  for (int n : oneTo(12)) {
    // The two entries of edge n stand next to each other, at 2n - 1 and 2n.
    const ListedCurve earlier = curves.table<ListedCurve>()[2 * n - 1], later = curves.table<ListedCurve>()[2 * n];
    // One entry of the pair carries the edge's number, which follows the 6 faces, and the other
    // has 0. It is the later one, unless that belongs to the sixth face, which is not shown; then
    // the earlier one takes over.
    EXPECT_EQ(std::pair(earlier.number, later.number),
              later.faceSerial == 6 ? std::pair(6 + n, 0) : std::pair(0, 6 + n));
    const CurveOrigin origin = curveOrigins.table<CurveOrigin>()[2 * n];
    EXPECT_EQ(std::tuple(origin.curve, origin.form, origin.label),
              std::tuple(earlier.curve, box.pieces[0], later.faceSerial));
  }

  // Without their own attributes, the faces lend the element's word their colour and show state. The list grows.
  ASSERT_EQ(sorfcb(box.pieces[0], 65, 0, platform::data, faces, platform::data, curves, error), 0);
  // The second call appends its 6 faces to the 6 already listed, so its entries are found from
  // index 7 on.
  ASSERT_EQ(faces.count, 12);
  int colour = 0, shown = 1;
  platform::velcol(faces.table<ListedFace>()[6 + 2].attribute, colour);
  platform::velshp(faces.table<ListedFace>()[6 + 6].attribute, shown);
  // The first face has no attribute of its own and keeps the plain 65; the second adds its colour,
  // and the sixth its hidden state.
  EXPECT_EQ(std::tuple(faces.table<ListedFace>()[6 + 1].attribute, colour, shown), std::tuple(65, 42, 0));
}

TEST_F(HlrElements, TheListsOfALabelAreMadeBeforeTheFormsAreWalked) {
  // Collects the codes over all runs, as each run fails at a different allocation and so reports a
  // different step.
  const Sample box = cuboid();
  std::set<int> refusals;
  failEachAllocation([&] {
    ScopedDescriptor faces, curves;
    const int result =
        sorfcb(box.pieces[0], 0, platform::Listing::Curves, platform::data, faces, platform::data, curves, error);
    // A refused allocation must come out as a failure, and a run without one must succeed.
    EXPECT_EQ(result, standin::allocationFailed() ? 1 : 0);
    for (const standin::SentReport& report : takeReports())
      if (report.text == "SORFCB; ") refusals.insert(report.code);
  });
  // The faces and ranks of a label, then its links and curves; each with room for 30 before the first label.
  for (int code : {13036, 14036, 15036, 16036}) EXPECT_TRUE(refusals.contains(code)) << code;
}

TEST_F(HlrElements, AHostCallThatFailsWhileASolidIsTakenInIsReportedAtItsStep) {
  // Easy to recognise in the reports, where it stands alone or is added to a step's base, as in
  // 7077 and 10077.
  constexpr int kRefused = 77;
  const struct {
    const char* call;
    bool exact;
    const char* mode;
    bool whileCounting;  ///< then the solid is still taken in when the pieces are made
    Reports expected;    ///< innermost first
  } cases[] = {
      {"vipmdv", true, kPointerRoute, true, {{kRefused, icodText(1, "VSHPAR")}}},
      {"sofrsx", true, kMotorRoute, true, {{kRefused, icodText(1, "VSHXF1")}, {kRefused, icodText(4, "VSHXFA")}}},
      {"giurec", true, kMotorRoute, false, {{kRefused, icodText(1, "VSHXFA")}, {kRefused, icodText(21, "VSHPAR")}}},
      {"soxpa1", true, kMotorRoute, false, {{7000 + kRefused, "SORFCB; "}, {kRefused, icodText(1, "SOXNFR")}}},
      {"soacvf", true, kPointerRoute, false, {{10000 + kRefused, "SORFCB; "}, {kRefused, icodText(1, "SOXNFR")}}},
      {"sofrnx", true, kMotorRoute, false, {{kRefused, icodText(10, "SOXNFR")}, {kRefused, icodText(4, "VSHNFR")}}},
      {"solnfr", false, kMotorRoute, true, {{kRefused, icodText(6, "VSHXFA")}, {kRefused, icodText(21, "VSHPAR")}}},
  };
  for (const auto& [call, exact, mode, whileCounting, expected] : cases) {
    SCOPED_TRACE(call);
    // A fresh motor for each case, so that no scene or kept table of the one before can hide the
    // failing call.
    motor = SceneMotor{};
    show({exact ? cuboid({2, 2, 2}).solid : facetedCuboid().solid});
    addLine({{-1, 1, 5}, {3, 1, 5}});
    const double whole = draw(mode).length(true);
    // Armed after the reference draw, so that the first such call of the next draw fails.
    ASSERT_TRUE(standin::failCallOf(call, 1, kRefused));
    const Drawing drawing = motor.draw(mode);
    EXPECT_TRUE(standin::callFailed());
    EXPECT_EQ(drawing.status, 0);
    // A failure while counting costs nothing, as the solid is taken in later. Otherwise the solid
    // is missing and just the line above it remains, 4 long.
    EXPECT_NEAR(drawing.length(true), whileCounting ? whole : 4, 1e-9);
    const Reports reports = takeReports();
    for (const standin::SentReport& report : expected)
      EXPECT_EQ(std::count(reports.begin(), reports.end(), report), 1) << report.text;
    standin::failCall(0);
  }
}

TEST_F(HlrElements, OnlyTheMotorRouteTakesThePiecesThatTheHostKeeps) {
  const Sample box = cuboid({2, 2, 2});
  show({box.solid});
  const double meshed = draw(kPointerRoute).length(true);
  // The kept table holds a square of side 10 instead of the box of side 2, so the length tells
  // which one was drawn: 40 for the table, the meshed length for the box.
  motor.kept[box.solid] = tableByFace(*sheetPolyhedron({rectangleRing({0, 0}, {10, 10})}), true);
  EXPECT_NEAR(draw(kPointerRoute).length(true), meshed, 1e-9);
  EXPECT_NEAR(draw(kMotorRoute).length(true), 40, 1e-9);
}

TEST_F(HlrElements, AnItemInViewIsDrawnWhateverComesBeforeIt) {
  const Element plane = standin::create(ElementType::OpenForm, platform::ItemKind::Faces);
  standin::addParent(plane, standin::createPlane({}));
  // The second item lies outside the window and the plane has no bounds; neither may stop the
  // others from being drawn.
  const Element group = groupOf({squareItem(0, 0), squareItem(50, 0), squareItem(1, 1), plane});
  setWindow({-5, 5, -5, 5});
  show({group});
  const Drawing drawing = draw(kPointerRoute);
  // The upper square shows its whole border of 8. It covers the lower one from x = 1 to 2, so of
  // that border 4 is visible and 4 is hidden.
  EXPECT_NEAR(drawing.length(true), 8 + 4, 1e-6);
  EXPECT_NEAR(drawing.length(false), 4, 1e-6);
  EXPECT_EQ(labelsOf(drawing).size(), 8u);

  // A group without items comes first here and must not end the walk over the scene.
  show({groupOf({}), squareItem(0, 0)});
  EXPECT_NEAR(draw().length(true), 8, 1e-6);

  FloatBox box;
  int empty = 0;
  ASSERT_EQ(itmbel(group, 0, box, empty, error), 0);
  // Index 0 asks for the whole group. The squares reach from x = 0 to 52 and up to z = 1, and the
  // unbounded plane adds nothing.
  EXPECT_EQ(box, (FloatBox{0, 52, 0, 2, 0, 1}));
  ASSERT_EQ(itmbel(group, 2, box, empty, error), 0);
  EXPECT_EQ(box, (FloatBox{50, 52, 0, 2, 0, 0}));
  ASSERT_EQ(itmbel(groupOf({}), 0, box, empty, error), 0);
  // An empty group is a success with the flag set, and its box is left inverted.
  EXPECT_TRUE(empty == 1 && box.xMin > box.xMax);
  // The group has four items, so the fifth is refused.
  EXPECT_EQ(itmbel(group, 5, box, empty, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{256, icodText(4, "ITMBEL")}}));
}

TEST_F(HlrElements, AnExpandedElementDrawsItsFormsAndLeavesTheModelAsItWas) {
  show({twoBlocks()});
  const int elements = standin::elementCount();
  EXPECT_NEAR(draw().length(true), 8, 1e-6);
  // This window starts in the gap between the cubes, so the second one alone is drawn, with its
  // outline of 4.
  setWindow({1.5, 4, -1, 2});
  EXPECT_NEAR(draw().length(true), 4, 1e-6);
  // Forms made for the expansion must be gone again after both draws.
  EXPECT_EQ(standin::elementCount(), elements);

  int count = 0;
  WorkArrayDescriptor forms;
  // An element with no expansion attached has no forms to give.
  EXPECT_EQ(grnnfr(standin::create(38), count, forms, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{300, "I4ERINT=      302 ( GRNNFR  );"}}));
}

TEST_F(HlrElements, AnExpandedElementCountsItsFacesFromItsValues) {
  // Whole numbers travel in the list of floats by their bit pattern, so an ordinary 1.0f would not
  // be read as 1.
  const float one = std::bit_cast<float>(1), many = std::bit_cast<float>(1000);
  const std::pair<std::vector<float>, int> cases[] = {
      {{0, 8999}, 6}, {{one, 1, 7, 7, 7, 24999}, 10}, {{one, 2, 7, 7, 7, 5}, 0}, {{many, 0, 0}, 0}, {{}, 0}};
  for (const auto& [values, faces] : cases) {
    int count = -1;
    // The call returns 1 exactly when no faces can be counted, and that is also when it reports.
    EXPECT_EQ(grnxfa(twoBlocks(values), count, error, 1), faces == 0);
    EXPECT_EQ(count, faces);
    EXPECT_EQ(takeReports(), (faces == 0 ? Reports{{27, icodText(1, "GRNXFA")}} : Reports{}));
  }
}

TEST_F(HlrElements, LackOfMemoryNeverPassesForADrawing) {
  motor.camera = Camera::from({90, -120, 70});
  for (Element element : {cylinder(2, 3).solid, openSkin().skin, groupOf({squareItem(0, 0), squareItem(1, 1)}),
                          facetedCuboid().solid, freeFormSurface(1, 1)}) {
    show({element});
    const double whole = draw().length(true);
    const int elements = standin::elementCount();
    failEachAllocation([&] {
      const Drawing drawing = motor.draw();
      // A draw may fail openly through its status; if it claims success, it must have the full
      // length. A partial drawing with status 0 is what this test rules out.
      if (drawing.status == 0) {
        EXPECT_NEAR(drawing.length(true), whole, 1e-9) << ::testing::PrintToString(takeReports());
      }
      // Holds for failed runs too: elements made on the way must be removed even when memory runs
      // out.
      EXPECT_EQ(standin::elementCount(), elements);
    });
    // Drops the reports of the failed runs before the next element; the message above takes them
    // only if its check fails.
    takeReports();
  }
}

}  // namespace
}  // namespace yelt
