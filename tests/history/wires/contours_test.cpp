/*
 * Exercises the merging of curves, the check of a contour's joints and the leading of a profile to
 * an axis. A test fills lists with curves, calls the routine and compares the lists, codes and
 * reports that come back; a count of elements shows whether absorbed curves are gone. The routines
 * change the lists in place, so a test that moves on to another profile fills them again first.
 */
#include "history/wires/axis_proximity.h"
#include "history/wires/contour_check.h"
#include "history/wires/merging.h"
#include "tests/history/wire_fixture.h"

namespace yelt {
namespace {

struct Merging : WireTest {
  Ints merge(int mode, const Ints& curves) {
    ScopedList<Element> list;
    fill(list, curves);
    // A failed merge gives an empty list, so comparing with a list that holds something checks the
    // status as well.
    return soecon(mode, platform::data, list, error) == 0 ? valuesOf(list.entries()) : Ints{};
  }

  static Element alongX(double from, double to) { return line({from, 0, 0}, {to, 0, 0}); }

  int merged = -1;
  Element made = -1;
};

TEST_F(Merging, ArcsOfOneCircleBecomeOne) {
  const Element first = arc(10, 0, kPi / 2);
  EXPECT_EQ(merge(MergeMode::Absorb, {first, arc(10, kPi / 2, kPi)}), Ints{first});
  EXPECT_NEAR(lengthOf(first), 10 * kPi, 1e-9);
  EXPECT_EQ(standin::elementCount(), 3) << "the curve, its edge and its plane";

  // Across the angle 0, and given from its end backwards.
  const Ints across{arc(1, 0, 1), arc(1, 5, 2 * kPi)};
  ASSERT_EQ(soecoc(MergeMode::Chains, 2, across.data(), merged, made, error), 0);
  // The arcs cover 0 to 1 and 5 to 2π, so at radius 1 the joined length is 1 + (2π - 5), about
  // 2.28.
  EXPECT_NEAR(lengthOf(made), 2 * kPi - 4, 1e-9);

  const Ints apart{arc(1, 0, 1), arc(1, 2, 3)};
  soecoc(MergeMode::Absorb, 2, apart.data(), merged, made, error);
  EXPECT_EQ(takeReports(), (Reports{{2015, "SOECOC;"}}));
}

TEST_F(Merging, SegmentsOfOneLineBecomeOne) {
  const Element first = alongX(0, 1);
  // The second piece touches the first only through the third, so pieces need not arrive in the
  // order in which they join.
  EXPECT_EQ(merge(MergeMode::Absorb, {first, alongX(2, 3), alongX(1, 2)}), Ints{first});
  EXPECT_TRUE(runsThrough({first}, {{0, 0, 0}, {3, 0, 0}}));
  EXPECT_EQ(standin::elementCount(), 2);

  // Two pieces run against the others, 4 to 3 and 0 to -1; the result takes the sense of the first
  // piece given.
  const Ints shuffled{alongX(1, 2), alongX(4, 3), alongX(0, -1), alongX(2, 3), alongX(0, 1)};
  ASSERT_EQ(soecol(MergeMode::Chains, 5, shuffled.data(), merged, made, error), 0);
  EXPECT_TRUE(runsThrough({made}, {{-1, 0, 0}, {4, 0, 0}}));

  // A gap of 0.01 is bridged, but by a composite curve instead of one longer line.
  const Ints nearlyTouching = merge(MergeMode::Absorb, {alongX(0, 1), alongX(1.01, 2)});
  EXPECT_EQ(typeOf(nearlyTouching.at(0)), ElementType::CompositeCurve);
}

TEST_F(Merging, CompanionsFollowTheirCurves) {
  const Element backwards = line({1, 1, 0}, {1, 0, 0}), lone = alongX(7, 8);
  ScopedList<int> curves, companions;
  fill(curves, {alongX(0, 1), lone, backwards});
  fill(companions, {11, 22, 33});
  ASSERT_EQ(soecos(MergeMode::Chains, platform::data, curves, platform::data, companions, error), 0);
  // 11 goes with its curve. 33 stays with the composite, which takes the place of the last curve
  // joined, and turns negative because that curve is run from its end to its start.
  EXPECT_EQ(valuesOf(companions.entries()), (Ints{22, -33}));
  EXPECT_EQ(curves.entries()[1], lone);
  EXPECT_TRUE(runsThrough({curves.entries()[2]}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  EXPECT_EQ(standin::elementCount(), 2 + 3) << "the curves of the composite are gone";
}

TEST_F(Merging, OnlyTheMarkedGroupsAreMerged) {
  // Six points make five curves, which the sizes share out as 1, none, 3 and 1. The three in the
  // middle are joined, leaving three curves in four groups.
  const Ints curves = lines({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {3, 2, 0}});
  const Points corners = cornersOf(curves);
  Ints list = curves, sizes{1, 0, 3, 1};
  int count = 5;
  ASSERT_EQ(sodwcc(list.data(), count, sizes.data(), 4, error), 0);
  list.resize(count);
  // list[1] is compared with itself because the number of the joined curve is not known
  // beforehand.
  EXPECT_EQ(list, (Ints{curves[0], list[1], curves[4]}));
  EXPECT_EQ(sizes, (Ints{1, 0, 1, 1}));
  EXPECT_TRUE(runsThrough(list, corners));

  // The first three sizes now add up to 2 while the list holds 3 curves, and the mismatch is
  // reported.
  sodwcc(list.data(), count, sizes.data(), 3, error);
  EXPECT_EQ(takeReports(), (Reports{{8256, "SODWCC;"}}));
}

struct ContourChecks : WireTest {
  // The count decides how many codes are kept, so a check that fails partway still shows what it
  // found before.
  Ints check(const Ints& contour, bool closed) {
    Ints codes(20);
    int count = 0;
    tpbcpt(1, contour.data(), sizeOf(contour), closed, points, codes.data(), pairs, count, error);
    codes.resize(count);
    return codes;
  }

  Vec3 points[20];
  ItemElements pairs[20];
};

TEST_F(ContourChecks, EachFaultGetsItsCode) {
  // Size decides the outcome: rectangle(0.0005) passes, rectangle(0.002) gets code 2 and
  // rectangle(0.2) is refused with a report. A middle side of 0.0001 gets 32 and one of 0.05 gets
  // 31, yet a line of 0.01 that stands alone gets none.
  const struct {
    const char* name;
    Ints contour;
    bool closed;
    Ints codes;
    int report = 0;
  } cases[] = {
      {"clean", rectangle(0.0005), true, {}},
      {"one side backwards", {line({1, 0, 0}, {}), line({1, 0, 0}, {0, 1, 0}), line({}, {0, 1, 0})}, true, {}},
      {"circle", {arc(5, 0, 2 * kPi)}, true, {}},
      {"lone short line", {line({}, {0.01, 0, 0})}, false, {}},
      {"closing gap", rectangle(0.002), true, {2}},
      {"not closed", rectangle(0.2), true, {}, 17015},
      {"bypassed", lines({{}, {1, 0, 0}, {1, 0.0001, 0}, {2, 0, 0}}), false, {32}},
      {"short", lines({{}, {1, 0, 0}, {1, 0.05, 0}, {2, 0, 0}}), false, {31}},
      {"short arc at the start", {arc(1, 0, 0.01), arc(1, 0.01, 1)}, false, {31}},
      {"apart", {line({}, {1, 0, 0}), line({2, 0, 0}, {3, 0, 0})}, false, {}, 6027},
      {"no curve", {solidOf({})}, false, {}, 5027},
      {"empty", {}, false, {}, 16202},
  };
  for (const auto& [name, contour, closed, codes, report] : cases) {
    EXPECT_EQ(check(contour, closed), codes) << name;
    EXPECT_EQ(lastCode(), report) << name;
  }
}

TEST_F(ContourChecks, AnItemTellsWhereItLies) {
  // Each pair is a start and a step: the first piece ends at (1, 0, 0), and the second runs from
  // (1, 0.01, 0) to (2, 0.01, 0). The next line ends at (2, 0.02, 0), which leaves a second gap of
  // 0.01.
  const Element broken = standin::createCurve({{{0, 0, 0}, {1, 0, 0}}, {{1, 0.01, 0}, {1, 0, 0}}});
  const Element next = line({5, 0, 0}, {2, 0.02, 0});
  EXPECT_EQ(check({broken, next}, false), (Ints{ContourItem::InnerGap, ContourItem::Gap}));
  EXPECT_TRUE(isNear(points[0], {1, 0, 0}));
  EXPECT_TRUE(isNear(points[1], {2, 0.01, 0}));
  // A gap inside a curve names that curve on both sides.
  EXPECT_EQ((Ints{pairs[0].before, pairs[0].after, pairs[1].before, pairs[1].after}),
            (Ints{broken, broken, broken, next}));
}

TEST_F(ContourChecks, AFailedReadingOfEndsKeepsTheItemsFoundBefore) {
  // A short arc first, then a line that nearly vanishes between two that meet: its check reads both again.
  const Ints shortFirst{arc(1, 0, 0.01), arc(1, 0.01, 1)};
  const Ints bypassed = lines({{}, {1, 0, 0}, {1, 0.0001, 0}, {2, 0, 0}});
  // In the second contour, readings 3 and 4 belong to the check of the tiny line, so nothing is
  // found yet when they fail. Reading 5 comes after its item is stored, and a sixth never takes
  // place.
  const struct {
    const Ints& contour;
    int failedReading;
    Ints codes;
    int report;
  } cases[] = {
      {shortFirst, 1, {}, 9077},
      {shortFirst, 2, {ContourItem::Degenerate}, 9077},
      {bypassed, 3, {}, 12077},
      {bypassed, 4, {}, 13077},
      {bypassed, 5, {ContourItem::Bypassed}, 9077},
      {bypassed, 6, {ContourItem::Bypassed}, 0},
  };
  for (const auto& [contour, failedReading, codes, report] : cases) {
    ASSERT_TRUE(standin::failCallOf("tmnext", failedReading, 77));
    EXPECT_EQ(check(contour, false), codes) << failedReading;
    EXPECT_EQ(lastCode(), report) << failedReading;
    takeReports();
  }
}

struct AxisProximity : WireTest {
  /// The corners are (radius, height).
  void decode(const std::vector<Vec2>& corners) {
    Points points;
    // The axis runs along z, so a corner's radius becomes x and its height z.
    for (Vec2 corner : corners) points.push_back({corner.x, 0, corner.y});
    const Ints made = lines(points);
    Ints numbers;
    // Numbers start at 1, which leaves 0 to mark a curve that the routine adds.
    for (int n : oneTo(sizeOf(made))) numbers.push_back(n);
    fill(curves, made);
    fill(senses, Ints(made.size(), 1));
    fill(groups, Ints(made.size(), 1));
    fill(origins, numbers);
  }

  const Element axis = line({}, {0, 0, 1});
  ScopedList<int, Origin::OneBelow> curves, senses, groups, origins;
};

TEST_F(AxisProximity, AnOpenProfileIsLedToTheAxis) {
  // An end off the axis gets a line of its own, shown as 0 in front or behind. In the last case
  // both ends stand at height 0, and a single added line closes the profile instead.
  const std::pair<std::vector<Vec2>, Ints> cases[] = {{{{0, 0}, {5, 5}, {0, 9}}, {1, 2}},
                                                      {{{0, 0}, {5, 5}}, {1, 0}},
                                                      {{{5, 5}, {0, 0}}, {0, 1}},
                                                      {{{5, 0}, {5, 9}}, {0, 1, 0}},
                                                      {{{5, 0}, {6, 9}, {7, 0}}, {0, 1, 2}}};
  for (const auto& [corners, expected] : cases) {
    decode(corners);
    prxvdr(axis, platform::data, curves, senses, groups, origins, 0, error);
    EXPECT_EQ(valuesOf(origins.entries()), expected);
    const Points path = cornersOf(valuesOf(curves.entries()));
    ASSERT_EQ(path.size(), expected.size() + 1) << "the curves join";
    EXPECT_TRUE(isNear(path.front(), path.back()) || std::abs(path.front().x) + std::abs(path.back().x) < 1e-9);
  }
}

TEST_F(AxisProximity, LinesOnTheAxisAreRemovedOrPutLast) {
  const std::vector<Vec2> square{{5, 0}, {0, 0}, {0, 5}, {5, 5}, {5, 0}};
  int onAxis = 0;
  decode(square);
  prxvg2(0.1, axis, platform::data, curves, senses, groups, origins, onAxis, error);
  EXPECT_EQ(onAxis, 1);
  // The second side lies on the axis, so the loop is turned until that side comes last.
  EXPECT_EQ(valuesOf(origins.entries()), (Ints{3, 4, 1, 2}));

  decode(square);
  // The four curves now form groups of 3 and 1. Once the line on the axis is gone, each of the
  // three that remain is a group of its own.
  fill(groups, {3, 1});
  LogicalByte closed = 255;
  prxvge(0.1, axis, platform::data, curves, senses, groups, origins, closed, error);
  EXPECT_TRUE(runsThrough(valuesOf(curves.entries()), {{0, 0, 5}, {5, 0, 5}, {5, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(valuesOf(groups.entries()), (Ints{1, 1, 1}));
  EXPECT_EQ(closed, 0);

  decode({{5, 0}, {0, 0}, {0, 1}, {1, 2}, {0, 3}, {0, 4}, {5, 0}});
  prxvg2(0.1, axis, platform::data, curves, senses, groups, origins, onAxis, error);
  // Two runs on the axis: the profile is refused before any line on the axis is erased.
  const int elements = standin::elementCount();
  prxvge(0.1, axis, platform::data, curves, senses, groups, origins, closed, error);
  EXPECT_EQ(standin::elementCount(), elements);
  decode({{0, 0}, {0, 5}});
  prxvge(0.1, axis, platform::data, curves, senses, groups, origins, closed, error);
  EXPECT_EQ(takeReports(), (Reports{{8161, "PRXVG2  "}, {7161, "PRXVGE; "}, {9027, "PRXVGE; "}}));
}

TEST_F(AxisProximity, TheAxisClosesAProfileThatTouchesIt) {
  int contact = 0;
  decode({{0, 0}, {5, 5}, {0, 9}});
  ASSERT_EQ(prxvd2(axis, platform::data, curves, senses, contact, error), 0);
  EXPECT_EQ(contact, AxisContact::Both);
  EXPECT_TRUE(runsThrough(valuesOf(curves.entries()), {{0, 0, 0}, {5, 0, 5}, {0, 0, 9}, {0, 0, 0}}));

  decode({{0, 0}, {5, 5}});
  ASSERT_EQ(prxvd2(axis, platform::data, curves, senses, contact, error), 0);
  EXPECT_EQ(contact, AxisContact::FirstOnly);
  // Only the start touches the axis, so the added line comes first and runs along the axis from
  // the free end's height, 5, down to 0.
  EXPECT_TRUE(runsThrough(valuesOf(curves.entries()), {{0, 0, 5}, {0, 0, 0}, {5, 0, 5}}));
}

}  // namespace
}  // namespace yelt
