/*
 * Checks the readers that take counts, parents, profiles, geometry and state out of an operation's
 * stored blocks. The records are laid out by byte offset, and countCases gathers one for each kind
 * so that the tests of counts and of damaged records share them. Where a reader hands out
 * elements, the record holds just numbers of parents, which are dealt out in the order of the
 * operation's parent list.
 */
#include <random>

#include "history/records/operation_counts.h"
#include "history/records/operation_details.h"
#include "history/records/primitive_geometry.h"
#include "history/short_list.h"
#include "samples/solids.h"
#include "support/element_stack.h"
#include "tests/fixture.h"
#include "tests/history/elements.h"

namespace yelt {
namespace {

using namespace PrimitiveType;
using OperationRecords = HostTest;

/// Two groups: one item with the signed ranks -7 and 2, then one with the rank 5 behind its radii.
StoredBytes filletRecord() {
  // Two groups, counted at 20. The first has its header at 24 and its item at 32, with ranks at 40
  // and 44. The second starts at 48, and its item at 56 has sixteen bytes of radii from 64 before
  // the rank at 80.
  return StoredBytes{}
      .at(20, 2)
      .words(24, {3, 1})
      .words(32, {2, 4, 2})
      .at(40, -7)
      .at(44, 2)
      .words(48, {5, 1})
      .words(56, {4, 1, 1})
      .at(80, 5);
}

/// Two leading parents, and one group of 3 with items of 4 and 5.
StoredBytes draftRecord() {
  // The words from 16 are the number of leading parents, the number of groups, the kind 14, a gap,
  // and the two options 6 and 7 that socld1 returns.
  return StoredBytes{}
      .words(16, {2, 1, 14, 0, 6, 7})
      .words(32, {7, 3})
      .words(64, {2})
      .words(72, {1, 4})
      .words(80, {1, 5});
}

/// A group of two items on the flagged side, then a group of one.
StoredBytes chamferRecord() {
  // A group header takes 8 bytes and an item 32, so the first group runs from 24 over items at 32
  // and 64, and the next header at 96 puts the last item at 104. Codes, options and values are
  // derived from the rank so that a mixed-up item shows.
  StoredBytes bytes = StoredBytes{}.at(20, 2).words(24, {9, 2, 0, 0x100}).words(96, {5, 1});
  int rank = 0;
  for (int item : {32, 64, 104}) {
    ++rank;
    bytes.words(item, {4, 1, 1})
        .at(item + 8, -rank)
        .words(item + 16, {10 + rank, 1, 20 + rank})
        .at(item + 24, 0.5 * rank);
  }
  return bytes;
}

/// Limits of (1, 2) and (2, 1) parents.
StoredBytes untilRecord() {
  // The limits are 16 bytes each, at 32 and 48. Each holds its kind in the second word, then its
  // numbers of leading and further parents, then a value: 1 + 2 + 2 + 1 makes the six parents that
  // sofnct counts.
  return StoredBytes{}.words(16, {8, 9, 0, 2}).words(32, {2, 3, 1, 2}).at(40, 1.5).words(48, {2, 4, 2, 1}).at(56, 2.5);
}

struct CountCase {
  int subtype;
  StoredBytes record;
  int first, second;
};

std::vector<CountCase> countCases() {
  return {{Cuboid, StoredBytes{}.at(0, 0), 0, 3},
          {Fillet, filletRecord(), 7, 2},
          {Draft, draftRecord(), 14, 9},
          {Chamfer, chamferRecord(), 3, 3},
          {Shell, StoredBytes{}.words(18, {3}).words(40, {1, 2}).words(54, {4}), 14, 12},
          {Until, untilRecord(), 6, 0},
          {Thickness, StoredBytes{}.words(18, {2}).words(24, {2, 0, 0, 3}).words(40, {1, 0, 0, 4}), 7, 7},
          {Transformation, StoredBytes{}.words(24, {3}).words(32, {1}).words(40, {3}).words(144, {2}), 2, 0},
          {Trim, StoredBytes{}.at(16, 2).at(28, 3).at(44, 4), 7, 0}};
}

TEST_F(OperationRecords, CountsOfEachKind) {
  for (const CountCase& test : countCases()) {
    // Starting from -1 shows that a count of 0 was really written.
    int first = -1, second = -1;
    EXPECT_EQ(sofnct(primitiveWith(test.subtype, test.record), first, second, error), 0);
    EXPECT_EQ((Ints{first, second}), (Ints{test.first, test.second})) << "subtype " << test.subtype;
  }
}

TEST_F(OperationRecords, EachReaderWordsItsOwnReport) {
  const std::pair<int, Reports> withoutBlock[] = {{Fillet, {{2027, "SOFCTF ;"}, {2027, "SOFNCT ;"}}},
                                                  {Draft, {{2202, "SOCLD5 "}, {2202, "SOFNCT ;"}}},
                                                  {Chamfer, {{2, "SOCLCH5;"}, {2202, "SOFNCT ;"}}},
                                                  {Shell, {{2202, "SOCLS5 "}, {2202, "SOFNCT ;"}}},
                                                  {Transformation, {{10027, "SOCLTR ;"}, {2027, "SOFNCT ;"}}}};
  int first = 0, second = 0;
  for (const auto& [subtype, reports] : withoutBlock) {
    EXPECT_EQ(sofnct(standin::create(ElementType::Primitive, subtype), first, second, error), 1);
    EXPECT_EQ(takeReports(), reports);
  }
  EXPECT_EQ(socle5(primitiveWith(Shell), first, second, error), 1);
  // Offset 66 is the second word of the second item. The refused call still leaves 1 and 2 in the
  // outputs, so a caller has to go by the return value.
  EXPECT_EQ(soclch5(primitiveWith(Chamfer, chamferRecord().words(66, {2})), first, second, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{1027, "SOCLE5 "}, {3, "SOCLCH5;"}}));
  EXPECT_EQ((Ints{first, second}), (Ints{1, 2}));
}

TEST_F(OperationRecords, TruncatedRecordsAreRefusedAndDamagedOnesSurvived) {
  std::mt19937 random{1};
  int first = 0, second = 0;
  for (const CountCase& test : countCases()) {
    // The cuboid's record is a single int, shorter than the four words of eight bytes that the cut
    // below keeps.
    if (test.subtype == Cuboid) continue;
    const Element operation = primitiveWith(test.subtype, test.record, 6);
    std::vector<std::uint64_t>& block = standin::entity(operation).blocks[Block::Parameters];
    block = {block.begin(), block.begin() + 4};
    EXPECT_EQ(sofnct(operation, first, second, error), 1) << "subtype " << test.subtype;
    EXPECT_EQ(error, 27);

    for (int round = 0; round < 300; ++round) {
      test.record.storeAs(operation, Block::Parameters);
      const auto words = blockOf(operation, Block::Parameters).as<std::int16_t>();
      // The view counts from 1. Odd rounds store arbitrary values, even ones -2 to 6, which can
      // pass for counts and lead the readers deeper into the record. No result is checked, as the
      // reading only has to come to an end.
      words[1 + random() % words.size()] = static_cast<std::int16_t>(round % 2 ? random() : random() % 9 - 2);
      sofnct(operation, first, second, error);
      ChamferItem items[3];
      // A successful soclcha hands one stack for each item to the caller, who must release it.
      // After a failure there is none to release here.
      if (soclcha(operation, 3, items, error) == 0)
        for (ChamferItem& item : items) platform::finpil(item.values);
    }
  }
}

TEST_F(OperationRecords, ChamferItems) {
  const Element chamfer = primitiveWith(Chamfer, chamferRecord(), 3);
  ChamferItem items[3];
  EXPECT_EQ(soclcha(chamfer, 2, items, error), 1);
  failEachAllocation([&] {
    if (soclcha(chamfer, 3, items, error) != 0) {
      EXPECT_EQ(takeReports(), (Reports{{1, "SOCLCHA;"}}));
      return;
    }
    const int groups[] = {1, 1, 2}, sides[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
      ChamferItem& item = items[i];
      EXPECT_EQ((Ints{item.group, item.side, item.code, item.option, item.path}),
                (Ints{groups[i], sides[i], 11 + i, 21 + i, parentOf(chamfer, i + 1)}));
      EXPECT_EQ(StackView<double>{item.values}.entries()[2], 0.5 * (i + 1));
      platform::finpil(item.values);
    }
  });
}

TEST_F(OperationRecords, DraftParents) {
  int kind = 0, firstOption = 0, secondOption = 0, groups = 0;
  for (int count : {1, 2, 3}) {
    const Element draft = primitiveWith(Draft, draftRecord().words(16, {count}), 2);
    ShortList list;
    // The draft has two parents, so a count of 3 fails. A single parent needs no array and leaves
    // the handle 0, two parents get one, and the failed call returns neither a handle nor entries,
    // hence count % 3.
    EXPECT_EQ(socld1(draft, kind, firstOption, secondOption, &list.base, list.descriptor, groups, error), count == 3);
    EXPECT_EQ(list.descriptor.handle != 0, count == 2);
    Ints expected = parentsOf(draft);
    expected.resize(count % 3);
    EXPECT_EQ(valuesOf(list.entries()), expected);
  }
  EXPECT_EQ((Ints{kind, firstOption, secondOption, groups}), (Ints{14, 6, 7, 1}));
  EXPECT_EQ(takeReports(), (Reports{{5469, "SOCLD1 "}}));

  // Each parent is checked as it is reached: the first designation fails before the third parent is missed.
  const Element draft = primitiveWith(Draft, draftRecord().words(16, {3}), 2);
  ShortList list;
  ASSERT_TRUE(standin::failCallOf("giurec", 1, 27));
  // Error 27 from the first parent gives 3027, where the missing third parent would give 5469.
  EXPECT_EQ(socld1(draft, kind, firstOption, secondOption, &list.base, list.descriptor, groups, error), 1);
  EXPECT_EQ(list.descriptor.handle, 0);
  EXPECT_EQ(takeReports(), (Reports{{3027, "SOCLD1 "}}));
}

TEST_F(OperationRecords, UntilLimitsShareOutTheParents) {
  const Element until = primitiveWith(Until, untilRecord(), 6);
  const Ints parents = parentsOf(until);
  int first = 0, second = 0, count = 0, leading = 0, kind = 0;
  double value = 0;
  soclu0(until, first, second, count, error);
  EXPECT_EQ((Ints{first, second, count}), (Ints{8, 9, 2}));

  ScopedDescriptor further;
  ASSERT_EQ(soclu1(until, 1, leading, platform::data, further, kind, value, error), 0);
  EXPECT_EQ(leading, parents[0]);
  EXPECT_EQ(valuesOf(further.table<int>()), (Ints{parents[1], parents[2]}));

  ElementStack<> stack;
  // With one leading parent the output is that element itself; with two, as here, it is a stack
  // that holds them. The first limit used up parents 1 to 3, so this one starts at the fourth.
  ASSERT_EQ(soclu1(until, 2, stack.out(), platform::data, further, kind, value, error), 0);
  EXPECT_EQ(valuesOf(stack.entries()), (Ints{parents[3], parents[4]}));
  EXPECT_EQ(valuesOf(further.table<int>()), Ints{parents[5]});
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(value, 2.5);

  // The second limit now lacks its last parent, and a third limit does not exist. Both failures
  // leave the array of further parents released, although the earlier calls had filled it.
  standin::removeParent(until, 6);
  soclu1(until, 2, leading, platform::data, further, kind, value, error);
  soclu1(until, 3, leading, platform::data, further, kind, value, error);
  EXPECT_EQ(takeReports(), (Reports{{5090, "SOCLU1 "}, {10256, "SOCLU1 "}}));
  EXPECT_EQ(further.handle, 0);
}

TEST_F(OperationRecords, Profiles) {
  int count = 0, wordCount = -1, words[2] = {};
  double plane[4] = {};
  LogicalByte closed = 0;
  const Element prism = primitiveWith(Prism, StoredBytes{}.at(128, 1.0).at(136, -3.0).words(144, {2, 3, 4}), 7);
  ASSERT_EQ(soclp1(prism, count, plane, closed, wordCount, error), 0);
  EXPECT_EQ((Ints{count, closed, wordCount}), (Ints{7, 255, 2}));
  EXPECT_EQ(std::vector(plane, plane + 4), (std::vector{0.0, 0.0, 1.0, -3.0}));
  soclto(prism, words, error);
  EXPECT_EQ((Ints{words[0], words[1]}), (Ints{3, 4}));

  const Element sweep = primitiveWith(Sweep, StoredBytes{}.words(40, {2, 5, 6}), 2);
  // The count of a sweep is the sum of its profile words, 5 + 6 = 11, and not its two parents. It
  // has no plane to return, so null may be passed.
  soclp1(sweep, count, nullptr, closed, wordCount, error);
  EXPECT_EQ(count, 11);
  Element first = 0, second = 0;
  soclpl(sweep, first, second, count, count, count, count, error);
  EXPECT_EQ((Ints{first, second}), parentsOf(sweep));

  EXPECT_EQ(soclto(primitiveWith(Pipe, StoredBytes{}.words(32, {90})), words, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{2186, "SOCLP1  "}}));
}

TEST_F(OperationRecords, GeometricItems) {
  using namespace GeometricItem;
  const auto itemOf = [&](Element primitive, int item, int index) {
    std::vector<double> values(4);
    EXPECT_EQ(soclpt(primitive, item, index, values.data(), error), 0);
    return values;
  };
  using Reals = std::vector<double>;
  const Element cuboid = samples::cuboid({40, 30, 20}).primitives[0];
  EXPECT_EQ(itemOf(cuboid, Point, 1), (Reals{20, 15, 10, 0}));
  EXPECT_EQ(itemOf(cuboid, Direction, 2), (Reals{0, 1, 0, 0}));
  EXPECT_EQ(itemOf(cuboid, Length, 3), (Reals{20, 0, 0, 0}));
  EXPECT_EQ(itemOf(samples::cylinder(7, 9).primitives[0], Point, 2), (Reals{0, 0, 9, 0}));
  EXPECT_EQ(itemOf(samples::torus(20, 5).primitives[0], Direction, 1), (Reals{0, 0, 1, 0}));
  EXPECT_EQ(itemOf(standin::create(ElementType::Primitive, Macro), Direction, 3), (Reals{0, 0, 1, 0}));
  EXPECT_EQ(itemOf(primitiveWith(Offset, StoredBytes{}.at(24, 2.0)), Length, 1), (Reals{-2, 0, 0, 0}));
  const auto top = platform::PlaneData::of({0, 0, 5}, {1, 0, 0}, {0, 1, 0});
  // The -1 in the record turns the normal to (0, 0, -1). The fourth value is then 5, since the
  // point (0, 0, 5) must satisfy -5 + 5 = 0.
  EXPECT_EQ(itemOf(primitiveWith(SplitPlane, StoredBytes{}.words(4, {-1}).at(8, top)), Plane, 1), (Reals{0, 0, -1, 5}));

  StoredBytes fillet = StoredBytes{}.at(20, 1).words(24, {5, 2}).words(32, {2}).at(40, 3.0).words(48, {2}).at(56, 3.0);
  EXPECT_EQ(itemOf(primitiveWith(Fillet, fillet), Length, 1)[0], 3);
  // A fillet has one length only while its radii agree, so 3.0 beside 3.1 is refused below.
  double values[4];
  soclp2(primitiveWith(Fillet, fillet.at(56, 3.1)), 14, Length, 1, values, error);
  soclp2(cuboid, 214, Point, 1, values, error);
  soclp2(cuboid, 14, Point, 2, values, error);
  soclp2(primitiveWith(Draft), 14, Point, 1, values, error);
  EXPECT_EQ(takeReports(), (Reports{{8186, "SOCLP2  "}, {6186, "SOCLP2  "}, {5186, "SOCLP2  "}, {3186, "SOCLP2  "}}));
}

TEST_F(OperationRecords, PositioningMatrix) {
  const Element primitive = primitiveWith(Cuboid);
  platform::Placement matrix;
  int placed = -1;
  EXPECT_EQ(soclmp(primitive, placed, matrix, error), 0);
  EXPECT_EQ(placed, 0);
  // A stored placement without effect counts as none. For a shift of 2 the matrix returned is the
  // inverse, with -2.
  for (double shift : {0.0, 2.0}) {
    standin::setBlock(primitive, Block::Placement, std::vector{platform::Placement{.translation = {shift, 0, 0}}});
    soclmp(primitive, placed, matrix, error);
    EXPECT_EQ(placed, shift != 0);
    EXPECT_EQ(matrix.translation.x, -shift);
  }
}

TEST_F(OperationRecords, ActivityStateAndFaceCount) {
  const Element shell = primitiveWith(Shell, StoredBytes{}.words(22, {4}));
  int state = -9, value[] = {0, 77};
  soclva(shell, state, error);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(socedh(shell, 2, value, error), 1);

  standin::setBlock(shell, Block::Activity, std::vector{ActivityStateBlock{}});
  // The state sits in the top byte of the word. Stored 3 reads as 0, like a missing block, and
  // stored 2 as -1.
  for (const auto& [stored, expected] : {std::pair{1, 1}, {3, 0}, {2, -1}}) {
    value[0] = stored << 24;
    socedh(shell, ActivityField::State, value, error);
    soclva(shell, state, error);
    EXPECT_EQ(state, expected);
  }
  value[0] = 0x09000107;
  for (int field : {0, 1, 3, 5, 6, 7}) socedh(shell, field, value, error);
  // The top byte 02 of the first word is the state left by the loop above, which none of these
  // fields touches. One field copies both words of the value, hence 0x09000107 followed by 77, and
  // one is refused with 3256.
  EXPECT_EQ(valuesOf(blockOf(shell, Block::Activity).as<int>()), (Ints{0x02090107, 0x01070900, 0x09000107, 77}));
  EXPECT_EQ(takeReports(), (Reports{{1027, "SOCEDH ;"}, {3256, "SOCEDH ;"}}));

  // The record gives the shell 4 faces, so face 5 is outside it. With element 0 there is no count
  // to compare with, and 5 is accepted.
  for (const auto& [face, element, expected] : {std::tuple{4, shell, 1}, {5, shell, 0}, {5, 0, 1}}) {
    EXPECT_EQ(sofitop(face, element, state, error), 0);
    EXPECT_EQ(state, expected);
  }
  socebe(shell, 0, error);
  EXPECT_EQ(valuesOf(blockOf(shell, Block::Range).as<int>()), (Ints{0x10001, 0x10001}));
}

}  // namespace
}  // namespace yelt
