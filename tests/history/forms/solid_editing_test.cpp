/*
 * Checks how solids are created, edited and recoloured, by reading back the blocks of simulated
 * host elements word by word. A test typically builds a sample solid, calls a routine by its short
 * host name, then compares blocks, element counts and reports. Many routines return a status and
 * also write the fixture's error word, and takeReports hands over the messages gathered so far, so
 * the order of calls matters. Where failEachAllocation is used, the same operation runs repeatedly
 * with memory refused, and a failed run must leave no half-made elements.
 */
#include "history/forms/solid_editing.h"

#include "history/forms/display_attributes.h"
#include "history/forms/face_labels.h"
#include "history/forms/form_access.h"
#include "history/forms/positioning.h"
#include "history/records/primitive_geometry.h"
#include "history/records/solid_status.h"
#include "platform/visual_words.h"
#include "samples/histories.h"
#include "samples/shapes.h"
#include "samples/solids.h"
#include "standin/entities/standing.h"
#include "standin/geometry/curve.h"
#include "support/element_stack.h"
#include "tests/fixture.h"
#include "tests/history/elements.h"

namespace yelt {
namespace {

using SolidEditing = HostTest;
using DisplayAttributes = HostTest;

// Widens sixteen-bit words to ints, so that an index in the result is the word's offset in the
// block.
Ints wordsOf(Element element, int block, int count) {
  const auto words = blockOf(element, block).table<std::int16_t>(0, count);
  return {words.begin(), words.end()};
}

// The second argument of solmod is a set of bits with one pointer per bit, so 3 takes two pointers
// and 1 takes one. Here the first slot turns from 0 into 10160, the second keeps its 5 and the
// surplus third pointer is not written.
TEST_F(DisplayAttributes, WithoutAnElementOnlyTheGivenSlotsAreFilled) {
  int first = 0, second = 5, untouched = 0;
  solmod(0, 3, &first, &second, &untouched);
  solmod(0, 0, &untouched, &untouched, &untouched, &untouched);
  solmod(0, 0);
  EXPECT_EQ((Ints{first, second, untouched}), (Ints{10160, 5, 0}));
  for (const auto& [parameter, expected] : {std::pair{1, 64}, {0, 128}}) {
    standin::displayMode() = parameter;
    // The slot is set back to 0 within the call, so that the answer of the round before cannot
    // satisfy the check.
    solmod(0, DisplayAttribute::Mode, &(first = 0));
    EXPECT_EQ(first, expected);
  }
}

TEST_F(DisplayAttributes, TheVersionSpreadsAndStaysInsideTheHistoryBlock) {
  const samples::Bracket part = samples::bracket();
  csgecs(part.solid, StatusBit::Exact, 255, error);
  const Ints history = wordsOf(part.solid, Block::History, 8);
  int version = 77, second = 5, read = -1;
  solmod(part.solid, 3, &version, &second);
  // The same pair sits at different offsets: words 1 and 2 of the solid's header, words 0 and 1 of
  // a primitive's parameters, words 6 and 3 of a piece's header.
  EXPECT_EQ(wordsOf(part.solid, Block::Header, 3), (Ints{9, 77, 5}));
  EXPECT_EQ(wordsOf(part.primitives[2], Block::Parameters, 2), (Ints{77, 5}));
  for (Element piece : {part.pieces[0], part.shapePiece, part.inputPiece}) {
    const Ints head = wordsOf(piece, Block::Header, 7);
    EXPECT_EQ((Ints{head[6], head[3]}), (Ints{77, 5}));
  }
  EXPECT_EQ(wordsOf(part.solid, Block::History, 8), history);
  solver(part.solid, read, error);
  EXPECT_EQ(read, 0);

  // As built, the history block had no place for the version: its eight words stayed as they were
  // and solver read 0. One more entry gives it room as the ninth word.
  standin::entity(part.solid).blocks[Block::History].push_back(0);
  solmod(part.solid, 1, &version);
  EXPECT_EQ(wordsOf(part.solid, Block::History, 9).back(), 77);
  solver(part.solid, read, error);
  EXPECT_EQ(read, 77);
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(DisplayAttributes, ColourAndModeComeBackTogether) {
  const samples::Bracket part = samples::bracket();
  standin::addParent(part.inputForm, part.pieces[0]);  // a shared piece is changed once
  // This and the next line are references into stored blocks, so the checks below see what the
  // latest solmod left there.
  const FaceLabel& face = FaceLabelTable::of(part.pieces[0]).nth(2);
  const int& primitive = *blockOf(part.primitives[0], Block::Parameters).record<int>(4);

  for (int colour : {6, 7}) {
    for (int mode : {64, 128 | 0x2600}) {
      solmod(part.solid, 12, &colour, &mode);
      int read = 0;
      platform::velcol(face.attribute, read);
      EXPECT_EQ(read, colour);
      EXPECT_LT(face.attribute, 0);
      EXPECT_EQ(face.attribute & 0x3FC0, mode);

      const Ints before{face.attribute, primitive};
      // The exclusive or makes the second mode differ in both rounds: 0x40 becomes 0x880 and
      // 0x2680 becomes 0x2E40.
      int otherColour = 30, otherMode = mode ^ 0x8C0;
      solmod(part.solid, 12, &otherColour, &otherMode);
      EXPECT_NE(face.attribute, before[0]);
      EXPECT_NE(primitive, before[1]);
      // A negative set of bits takes no pointers and brings back the values that the previous
      // solmod replaced.
      solmod(part.solid, -12);
      EXPECT_EQ((Ints{face.attribute, primitive}), before);
    }
  }
  solmod(part.solid, 0);
  EXPECT_GT(face.attribute, 0);
}

TEST_F(DisplayAttributes, RefusalsAndMessages) {
  const samples::Sample box = samples::cuboid();
  const int attribute = FaceLabelTable::of(box.pieces[0]).nth(1).attribute;
  int colour = 3;
  standin::attach(box.solid, standin::Standing{.overlaid = true});
  solmod(box.solid, DisplayAttribute::Colour, &colour);
  EXPECT_EQ(FaceLabelTable::of(box.pieces[0]).nth(1).attribute, attribute);

  const Element plane = primitiveWith(PrimitiveType::SplitPlane);
  solmod(plane, DisplayAttribute::Colour, &colour);
  EXPECT_LT(standin::entity(plane).visual, 0);

  solmod(standin::create(ElementType::OpenForm, 51), 0);
  solmod(box.solid, 16);
  solmod(standin::create(ElementType::Point), 0);
  solmod(standin::create(ElementType::ClosedForm), 0);
  // Reports are taken only once here, so a message from the overlaid solid or the split plane
  // would show up as an extra entry.
  EXPECT_EQ(takeReports(), (Reports{{700, " ERREUR CALCUL NB.ARGTS SOLMOD ;"},
                                    {700, " IER ADRPSO OU ADRPSU SUR SOLIDE ;"},
                                    {2186, "SOLMO2  "},
                                    {700, " IER SOLMO2 SUR SOLIDE ;"}}));
}

TEST_F(SolidEditing, ANewSolidIsWholeOrAbsent) {
  const Ints parents{primitiveWith(PrimitiveType::Cuboid), primitiveWith(PrimitiveType::Cone)};
  const samples::HistoryWords history = samples::oneSidedHistory(2);
  Element solid = 0;
  failEachAllocation([&] {
    const int failed = defsol(17, 0, 1, history.data(), 1, parents.data(), 2, solid, error);
    EXPECT_EQ(failed, standin::allocationFailed());
    // The runs share the two primitives, so a solid left behind by a failed run would raise the
    // later counts above 2 and 3.
    EXPECT_EQ(standin::elementCount(), error == 0 ? 3 : 2);
  });
  EXPECT_EQ(parentsOf(solid), parents);
  EXPECT_EQ(parentLinksOf(solid)[1].kind, 6);
  // The leading 4 counts itself and three tree words; the version 10160 follows the tree. The
  // value 1 - 32768 is -32767, a 1 with the top bit of the word set.
  EXPECT_EQ(wordsOf(solid, Block::History, 8), (Ints{4, 1 - 32768, 1, 2, 10160, 0, 0, 0}));
  EXPECT_EQ(wordsOf(solid, Block::Header, 4), (Ints{0, 10160, 1, 0x3C00}));

  defsol(17, 0, 1, history.data(), 3, parents.data(), 2, solid, error);
  defsol(17, 0, 1, history.data(), 2, parents.data(), 1, solid, error);
  EXPECT_EQ(takeReports(), (Reports{{4186, "DEFSOL  "}, {6186, "DEFSOL  "}}));
}

TEST_F(SolidEditing, TheWholeBranchFormSharesTheFacesAndLeavesNoOrphans) {
  const samples::Sample cubes = samples::cubesInRow(2);
  const std::vector<Element> before = standin::allElements();
  failEachAllocation([&] {
    // The return value stays 0 even when memory is refused; only the error word tells.
    EXPECT_EQ(solurb(cubes.solid, error), 0);
    EXPECT_EQ(error, standin::allocationFailed() ? 36 : 0);
    // Only the renewal of block 195 fails with the form in place.
    for (Element form : formsAfterHolder(cubes.solid)) {
      // The three new elements are the form and its two pieces, which copy the blocks but keep the
      // same faces as parents. Deleting the form has to take the pieces along, so that the next
      // run starts from the same elements.
      EXPECT_EQ(standin::elementCount(), std::ssize(before) + 3);
      EXPECT_EQ(wordsOf(form, Block::History, 4), wordsOf(cubes.solid, Block::History, 4));
      EXPECT_EQ(parentsOf(parentOf(form, 2)), parentsOf(cubes.pieces[1]));
      EXPECT_EQ(standin::entity(parentOf(form, 2)).blocks, standin::entity(cubes.pieces[1]).blocks);
      EXPECT_EQ(sobrdx(form, error), 0);
    }
    EXPECT_EQ(standin::allElements(), before);
  });

  const Element faceted = samples::facetedCuboid().solid;
  solurb(faceted, error);
  EXPECT_EQ(chainOf(faceted, Chain::ResolvedForms).size(), 1u);
}

TEST_F(SolidEditing, StoredIdentities) {
  const Element first = primitiveWith(PrimitiveType::Cuboid), second = primitiveWith(PrimitiveType::Cone);
  const Element solid = solidOf({first, second});
  standin::attach(second, standin::Standing{.version = 4});
  ASSERT_EQ(sonuv2(solid, 1, error), 0);
  // An entry changes only if element and version both match. The first is stored with version 1,
  // not 2, and the solid is not among its own primitives, so only the third call takes effect: 4
  // becomes 9, and the 0 before it leaves the element number alone.
  somnib(solid, 0, first, 2, 0, 8, error);
  somnib(solid, 0, solid, 1, 0, 8, error);
  somnib(solid, 0, second, 4, 0, 9, error);
  EXPECT_EQ(valuesOf(blockOf(solid, Block::SmartShape).as<int>()), (Ints{first, 1, second, 9}));

  EXPECT_EQ(sobrlx(solid, standin::create(ElementType::ClosedForm), error), 1);
  EXPECT_EQ(takeReports(), (Reports{{2186, " SOBRLX;"}}));
}

TEST_F(SolidEditing, IndirectionsBecomeWhatTheyStandFor) {
  const Element plain = standin::create(ElementType::Indirection, ElementType::Curve);
  const Element refined = standin::create(ElementType::Indirection, ElementType::Primitive);
  // The subtype that refined will take, 7, waits in a block of its own until the conversion. The
  // other indirection, plain, is reached only through refined, as its parent.
  StoredBytes{}.at(0, 7).storeAs(refined, Block::StoredSubtype);
  standin::entity(refined).identifier = "PIN";
  standin::attach(plain, standin::Standing{.accessible = false});
  standin::addParent(refined, plain);
  const Element solid = solidOf({refined});

  somppa(solid, 1, 0, error);
  EXPECT_EQ(typeOf(plain), ElementType::Indirection);
  // A family of three has room enough without a work array.
  ASSERT_TRUE(standin::failCallOf("altes64"));
  ASSERT_EQ(somppa(solid, 1, 1, error), 0);
  EXPECT_FALSE(standin::callFailed());
  EXPECT_EQ(kindOf(plain), (TypeAndSubtype{3, 0}));
  EXPECT_EQ(kindOf(refined), (TypeAndSubtype{255, 7}));
  // The block is dropped once its subtype is taken over. The conversion also opens the
  // inaccessible element and names the one without an identifier, but keeps an existing name.
  EXPECT_FALSE(blockOf(refined, Block::StoredSubtype));
  EXPECT_TRUE(standin::standingOf(plain).accessible);
  EXPECT_NE(standin::entity(plain).identifier, "");
  EXPECT_EQ(standin::entity(refined).identifier, "PIN");

  EXPECT_EQ(solres(plain, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{1, "SOLRES  "}}));

  // One of six needs the array for its members, their types and subtypes.
  const Element large = solidOf({primitiveWith(PrimitiveType::Cuboid), primitiveWith(PrimitiveType::Cone),
                                 primitiveWith(PrimitiveType::Sphere), primitiveWith(PrimitiveType::Torus),
                                 primitiveWith(PrimitiveType::Cylinder)});
  ASSERT_TRUE(standin::failCallOf("altes64"));
  EXPECT_EQ(somppa(large, 1, 1, error), 1);
  EXPECT_TRUE(standin::callFailed());
  EXPECT_EQ(takeReports(), (Reports{{20036, "SOMPPA ;"}}));
}

TEST_F(SolidEditing, TheMatrixAlongAPath) {
  using platform::Placement;
  const Element instance = standin::create(ElementType::Instance);
  const Element macro = primitiveWith(PrimitiveType::Macro), cone = primitiveWith(PrimitiveType::Cone);
  const Element beyond = primitiveWith(PrimitiveType::Cuboid);
  // The first three vectors are the images of the axes and the last is the shift: the instance
  // turns x into y, the macro moves by 5 along x, the cone mirrors x and doubles lengths.
  standin::setBlock(instance, Block::Header, std::vector{Placement{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {}}});
  standin::setBlock(macro, Block::Header, std::vector{Placement{.translation = {5, 0, 0}}});
  standin::setBlock(cone, Block::Header, std::vector{Placement{{-2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {}}});
  standin::setBlock(beyond, Block::Header, std::vector{Placement{.translation = {0, 0, 99}}});

  // The deepest element acts first. In the second case (1, 0, 0) becomes (-2, 0, 0) by the cone,
  // (3, 0, 0) by the macro and (0, 3, 0) by the instance; the cuboid beyond the cone adds nothing,
  // or z would not be 0. Without the cone the third case gives (6, 0, 0), then (0, 6, 0). Stopping
  // at the solid leaves only the turn, (0, 1, 0).
  const struct {
    Ints path;
    int mode, kind, orientation;
    Vec3 image;
  } cases[] = {{{}, 0, MatrixKind::Identity, 1, {1, 0, 0}},
               {{instance, solidOf({}), macro, cone, beyond}, 0, MatrixKind::Similarity, -1, {0, 3, 0}},
               {{instance, macro, cone}, PathEnd::BeforeLast, MatrixKind::Isometry, 1, {0, 6, 0}},
               {{instance, solidOf({}), macro}, PathEnd::FirstSolid, MatrixKind::Isometry, 1, {0, 1, 0}}};
  Placement matrix;
  int kind = 0, orientation = 0;
  for (const auto& test : cases) {
    ElementStack<> stack;
    ASSERT_TRUE(stack.create());
    for (Element element : test.path) ASSERT_TRUE(stack.push(element));
    ASSERT_EQ(solmpp(stack.handle(), test.mode, kind, orientation, matrix, error), 0);
    EXPECT_EQ((Ints{kind, orientation}), (Ints{test.kind, test.orientation}));
    EXPECT_TRUE(isNear(matrix.mapPoint({1, 0, 0}), test.image));
  }
  solmpp(0, 0, kind, orientation, matrix, error);
  EXPECT_EQ(takeReports(), (Reports{{1344, "SOLMPP ;"}}));
}

TEST_F(SolidEditing, ASweepNeedsLimitsThatFitTheirModes) {
  const Element plane = standin::create(ElementType::Plane), bare = standin::create(ElementType::Plane);
  standin::setBlock(plane, Block::Header, std::vector{platform::PlaneData::of({}, {1, 0, 0}, {0, 1, 0})});
  // Starts at -1 to show that a refused sweep sets its output to 0.
  Element primitive = -1;
  for (const auto& [firstMode, secondMode] : {std::pair{2, 0}, {0, 1}, {1, 1}})
    EXPECT_EQ(swepri1({0, 0, 1}, 0, nullptr, plane, firstMode, 0, plane, secondMode, 5, bare, primitive, error), 1);
  EXPECT_EQ(primitive, 0);
  EXPECT_EQ(takeReports(), (Reports{{5256, "SWEPRI1;"}, {10256, "SWEPRI1;"}, {9202, "SWEPRI1;"}}));
}

TEST_F(SolidEditing, ASweptProfileLiesBetweenItsLimits) {
  Ints profile;
  for (const auto& side : samples::polygon({{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0}}))
    profile.push_back(standin::createCurve(side));
  const Element plane = standin::create(ElementType::Plane);
  standin::setBlock(plane, Block::Header, std::vector{platform::PlaneData::of({}, {1, 0, 0}, {0, 1, 0})});
  const int before = standin::elementCount();
  Element prism = 0;
  ASSERT_EQ(swepri1({0, 0, 1}, 4, profile.data(), plane, 0, -2, 0, 0, 5, 0, prism, error), 0);
  // Only the primitive is added; its two limit planes are not elements of their own.
  EXPECT_EQ(standin::elementCount(), before + 1);
  // An equation a, b, c, d means ax + by + cz + d = 0, so limits at -2 and 5 along z give d = 2
  // and d = -5.
  for (const auto& [index, offset] : {std::pair{1, 2.0}, {2, -5.0}}) {
    std::vector<double> equation(4);
    soclpt(prism, GeometricItem::Plane, index, equation.data(), error);
    EXPECT_EQ(equation, (std::vector{0.0, 0.0, 1.0, offset}));
  }
}

}  // namespace
}  // namespace yelt
