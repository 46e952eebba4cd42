/*
 * Brings primitives up to date with their profile curves and checks which curves are kept, moved,
 * replaced or dropped. Each test builds curves, stands a primitive on them and runs the whole
 * catch-up or one of its steps, such as decoding, fault listing or turning. The outcome is read
 * from the primitive's parents, the corners they run through, the loop fields in its parameters
 * and the reports sent. Element counts and a search for orphans show that no temporary curve is
 * left over.
 */
#include "history/reevaluation/catch_up.h"

#include <set>
#include <string>

#include "history/reevaluation/classification.h"
#include "history/reevaluation/decoding.h"
#include "history/reevaluation/turned_profile.h"
#include "tests/history/wire_fixture.h"

namespace yelt {
namespace {

using standin::elementCount;
using standin::entity;

struct CatchingUp : WireTest {
  static constexpr Placement kShifted{.translation = {100, 0, 0}};

  /// The status, or 0 after a failure.
  int catchUp(Element primitive) {
    // sorat3 answers 1 for a sound or replaced profile and 2 for one that had a gap, so 0 is free
    // to stand for failure.
    int status = 0;
    return sorat3(primitive, primitive, status, error) == 0 ? status : 0;
  }

  // The word starts at -1, so a call that sets nothing cannot pass for the verdict 0 that the
  // sweep expects.
  static int verdictOn(Element primitive) {
    int word = -1;
    sobrac(primitive, word);
    return word;
  }

  // Runs the turning step alone, on a pair with no partner. With removalAllowed false, a line on
  // the axis makes it fail instead of being dropped.
  int turn(Element primitive, bool removalAllowed = true) {
    const ProfilePair pair{primitive, 0};
    return sofuva(&pair, 1, removalAllowed, platform::data, oldSide, newSide, error);
  }

  // Reads 16-bit loop fields from the parameters, at byte 120 for a vase and 144 for the rest. A
  // prism gives the loop count and then the curves per loop, so one rectangle reads 1, 4.
  static Ints loopFieldsOf(Element primitive, int count) {
    const int offset = subtypeOf(primitive) == PrimitiveType::Vase ? 120 : 144;
    const auto fields = blockOf(primitive, Block::Parameters).table<std::int16_t>(offset, count);
    return {fields.begin(), fields.end()};
  }

  /// The elements that no primitive reaches.
  static Ints orphans() {
    Ints found;
    for (Element element : standin::allElements()) {
      // An edge with members, a primitive or a solid may rightly have no dependants, so none of
      // them counts as an orphan.
      const bool isEdge = standin::edgeOf(element) == element && !chainOf(element, Chain::Members).empty();
      const int type = typeOf(element);
      if (!isEdge && type != ElementType::Primitive && type != ElementType::Solid && dependantsOf(element).empty())
        found.push_back(element);
    }
    return found;
  }

  ScopedList<Element> oldSide, newSide;
};

TEST_F(CatchingUp, ACleanProfileIsLeftAlone) {
  const Ints sides = rectangle();
  const Points corners = cornersOf(sides);
  const Element primitive = prism(sides, kShifted);
  const int before = elementCount();
  EXPECT_EQ(catchUp(primitive), 1);
  EXPECT_EQ(parentsOf(primitive), sides);
  EXPECT_EQ(elementCount(), before);
  EXPECT_EQ(cornersOf(sides), corners);
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(CatchingUp, ThePlaneIsStoredInTheFrameOfTheParameters) {
  const Element primitive = prism(rectangle(), {.translation = {0, 0, -3}});
  ASSERT_EQ(catchUp(primitive), 1);
  // A rectangle at world height 0 lies at 0 - (-3) = 3 in the placed frame. The plane z - 3 = 0 is
  // stored as 0, 0, 1, -3.
  EXPECT_EQ(valuesOf(blockOf(primitive, Block::Parameters).table<double>(112, 4)), (std::vector{0.0, 0.0, 1.0, -3.0}));
  EXPECT_EQ(loopFieldsOf(primitive, 2), (Ints{1, 4}));
}

TEST_F(CatchingUp, ASmallGapIsAWarningAndMovesNothing) {
  for (const Placement& placement : {kShifted, kTurned, Placement{.xAxis = {2, 1, 0}, .translation = {5, 0, 0}}}) {
    const Ints profile{composite({arc(10, 0, kPi / 2), -line({}, {0, 10, 0})}), line({0.01, 0, 0}, {10, 0, 0})};
    for (const Ints& curves : {rectangle(0.01), profile}) {
      const Points corners = cornersOf(curves);
      const Element primitive = prism(curves, placement);
      const int before = elementCount();
      // The gap is 0.01: enough for verdict 15 and status 2, too little to move a curve. The
      // outcome must be the same under each placement, for plain and composite profiles.
      EXPECT_EQ(verdictOn(primitive), 15);
      EXPECT_EQ(catchUp(primitive), 2);
      EXPECT_EQ(parentsOf(primitive), curves);
      EXPECT_TRUE(runsThrough(curves, corners));
      EXPECT_EQ(elementCount(), before);
    }
  }
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(CatchingUp, AWideGapIsClosedAndAStubIsDropped) {
  // The second line is a stub of 0.05, and the last ends 0.5 short of the start. The stub goes,
  // the first line is stretched to (10, 0.05, 0) and the last to the origin, which leaves a loop
  // of 4.
  const Ints sides = lines({{0, 0, 0}, {10, 0, 0}, {10, 0.05, 0}, {10, 20, 0}, {0, 20, 0}, {0, 0.5, 0}});
  const Element primitive = prism(sides, kTurned);
  EXPECT_EQ(catchUp(primitive), 2);
  EXPECT_EQ(parentsOf(primitive), (Ints{sides[0], sides[2], sides[3], sides[4]}));
  EXPECT_TRUE(runsThrough(parentsOf(primitive), {{0, 0, 0}, {10, 0.05, 0}, {10, 20, 0}, {0, 20, 0}, {0, 0, 0}}));
  EXPECT_EQ(loopFieldsOf(primitive, 2), (Ints{1, 4}));
  EXPECT_EQ(orphans(), Ints{});
  EXPECT_EQ(catchUp(primitive), 1);

  const Ints torn = rectangle(5);
  EXPECT_EQ(catchUp(prism(torn)), 0);
  EXPECT_EQ(lastCode(), 7015);
  EXPECT_EQ(orphans(), Ints{});
}

TEST_F(CatchingUp, ChangedCurvesAreReplacedInEveryPrimitiveThatSharesThem) {
  // A polyline of two points becomes a plain line of type 2, one of three points a composite curve
  // of type 12, and the line that needs no change keeps its identity.
  const Ints old{polyline({{0, 0, 0}, {10, 0, 0}}), polyline({{10, 0, 0}, {10, 20, 0}, {0, 20, 0}}),
                 line({0, 20, 0}, {})};
  for (Element curve : old) {
    entity(curve).level = 12;
    entity(curve).visual = 77;
  }
  const Element twin = prism(old, kShifted), primitive = prism(old, kShifted);
  // Both primitives need a solid above them, because the search for partners fails on a candidate
  // without one.
  solidOf({twin, primitive});
  ASSERT_EQ(catchUp(primitive), 1);

  const Ints parents = parentsOf(primitive);
  EXPECT_EQ(parentsOf(twin), parents);
  EXPECT_EQ((Ints{typeOf(parents[0]), typeOf(parents[1]), parents[2]}), (Ints{2, 12, old[2]}));
  EXPECT_TRUE(runsThrough(parents, {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}, {0, 0, 0}}));
  for (Element curve : parents) EXPECT_EQ(std::pair(entity(curve).level, entity(curve).visual), std::pair(12, 77));
  EXPECT_EQ(typeOf(old[0]) + typeOf(old[1]), 0);
  EXPECT_EQ(orphans(), Ints{});
}

TEST_F(CatchingUp, APairingWithoutRoomFailsAndLeavesNoOrphan) {
  const Ints old{polyline({{0, 0, 0}, {10, 0, 0}}), polyline({{10, 0, 0}, {10, 20, 0}, {0, 20, 0}}),
                 line({0, 20, 0}, {})};
  const Element twin = prism(old, kShifted), primitive = prism(old, kShifted);
  solidOf({twin, primitive});
  std::set<std::pair<int, std::string>> failed;
  const int refusals = failEachAllocation([&] {
    if (catchUp(primitive) != 0) return;
    const Reports reports = takeReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().text, "SORAT3;");
    for (const auto& report : reports) failed.insert({report.code, report.text});
    EXPECT_EQ(orphans(), Ints{});
  });
  EXPECT_GT(refusals, 0);
  // The lists of the candidates and of the pairs found are the host's to give.
  EXPECT_TRUE(failed.contains({2036, "SOPAPA;"}));
  EXPECT_TRUE(failed.contains({18036, "SOPACO;"}));
}

TEST_F(CatchingUp, ACompositeCurveStaysUnlessAMemberHasShrunk) {
  // Runs from the origin to (0, 10, 0) and back along the arc to (10, 0, 0), against the sense of
  // the profile. The middle member rises out of the plane until its range is set to nothing.
  const Element backwards = composite({line({}, {0, 10, 0}), line({0, 10, 0}, {0, 10, 1}), -arc(10, 0, kPi / 2)});
  const Ints profile{line({}, {10, 0, 0}), backwards};
  standin::setBlock(chainOf(backwards, Chain::Members)[1], Block::Range, std::vector{0.0, 0.0, 0.0});
  const Element primitive = prism(profile);
  ASSERT_EQ(catchUp(primitive), 1);
  EXPECT_EQ(parentsOf(primitive), profile);
  EXPECT_TRUE(runsThrough(profile, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}}));

  const Ints members = chainOf(backwards, Chain::Members);
  EXPECT_EQ(members.size(), 2u);
  ASSERT_EQ(catchUp(primitive), 1);
  EXPECT_EQ(chainOf(backwards, Chain::Members), members);
}

TEST_F(CatchingUp, APrimitiveThatIsUpToDateIsNotTouched) {
  const Ints profile{polyline({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}, {0, 0, 0}})};
  const Element primitive = prism(profile);
  // This mark alone spares the polyline, which catch-up would otherwise replace, as in the test of
  // changed curves.
  StoredBytes{}.words(6, {6}).storeAs(primitive, Block::Activity);
  EXPECT_EQ(catchUp(primitive), 1);
  EXPECT_EQ(parentsOf(primitive), profile);

  int status = 0;
  sorat3(999, primitive, status, error);
  sorat3(primitive, 999, status, error);
  EXPECT_EQ(takeReports(), (Reports{{1027, "SORAT3;"}, {4027, "SORAT3;"}}));
}

TEST_F(CatchingUp, FaultsAreToldInTermsOfThePrimitive) {
  // The second loop has a stub between a line and a circle, and does not quite close.
  Ints profile = rectangle();
  const Ints hole{composite(lines({{-2, -0.01, 0}, {2, -0.05, 0}, {2, 0, 0}})), arc(2, 0, kPi)};
  profile.insert(profile.end(), hole.begin(), hole.end());
  const Element primitive = prism(profile, kTurned);
  // Table entries count from 1, so entry 73 lies at byte 2 x 72 = 144, the first loop field: 2
  // loops, of 4 and 2 curves.
  blockOf(primitive, Block::Parameters).as<std::int16_t>()[73] = 2;
  blockOf(primitive, Block::Parameters).as<std::int16_t>()[74] = 4;
  blockOf(primitive, Block::Parameters).as<std::int16_t>()[75] = 2;
  EXPECT_EQ(verdictOn(primitive), 286);

  ScopedList<int> kinds, parents;
  ScopedList<double> points;
  WorkArrayDescriptor lists[4];
  ASSERT_EQ(sobrdg(12, primitive, platform::data, platform::data, kinds, lists[0], lists[1], lists[2], lists[3],
                   parents, points, error),
            0);
  const auto listed = [&](int n) { return valuesOf(Table{entryAt<int>(platform::data, lists[n].start), 2}); };
  EXPECT_EQ(valuesOf(kinds.entries()), (Ints{FaultKind::Within, FaultKind::Between}));
  // The four lists are read by column. The stub gives 3, then hole[0], hole[0] and hole[1]; the
  // open joint gives 3, then hole[1], hole[0] and 0.
  EXPECT_EQ(listed(0), (Ints{3, 3}));
  EXPECT_EQ(listed(1), (Ints{hole[0], hole[1]}));
  EXPECT_EQ(listed(2), (Ints{hole[0], hole[0]}));
  EXPECT_EQ(listed(3), (Ints{hole[1], 0}));
  EXPECT_TRUE(isNear(points.entries().as<Vec3>()[1], {2, -0.05, 0}));
  EXPECT_TRUE(isNear(points.entries().as<Vec3>()[2], {-2, 0, 0}));
  EXPECT_EQ(valuesOf(parents.entries()), profile);
  EXPECT_EQ(orphans(), Ints{});
}

TEST_F(CatchingUp, ASweepIsDecodedProfileByProfile) {
  // The two points are no curves, so decoding starts at the third parent and yields the line on
  // its own and then the four sides.
  Ints parents{standin::create(ElementType::Point), standin::create(ElementType::Point), line({}, {0, 0, 9})};
  for (Element side : rectangle()) parents.push_back(side);
  const Element sweep = standingOn(parents, PrimitiveType::Sweep, StoredBytes{}.words(30, {1}).words(42, {4}), {});
  EXPECT_EQ(verdictOn(sweep), 0);
  // Whether or not the decoder writes the number of profiles back each time.
  for (const bool writtenBack : {false, true}) {
    standin::edgeAnswers().profileCountWrittenBack = writtenBack;
    ScopedList<int> curves, senses, loops, counts;
    ASSERT_EQ(soddcd(DecodingMode::KeepOld, sweep, platform::data, curves, senses, loops, counts, error), 0);
    EXPECT_EQ(valuesOf(loops.entries()), (Ints{2, 1, 1, 1, 4}));
    EXPECT_EQ(valuesOf(curves.entries()), Ints(parents.begin() + 2, parents.end()));
  }
}

// A host may give one curve for all the pieces of a composite curve. Of the kind of its first piece, that curve leaves
// the composite curve in place, and the elements after it are still compared with their own kinds.
TEST_F(CatchingUp, OneCurveForAWholeCompositeCurveKeepsIt) {
  standin::edgeAnswers().straightWireAsOneLine = true;
  const Element bottom = composite(lines({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}));
  // The arc is the third element: if the single curve for both bottom lines upset the count, it
  // would be compared with the kind of a neighbouring line and replaced.
  const Element top = arc(5, 0, kPi, platform::PlaneData::of({5, 10, 0}, {1, 0, 0}, {0, 1, 0}));
  const Ints profile{bottom, line({10, 0, 0}, {10, 10, 0}), top, line({0, 10, 0}, {0, 0, 0})};
  const Element primitive = prism(profile);
  const int before = elementCount();
  ScopedList<int> curves, senses, loops, counts;
  ASSERT_EQ(soddcd(DecodingMode::KeepOld, primitive, platform::data, curves, senses, loops, counts, error), 0);
  EXPECT_EQ(valuesOf(curves.entries()), profile);
  EXPECT_EQ(valuesOf(counts.entries()), (Ints{1, 1, 1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(elementCount(), before);
}

TEST_F(CatchingUp, ATurnedLineGainsTwoRadii) {
  const Element wall = line({5, 0, 0}, {5, 0, 10}), primitive = revolution({wall});
  ASSERT_EQ(turn(primitive), 0);
  const Ints parents = parentsOf(primitive);
  EXPECT_EQ(parents.at(1), wall);
  // The wall stands 5 away from the z axis, so a radius at height 0 and one at height 10 join its
  // ends to the axis.
  EXPECT_TRUE(runsThrough(parents, {{0, 0, 0}, {5, 0, 0}, {5, 0, 10}, {0, 0, 10}}));
  EXPECT_EQ(valuesOf(newSide.entries()), (Ints{parents[0], parents[2]}));
  EXPECT_EQ(loopFieldsOf(primitive, 3), (Ints{0, 3, 0}));
  EXPECT_EQ(catchUp(primitive), 1);
  EXPECT_EQ(parentsOf(primitive), parents);

  // The axis of a placed revolution goes through (10, 0, 0).
  const Element placed = revolution({line({10, 5, 0}, {10, 5, 1})}, false, kTurned);
  EXPECT_EQ(catchUp(placed), 1);
  EXPECT_TRUE(runsThrough(parentsOf(placed), {{10, 0, 0}, {10, 5, 0}, {10, 5, 1}, {10, 0, 1}}));

  EXPECT_EQ(turn(revolution({line({5, 0, 0}, {8, 0, 0})})), 1);
  EXPECT_EQ(takeReports(), (Reports{{16161, "PRXVDR; "}, {17161, "SOFUVA "}}));
  EXPECT_EQ(orphans(), Ints{});
}

TEST_F(CatchingUp, AnOpenTurnedProfileLosesItsLinesOnTheAxis) {
  const Points corners{{0, 0, -1}, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}};
  const Points kept(corners.begin() + 1, corners.end());
  const Element loose = revolution(lines(corners)), whole = revolution({composite(lines(corners))});
  // The refused turn must leave the primitive usable, since the loop below catches it up.
  EXPECT_EQ(turn(loose, false), 1);
  EXPECT_EQ(lastCode(), 15398);
  for (Element primitive : {loose, whole}) {
    EXPECT_EQ(catchUp(primitive), 1);
    EXPECT_TRUE(runsThrough(parentsOf(primitive), kept));
  }

  // Both steps replace a curve, and each erases its own.
  const Element erasing = revolution({line({0, 0, -1}, {}), polyline(kept)});
  ASSERT_EQ(sorpar(erasing, erasing, 0, CatchUpMode::SharedErasing, platform::data, oldSide, newSide, error), 0);
  EXPECT_TRUE(runsThrough(parentsOf(erasing), kept));
  EXPECT_EQ(orphans(), Ints{});
}

TEST_F(CatchingUp, AClosedTurnedProfileEndsOnTheAxis) {
  // The middle line lies on the axis. The loop is made to start after it, at (0, 0, 5), so that it
  // comes last: the old curves in the order 3, 1, 2.
  const Ints touching = lines({{5, 0, 0}, {0, 0, 0}, {0, 0, 5}, {5, 0, 0}});
  const Element cone = revolution(touching, true);
  const Element ring = revolution(lines({{5, 0, 0}, {1, 0, 0}, {1, 0, 5}, {5, 0, 0}}), true);
  // Here the axis line is the second of three members, so the composite curve has to be cut there
  // for the loop to end on it.
  const Element cut =
      revolution({composite(lines({{5, 0, 0}, {0, 0, 0}, {0, 0, 5}, {5, 0, 5}})), line({5, 0, 5}, {5, 0, 0})}, true);
  for (Element primitive : {cone, ring, cut}) EXPECT_EQ(catchUp(primitive), 1);
  EXPECT_EQ(parentsOf(cone), (Ints{touching[2], touching[0], touching[1]}));
  EXPECT_EQ(loopFieldsOf(cone, 3), (Ints{1, 3, 1}));
  // The ring keeps 1 away from the axis, and its last field is 2 where the cone has 1.
  EXPECT_EQ(loopFieldsOf(ring, 3), (Ints{1, 3, 2}));
  EXPECT_TRUE(runsThrough(parentsOf(cut), {{0, 0, 5}, {5, 0, 5}, {5, 0, 0}, {0, 0, 0}, {0, 0, 5}}));
  EXPECT_EQ(orphans(), Ints{});
}

}  // namespace
}  // namespace yelt
