/*
 * Copies, reverses and shortens curves, copies primitives and builds new ones from profiles.
 * Geometry is compared as the points that a path runs through, and stored data block by block.
 * Element counts taken before and after a call show that a refused copy leaves nothing behind and
 * that a discarded one takes its support plane with it.
 */
#include "history/records/operation_details.h"
#include "history/wires/canonical_primitives.h"
#include "history/wires/composite_curves.h"
#include "history/wires/primitive_copies.h"
#include "standin/entities/primitive_elements.h"
#include "standin/entities/standing.h"
#include "tests/history/wire_fixture.h"

namespace yelt {
namespace {

using standin::elementCount;

struct CurveCopies : WireTest {
  /// A line, an arc that runs backwards, and a curve of two arcs.
  Element mixedWire() {
    // A minus sign runs an element backwards: the arc goes from (0, 10), where the line ends, to
    // (10, 0), where the last curve starts.
    return composite({line({0, 20, 0}, {0, 10, 0}), -arc(10, 0, kPi / 2),
                      standin::createCurve(samples::arc({15, 0, 0}, 5, {2, 2}))});
  }

  Element copy = -1;
};

TEST_F(CurveCopies, ASquareIsTurnedAndMoved) {
  const Element square = composite(lines({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
  ASSERT_EQ(dplccv(square, kTurned, copy, error), 0);
  // kTurned takes (x, y) to (10 - y, x), so the corner (1, 1) lands on (9, 1).
  EXPECT_TRUE(runsThrough({copy}, {{10, 0, 0}, {10, 1, 0}, {9, 1, 0}, {9, 0, 0}, {10, 0, 0}}));

  const int before = elementCount();
  // With zAxis the sum of the other two axes, the placement flattens space into a plane and cannot
  // be used.
  dplccv(square, {.zAxis = {1, 1, 0}, .translation = {}}, copy, error);
  EXPECT_EQ(error, 27);
  EXPECT_EQ(copy, 0);
  EXPECT_EQ(elementCount(), before);
}

TEST_F(CurveCopies, EveryKindOfEdgeFollowsEveryKindOfPlacement) {
  const Ints sources{mixedWire(), line({1, 2, 3}, {4, 4, 4}), arc(3, 1, 5),
                     standin::createCurve(samples::arc({1, 1, 1}, 2, {0, 3}))};
  const Placement mirrored{.xAxis = {-1, 0, 0}, .translation = {}}, doubled{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 1}};
  // These axes differ in length and are not square to each other, so a circle does not stay a
  // circle. The point (1, 2, 3) goes to 1·(2, 0, 1) + 2·(1, 1, 0) + 3·(0, 0, 1) + (0, 5, 0) = (4,
  // 7, 4).
  const Placement sheared{{2, 0, 1}, {1, 1, 0}, {0, 0, 1}, {0, 5, 0}};
  const int before = elementCount();
  for (const Placement& placement : {Placement{}, kTurned, mirrored, doubled, sheared}) {
    for (Element source : sources) {
      ASSERT_EQ(dplccv(source, placement, copy, error), 0);
      EXPECT_EQ(typeOf(copy), typeOf(source));
      const auto originals = *standin::edgesOfWire(source), images = *standin::edgesOfWire(copy);
      ASSERT_EQ(images.size(), originals.size());
      for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i].reversed, originals[i].reversed);
        // 0.3 is off the middle, so an image that runs the other way or spaces its points
        // differently is noticed.
        for (double fraction : {0.0, 0.3, 1.0})
          EXPECT_TRUE(isNear(standin::Curve::of(images[i].edge)->pointAt(fraction),
                             placement.mapPoint(standin::Curve::of(originals[i].edge)->pointAt(fraction))));
      }
      discard(copy);
      EXPECT_EQ(elementCount(), before) << "a support plane goes with its conic";
    }
  }
}

TEST_F(CurveCopies, AShrunkMemberKeepsItsFormerRange) {
  const Element wire = composite(lines({{0, 0, 0}, {4, 0, 0}}));
  standin::setBlock(firstOnChain(wire, Chain::Members), Block::Range, std::vector{0.0, 0.0, 0.0, 1.0, 4.0, 0.0});
  // The stored values follow the doubled x axis: 1 becomes 2 and 4 becomes 8.
  ASSERT_EQ(dplccv(wire, {.xAxis = {2, 0, 0}, .translation = {}}, copy, error), 0);
  EXPECT_EQ(valuesOf(blockOf(firstOnChain(copy, Chain::Members), Block::Range).as<double>()),
            (std::vector{0.0, 0.0, 0.0, 2.0, 8.0, 0.0}));

  // A conic keeps its former angles after its empty ones; moved, it is turned through the former.
  const Element round = composite({arc(2, 0, kPi)});
  const Element member = firstOnChain(round, Chain::Members);
  std::vector<double> conic = valuesOf(blockOf(member, Block::Header).as<double>());
  ASSERT_EQ(conic.size(), 7u);
  // The angles are the last two of seven numbers. Emptied and followed by the former pair they
  // make nine, and a move along z must hand on all four unchanged.
  conic[5] = conic[6] = 0;
  conic.insert(conic.end(), {0.5, 1.5});
  standin::setBlock(member, Block::Header, conic);
  ASSERT_EQ(dplccv(round, {.translation = {0, 0, 5}}, copy, error), 0);
  const std::vector<double> moved = valuesOf(blockOf(firstOnChain(copy, Chain::Members), Block::Header).as<double>());
  ASSERT_EQ(moved.size(), 9u);
  EXPECT_EQ((std::vector(moved.begin() + 5, moved.end())), (std::vector{0.0, 0.0, 0.5, 1.5}));
}

TEST_F(CurveCopies, ACopyDoesNotLieOnThePlaneOfAnOverlaidModel) {
  const Element source = arc(1, 0, 1);
  const auto planeOf = [](Element curve) { return parentOf(standin::edgeOf(curve), 1); };
  dplccv(source, {}, copy, error);
  EXPECT_EQ(planeOf(copy), planeOf(source));
  // A copy that is not moved shares the plane of its source until that plane is marked as
  // overlaid; then it gets another plane with the same geometry.
  standin::attach(planeOf(source), standin::Standing{.overlaid = true});
  dplccv(source, {}, copy, error);
  EXPECT_NE(planeOf(copy), planeOf(source));
  EXPECT_TRUE(runsThrough({copy}, cornersOf({source})));
}

TEST_F(CurveCopies, ReversingTwiceRestoresACompositeCurve) {
  const Element wire = mixedWire();
  // Reversal works in place, so the entity is copied first; two reversals must restore its blocks
  // and not just its path.
  const standin::Entity before = standin::entity(wire);
  ASSERT_EQ(invccv(wire, error), 0);
  EXPECT_TRUE(runsThrough({wire}, {{20, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 20, 0}}));
  // Reversal puts the line last. It alone is 10 long; the arc and the curve of two arcs each
  // measure about 15.7.
  EXPECT_NEAR(blockOf(wire, Block::Lengths).as<double>()[4], 10, 1e-9);
  ASSERT_EQ(invccv(wire, error), 0);
  EXPECT_TRUE(runsThrough({wire}, {{0, 20, 0}, {0, 10, 0}, {10, 0, 0}, {20, 0, 0}}));
  EXPECT_EQ(standin::entity(wire).blocks, before.blocks);

  EXPECT_EQ(invccv(line({}, {1, 0, 0}), error), 1);
  EXPECT_EQ(error, 222);
}

TEST_F(CurveCopies, RemovingAMemberKeepsTheSensesOfTheOthers) {
  // 49 members need a second unit of sense bits, and 48 do not.
  Ints pieces;
  Points expected;
  for (double x = 0; x < 49; ++x) {
    const Vec3 from{x, 0, 0}, to{x + 1, 0, 0};
    // Every third piece is drawn from its far end and then negated, so the path still runs forward
    // while the senses vary. If the senses did not move up with the members after a removal,
    // pieces would be turned round.
    pieces.push_back(pieces.size() % 3 == 0 ? -line(to, from) : line(from, to));
    // Only far ends are recorded, because the first piece is removed and the path then starts at x
    // = 1.
    expected.push_back(to);
  }
  const Element wire = composite(pieces);
  const Ints members = chainOf(wire, Chain::Members);
  ASSERT_EQ(ccvsup(wire, members.front(), error), 0);
  EXPECT_EQ(blockOf(wire, Block::Header).units(), 1);
  // Unlike ccvsup, ccvsun leaves the removed line in existence, as the types below show. Of 49
  // unit pieces, 47 remain.
  ASSERT_EQ(ccvsun(wire, members.back(), error), 0);
  expected.pop_back();
  EXPECT_TRUE(runsThrough({wire}, expected));
  EXPECT_EQ(blockOf(wire, Block::Lengths).read<double>(0), 47);
  EXPECT_EQ(typeOf(members.front()), 0);
  EXPECT_EQ(typeOf(members.back()), ElementType::LineEdge);

  // The line is no longer a member: the status is still 0, and only the report tells.
  EXPECT_EQ(ccvsup(wire, members.back(), error), 0);
  EXPECT_EQ(takeReports(), (Reports{{714, "PB C.C.V;"}}));
}

using PrimitiveCopies = CurveCopies;

TEST_F(PrimitiveCopies, ACopyStandsInTheFrameOfItsParameters) {
  const Element plane = standin::create(ElementType::Plane), axes = standin::create(ElementType::AxisSystem);
  standin::setBlock(plane, Block::Header, std::vector{kFloor});
  standin::setBlock(axes, Block::Header, std::vector{kTurned});
  // The parents are carried back through kTurned, (x, y) to (y, 10 - x): (10, 1) goes to (1, 0),
  // and the plane's origin (0, 0) to (0, 10). The solid is not carried over, but its place is kept
  // as 0 so that the parents still match the parameters.
  const Element source = prism({line({10, 0, 0}, {10, 1, 0}), plane, axes, solidOf({})}, kTurned);
  ASSERT_EQ(travo1(source, copy, error), 0);

  const Ints parents = parentsOf(copy);
  ASSERT_EQ(parents.size(), 4u);
  EXPECT_TRUE(runsThrough({parents[0]}, {{0, 0, 0}, {1, 0, 0}}));
  EXPECT_TRUE(isNear(blockOf(parents[1], Block::Header).read<platform::PlaneData>(0).origin(), {0, 10, 0}));
  EXPECT_EQ(blockOf(parents[2], Block::Header).read<Placement>(0), Placement{});
  EXPECT_EQ(parents[3], 0);
  EXPECT_EQ(standin::entity(copy).blocks[Block::Parameters], standin::entity(source).blocks[Block::Parameters]);
  EXPECT_EQ(blockOf(copy, Block::Placement).read<Placement>(0), Placement{});

  // The bare entries make the primitive alone.
  const int before = elementCount();
  int first = -1, second = -1;
  ASSERT_EQ(travoi(source, copy, first, second, error), 0);
  EXPECT_EQ((Ints{first, second}), (Ints{0, 0}));
  EXPECT_EQ(parentsOf(copy), Ints(4, 0));
  ASSERT_EQ(travob(source, copy, error), 0);
  EXPECT_EQ(parentsOf(copy), Ints(4, 0));
  EXPECT_EQ(standin::entity(copy).blocks[Block::Parameters], standin::entity(source).blocks[Block::Parameters]);
  EXPECT_EQ(elementCount(), before + 2);
}

TEST_F(PrimitiveCopies, SomePrimitivesAreNotCopied) {
  for (Element source : {primitiveWith(PrimitiveType::Fillet, StoredBytes{}.at(24, 0.0), 1),
                         primitiveWith(PrimitiveType::Cuboid), primitiveWith(PrimitiveType::Offset)}) {
    // Declining to copy is not a failure: the status is 0, and the 0 in copy is the sign.
    EXPECT_EQ(travo1(source, copy, error), 0);
    EXPECT_EQ(copy, 0);
  }

  const Element offset = primitiveWith(PrimitiveType::Offset);
  // Held by reference, so the element set further down reaches the operand already attached.
  auto& external = standin::attach(offset, standin::ExternalOperand{});
  travo1(offset, copy, error);
  EXPECT_EQ(takeReports(), (Reports{{19517, "TRAVO1  "}}));
  external.element = solidOf({});
  ASSERT_EQ(travo1(offset, copy, error), 0);
  EXPECT_EQ(parentsOf(copy), Ints{external.element});
}

TEST_F(PrimitiveCopies, AFailedCopyLeavesNothingBehind) {
  const Element source = prism({mixedWire(), arc(1, 0, 1), line({}, {1, 1, 1})}, kTurned);
  const int before = elementCount();
  failEachAllocation([&] {
    if (travo1(source, copy, error) == 0) return;
    EXPECT_EQ(error, 36);
    EXPECT_EQ(copy, 0);
    EXPECT_EQ(elementCount(), before);
  });
}

struct CanonicalPrimitives : WireTest {
  int extrude(const Ints& profile, const Vec3& direction) {
    const auto top = platform::PlaneData::of({0, 0, 7}, {1, 0, 0}, {0, 1, 0});
    WorkArrayDescriptor list;
    return sofcpr(sizeOf(profile), profile.data(), 0, direction, kFloor, top, 0, made, 0, list, error);
  }

  Ints fieldsOfMade(int first, int count) const {
    // Fields are two bytes wide, so field 72 starts at byte 144, which is unit 18 of eight bytes.
    const auto fields = blockOf(made, Block::Parameters).table<std::int16_t>(2 * first, count);
    return {fields.begin(), fields.end()};
  }

  Element made = -1;
};

TEST_F(CanonicalPrimitives, APrismGetsItsLoopsInOrderWithTheOuterOneFirst) {
  const Ints sides = lines({{-9, -9, 0}, {9, -9, 0}, {0, 9, 0}, {-9, -9, 0}});
  const Element hole = arc(1, 0, 2 * kPi), stray = line({20, 0, 0}, {30, 0, 0});
  // The sides arrive shuffled and after the hole. They are put in order as the outer loop, the
  // hole follows, and the stray line, which closes nothing, is left out.
  ASSERT_EQ(extrude({hole, sides[0], sides[2], stray, sides[1]}, {0, 0, 1}), 0);
  EXPECT_EQ(parentsOf(made), (Ints{sides[0], sides[1], sides[2], hole}));
  EXPECT_EQ(blockOf(made, Block::Parameters).units(), 19);
  // Two loops, the first of three curves and the second of one.
  EXPECT_EQ(fieldsOfMade(72, 3), (Ints{2, 3, 1}));
  EXPECT_EQ(fieldsOfMade(10, 1), Ints{1});
  EXPECT_EQ(blockOf(made, Block::Parameters).as<double>()[14], -7);
}

TEST_F(CanonicalPrimitives, AProfileThatEnclosesNothingIsRefused) {
  // The first direction lies in the profile's own plane, the second profile does not close, and
  // the third has a corner at height 1, off the plane of the others.
  const std::tuple<Ints, Vec3, int> cases[] = {{rectangle(), {1, 0, 0}, 53312},
                                               {rectangle(5), {0, 0, 1}, 123087},
                                               {lines({{}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {}}), {0, 0, 1}, 43995}};
  for (const auto& [profile, direction, code] : cases) {
    EXPECT_EQ(extrude(profile, direction), 1);
    EXPECT_EQ(takeReports(), (Reports{{code, "SOFCPR ;"}}));
    EXPECT_EQ(made, 0);
  }
}

// The structure of a contour may count more loops than it has elements, and the block then grows for it.
TEST_F(CanonicalPrimitives, AStructureLongerThanTheElementsLengthensTheBlock) {
  standin::edgeAnswers().contourLoopsAboveElements = true;
  ASSERT_EQ(extrude(rectangle(), {0, 0, 1}), 0);
  // One count and 16 loop sizes take 17 fields. Unit 18 holds four of them, and the other 13 need
  // four more units, which makes 23.
  EXPECT_EQ(blockOf(made, Block::Parameters).units(), 16 / 4 + 19);
  Ints structure(17, 0);
  structure[0] = 16;
  structure[1] = 4;
  EXPECT_EQ(fieldsOfMade(72, 17), structure);

  ASSERT_TRUE(standin::failCallOf("altes64", 4));
  EXPECT_EQ(extrude(rectangle(), {0, 0, 1}), 1);
  // Confirms that the planned fourth call was reached, so the refusal comes from it.
  EXPECT_EQ(standin::failedCall(), "altes64");
  EXPECT_EQ(takeReports(), (Reports{{70036, "SOFCPR ;"}}));
  EXPECT_EQ(made, 0);
}

TEST_F(CanonicalPrimitives, AVolumeRecordsTheGroupsOfItsSource) {
  const Element source = standin::create(ElementType::Volume);
  EXPECT_EQ(sofcvo(source, 0, 0, 9, made, error), 1);
  EXPECT_EQ(elementCount(), 1);

  StoredBytes{}.words(0, {3, 6, 4, 5}).storeAs(source, Block::Header);
  ASSERT_EQ(sofcvo(source, 0, 0, 9, made, error), 0);
  EXPECT_EQ(kindOf(made), (TypeAndSubtype{ElementType::Primitive, PrimitiveType::Volume}));
  // The 9 comes from the call; 3 and 6 stand side by side, while 4 and 5 each follow a zero.
  EXPECT_EQ(fieldsOfMade(8, 12), (Ints{0, 9, 0, 0, 3, 6, 0, 4, 0, 5, 0, 0}));
  EXPECT_EQ(blockOf(made, Block::Activity).read<ActivityStateBlock>(0).lastWord, 7);
}

}  // namespace
}  // namespace yelt
