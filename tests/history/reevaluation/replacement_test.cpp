/*
 * Checks the replacement of profile elements by newer ones, from the comparison of two elements up
 * to whole primitives, and the search for primitives that share a profile. An old element that is
 * free and alike takes over the new one's data and keeps its identity; otherwise the primitive is
 * given new parents. Both outcomes go into a pair of lists that later calls build on, so the order
 * of calls within a test matters. Several tests make a chosen allocation or host call fail and
 * compare the state with what was noted before.
 */
#include "history/reevaluation/replacement.h"

#include <bit>
#include <optional>
#include <set>

#include "history/reevaluation/catch_up.h"
#include "history/reevaluation/comparison.h"
#include "history/reevaluation/decoding.h"
#include "history/reevaluation/pairing.h"
#include "history/short_list.h"
#include "history/wires/in_place_update.h"
#include "platform/entities.h"
#include "standin/entities/standing.h"
#include "support/element_stack.h"
#include "tests/history/wire_fixture.h"

namespace yelt {
namespace {

using standin::elementCount;
using standin::entity;

// The two account lists live as long as the test, so a second replacement sees the entries of the
// first and amends them.
struct Replacing : WireTest {
  // Each code steers one move: 0 drops the next old parent, 1 replaces it by the next of news, -1
  // inserts the next of news. Codes 0, 1, -1 on parents A, B with news C, D thus give C, D.
  int replace(Element primitive, const Ints& codes, Ints news) {
    const ProfilePair pair{primitive, primitive};
    return sovrep(2, &pair, 1, codes.data(), news.data(), sizeOf(news), platform::data, oldSide, newSide, error);
  }

  using Account = std::vector<std::pair<int, int>>;
  // The lists count from 1 and run in step. An entry pairs an old element with its successor, 0
  // standing for none and a negated number for an update in place.
  Account account() {
    Account records;
    for (int n : oneTo(oldSide.size())) records.emplace_back(oldSide.entries()[n], newSide.entries()[n]);
    return records;
  }

  static Element anyLine() { return line({}, {1, 0, 0}); }

  ScopedList<Element> oldSide, newSide;
};

TEST_F(Replacing, AnElementThatIsFreeAndAlikeIsUpdatedInPlace) {
  const auto wall = platform::PlaneData::of({}, {1, 0, 0}, {0, 0, 1});
  // Composite curves count as alike even if their members differ in number or kind, as the last
  // two cases have it: one member against three, and a line against a curve.
  const std::pair<Element, Element> cases[] = {
      {anyLine(), line({1, 1, 1}, {2, 3, 4})},
      {arc(1, 0, 1), arc(2, 1, 3, wall)},
      {composite({anyLine(), arc(1, 0, 1)}), composite({-line({2, 0, 0}, {}), arc(2, 0, 3, wall)})},
      {composite({anyLine()}), composite({line({0, 7, 7}, {2, 0, 0}), arc(2, 0, 1), -arc(2, 1, 2)})},
      {composite({anyLine()}), composite({standin::createCurve(samples::arc({}, 2, {0, 2}))})}};
  for (const auto& [old, fresh] : cases) {
    const Element primitive = prism({old});
    // The corners are taken first, because the new element does not outlive the replacement.
    const Points wanted = cornersOf({fresh});
    ASSERT_EQ(replace(primitive, {1}, {fresh}), 0);
    EXPECT_EQ(parentsOf(primitive), Ints{old});
    EXPECT_TRUE(runsThrough({old}, wanted));
    EXPECT_EQ(account().back(), std::pair(old, -old));
    soeffc(primitive, error);
  }
  EXPECT_EQ(elementCount(), 0);
}

TEST_F(Replacing, AFailedUpdateLeavesTheOldElementAsItWas) {
  const auto curve = [](int quarters) { return standin::createCurve(samples::arc({}, 1, {0, quarters})); };
  // socmat is tried with as many members as the old curve has, which it updates one for one;
  // sordid with three against two, which it has to rebuild.
  const Element old = composite({curve(1), arc(1, kPi / 2, 3)}),
                longer = composite({curve(2), anyLine(), arc(1, 0, 1)});
  const Element alike = composite({curve(3), arc(2, 0, 1)});
  standin::attach(parentOf(chainOf(alike, Chain::Members).back(), 1), standin::Standing{.temporary = true});
  for (const auto& [update, fresh] : {std::pair{&socmat, alike}, {&sordid, longer}}) {
    const Points before = cornersOf({old});
    const int count = elementCount();
    failEachAllocation([&, update = update, fresh = fresh] {
      const bool failed = update(old, fresh, error) != 0;
      EXPECT_TRUE(runsThrough({old}, failed ? before : cornersOf({fresh})));
      EXPECT_TRUE(!failed || elementCount() == count);
    });
  }
}

// Each host call of a rebuild failing in turn: the curve keeps its own members, in their order, or stands on copies of
// the new ones; nothing is left over but a former member that the host would not erase.
TEST_F(Replacing, ACompositeCurveIsRebuiltWhollyOrNotAtAll) {
  const auto curve = [](int quarters) { return standin::createCurve(samples::arc({}, 1, {0, quarters})); };
  bool failedWhileTakingOff = false;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("with call " + std::to_string(n) + " failing");
    // A fresh start for each pass keeps the numbering of calls the same, so that n walks through
    // them one by one.
    standin::reset();
    const Element old = composite({curve(1), arc(1, kPi / 2, 3)}),
                  fresh = composite({curve(2), anyLine(), arc(1, 0, 1)});
    // All of this is read before the failure is armed, so that the numbered calls are those of the
    // rebuild.
    const Points before = cornersOf({old}), after = cornersOf({fresh});
    const Ints members = chainOf(old, Chain::Members);
    const int count = elementCount();
    standin::failCall(n);
    const int status = sordid(old, fresh, error);
    const std::string failed = standin::failedCall();
    standin::failCall(0);
    if (failed.empty()) {
      EXPECT_EQ(status, 0);
      // Some pass must have failed with 14036, or the way back from a partly emptied curve was not
      // tried.
      EXPECT_TRUE(failedWhileTakingOff);
      break;
    }
    SCOPED_TRACE(failed);
    if (status != 0) {
      EXPECT_TRUE(runsThrough({old}, before));
      EXPECT_EQ(chainOf(old, Chain::Members), members);
      EXPECT_EQ(elementCount(), count);
      ASSERT_FALSE(standin::reports().empty());
      EXPECT_EQ(standin::reports().back().text, "SORDID;");
      failedWhileTakingOff |= standin::reports().back().code == 14036;
    } else {
      EXPECT_TRUE(runsThrough({old}, after));
      // A former member that the host would not erase stays behind, detached.
      const auto isLeft = [](Element member) { return standin::find(member) != nullptr; };
      EXPECT_EQ(std::ranges::count_if(members, isLeft), failed == "mbueff" ? 1 : 0);
    }
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
    ASSERT_FALSE(HasFailure());
  }
}

TEST_F(Replacing, AnUpdateTakesTheBlocksAndRelationsOfTheNewElement) {
  using Units = std::optional<std::vector<std::int64_t>>;
  // An absent block gives nullopt, which differs from a block without entries; the raw 64-bit
  // units compare exactly, whatever they hold.
  const auto unitsOf = [](Element element, int block) -> Units {
    const BlockView view = blockOf(element, block);
    if (!view) return std::nullopt;
    const auto units = view.as<std::int64_t>();
    return std::vector(units.begin(), units.end());
  };
  constexpr int kUnrelated = 14;
  const auto surface = [](double topRadius) {
    return standin::createSurface(samples::roundWall({}, 5, topRadius, 9, {0, 2}));
  };

  // A surface is described by five blocks: each is taken, or dropped where the new one has none.
  const Element old = surface(0), fresh = surface(5);
  // The old surface gets values in three describing blocks and one unrelated one. The new one has
  // two values in block 29 and none in 30, so the first must grow and the second vanish, while the
  // unrelated one stays.
  for (const auto& [block, value] : {std::pair{29, 1.0}, {30, 2.0}, {Block::CanonicalKind, 3.0}, {kUnrelated, 4.0}})
    standin::setBlock(old, block, std::vector{value});
  standin::setBlock(fresh, 29, std::vector{5.0, 6.0});
  const std::vector<Units> described = [&] {
    std::vector<Units> units;
    for (int block : {Block::Header, Block::Lengths, 29, 30, Block::CanonicalKind})
      units.push_back(unitsOf(fresh, block));
    return units;
  }();
  ASSERT_EQ(socmat(designationOf(old), designationOf(fresh), error), 0);
  for (int n = 0; int block : {Block::Header, Block::Lengths, 29, 30, Block::CanonicalKind})
    EXPECT_EQ(unitsOf(old, block), described[n++]) << block;
  EXPECT_FALSE(unitsOf(old, 30));
  EXPECT_EQ(unitsOf(old, kUnrelated), (Units{{std::bit_cast<std::int64_t>(4.0)}}));
  // pucrep carries over a single block: one that the source lacks is removed from the target too.
  EXPECT_EQ(pucrep(old, fresh, kUnrelated, error), 0);
  EXPECT_FALSE(unitsOf(old, kUnrelated));
  EXPECT_EQ(pucrep(fresh, old, 29, error), 0);
  EXPECT_EQ(unitsOf(fresh, 29), described[2]);

  // An edge is given the new one's attachment, and the links that were made on its old geometry are erased.
  constexpr int kAttachment = 14;
  // The local name line hides the helper function, so the call has to be qualified.
  const Element line = anyLine(), longer = Replacing::line({0, 0, 0}, {3, 4, 0});
  const Element link = standin::create(ElementType::Link), oldMark = standin::create(kAttachment),
                newMark = standin::create(kAttachment);
  standin::appendToChain(Chain::EdgeLinks, standin::edgeOf(line), link);
  standin::addParent(standin::edgeOf(line), oldMark);
  standin::addParent(standin::edgeOf(longer), newMark);
  ASSERT_EQ(socmat(designationOf(line), designationOf(longer), error), 0);
  EXPECT_TRUE(runsThrough({line}, {{0, 0, 0}, {3, 4, 0}}));
  EXPECT_EQ(parentsOf(standin::edgeOf(line)), Ints{newMark});
  EXPECT_EQ(typeOf(link), 0);

  // Members are taken one for one: a composite curve with another number of them would keep a count that is not its.
  const Element single = composite({anyLine()}), pair = composite({anyLine(), arc(1, 0, 1)});
  const Points before = cornersOf({single});
  EXPECT_EQ(eprccv(single, pair, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{7027, "EPRCCV;"}}));
  EXPECT_TRUE(runsThrough({single}, before));
  EXPECT_EQ(blockOf(single, Block::Header).read<std::int16_t>(0), 1);

  const Element gone = standin::create(ElementType::Line);
  standin::erase(gone);
  // A report's code is the step times 1000 plus the error: 9027 is error 27 at step 9.
  for (const auto& [update, report] : {std::pair{&socmat, standin::SentReport{9027, "SOCMAT;"}},
                                       {&eprcrv, {5027, "EPRCRV;"}},
                                       {&eprccv, {6027, "EPRCCV;"}}}) {
    EXPECT_EQ(update(gone, line, error), 1);
    EXPECT_EQ(takeReports(), Reports{report});
  }
}

// Between the edits of one pair of members and the next, the curves and members are found again through their
// designations: a host on which one no longer resolves stops the update at that step.
TEST_F(Replacing, ACompositeCurveIsFoundAgainAfterEachPairOfMembers) {
  constexpr int kAttachment = 14;
  const auto curveWithMarks = [&] {
    const Element curve = composite({anyLine(), arc(1, 0, 1)});
    // The mark becomes the last parent of its member, which is where the check below looks for it.
    for (Element member : chainOf(curve, Chain::Members)) standin::addParent(member, standin::create(kAttachment));
    return curve;
  };
  std::set<int> steps;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("with look-up " + std::to_string(n) + " failing");
    // New curves on each pass, because a stopped update may leave its target half changed.
    const Element target = curveWithMarks(), source = curveWithMarks();
    ASSERT_TRUE(standin::failCallOf("giucnz", n));
    const int status = eprccv(designationOf(target), designationOf(source), error);
    if (!standin::callFailed()) {
      ASSERT_EQ(status, 0);
      // Each member of the target now hangs on the source member's attachment, and the arc on its plane.
      const std::vector<Element> targets = chainOf(target, Chain::Members), sources = chainOf(source, Chain::Members);
      for (std::size_t k = 0; k < targets.size(); ++k)
        EXPECT_EQ(parentOf(targets[k], parentCountOf(targets[k])), parentOf(sources[k], parentCountOf(sources[k])));
      EXPECT_EQ(parentOf(targets[1], 1), parentOf(sources[1], 1));
      break;
    }
    EXPECT_EQ(status, 1);
    // Dividing by 1000 leaves the step, as 6027 gives 6. Collecting the steps shows that look-ups
    // were stopped all along the update, not just at its start.
    for (const standin::SentReport& report : takeReports())
      if (report.text == "EPRCCV;") steps.insert(report.code / 1000);
  }
  EXPECT_EQ(steps, (std::set<int>{6, 7, 10, 12, 13, 14}));
}

// The links to the new parents are judged by the error word that they come back with, which a host may set and still
// answer 0; the former links stay until the new ones are in.
TEST_F(Replacing, AnOperationTakesItsNewParentsOrKeepsItsOwn) {
  const Element operation = primitiveWith(1, StoredBytes{}.at(24, 0.0), 2);
  const Ints former = parentsOf(operation);
  const Element path = standin::create(ElementType::Path), point = standin::create(ElementType::Point);
  const Ints news{designationOf(path), designationOf(point)};
  for (const bool answersZero : {false, true}) {
    SCOPED_TRACE(answersZero ? "failure answered 0" : "failure answered 1");
    standin::edgeAnswers().failedCallsAnswerZero = answersZero;
    // The first such call fails with 77, which must reach the caller unchanged and appear as 4000
    // + 77 in the report.
    ASSERT_TRUE(standin::failCallOf("ajolpa", 1, 77));
    EXPECT_EQ(socpar(designationOf(operation), news.data(), sizeOf(news), error), 1);
    EXPECT_EQ(error, 77);
    EXPECT_EQ(takeReports(), (Reports{{4077, "SOCPAR;"}}));
    EXPECT_EQ(parentsOf(operation), former);
  }
  standin::edgeAnswers().failedCallsAnswerZero = false;
  EXPECT_EQ(socpar(designationOf(operation), news.data(), sizeOf(news), error), 0);
  EXPECT_EQ(parentsOf(operation), (Ints{path, point}));
  // Of a primitive, only a path is an operand.
  Ints kinds;
  for (int rank : oneTo(2)) {
    int kind = 0, rankOf = 0;
    platform::lecnu2(operation, parentOf(operation, rank), kind, rankOf);
    kinds.push_back(kind);
  }
  EXPECT_EQ(kinds, (Ints{LinkKind::Operand, LinkKind::Plain}));
}

TEST_F(Replacing, TheAccountCollapsesAChainOfReplacements) {
  const Element lost = anyLine(), first = anyLine(), second = arc(1, 0, 1), third = anyLine(), gained = anyLine();
  const Element primitive = prism({lost, first});
  entity(first).level = 7;
  entity(first).visual = 99;
  ASSERT_EQ(replace(primitive, {0, 1, -1}, {second, gained}), 0);
  EXPECT_EQ(account(), (Account{{lost, 0}, {first, second}, {0, gained}}));
  // A gained element takes the look of the profile it joins, here 99 from first.
  EXPECT_EQ(entity(gained).visual, 99);

  // The parents are now second and gained. Third takes over from second, so the account goes
  // straight from first to third; gained is dropped, and its entry becomes 0, 0 instead of leaving
  // the list.
  ASSERT_EQ(replace(primitive, {1, 0}, {third}), 0);
  EXPECT_EQ(account(), (Account{{lost, 0}, {first, third}, {0, 0}}));
  EXPECT_EQ(parentsOf(primitive), Ints{third});
  EXPECT_EQ(std::pair(entity(third).level, entity(third).visual), std::pair(7, 99));
  EXPECT_EQ(typeOf(second) + typeOf(gained), 0);

  const Element indirection = standin::create(ElementType::Indirection, ElementType::Line);
  ScopedList<int> indirections, states;
  fill(indirections, {indirection});
  // lost may not be erased, so it survives with state 1, while first goes with state 0. The
  // indirection is entered as its own successor with state 4.
  entity(lost).forbiddenActions = {"ERASE   "};
  ASSERT_EQ(sorppo(platform::data, indirections, oldSide, newSide, states, error), 0);
  EXPECT_EQ(account(), (Account{{lost, 0}, {first, third}, {0, 0}, {indirection, indirection}}));
  EXPECT_EQ(valuesOf(states.entries()), (Ints{1, 0, 0, 4}));
  EXPECT_EQ((Ints{typeOf(lost), typeOf(first)}), (Ints{ElementType::Line, 0}));
}

TEST_F(Replacing, CodesThatDoNotFitAreRefused) {
  const Element gained = anyLine(), empty = prism({});
  const int visual = entity(gained).visual;
  ASSERT_EQ(replace(empty, {-1}, {gained}), 0);
  EXPECT_EQ(entity(gained).visual, visual);

  // The primitive has one parent and there is one new line. In turn: an unknown code, two drops
  // for one parent, two insertions for one new line, and a replacement after the only parent was
  // dropped. All give error 256, each at its own step.
  for (const auto& [codes, report] : {std::pair{Ints{7}, 25256}, {{0, 0}, 2256}, {{-1, -1}, 6256}, {{0, 1}, 13256}}) {
    replace(prism({anyLine()}), codes, {anyLine()});
    EXPECT_EQ(takeReports(), (Reports{{report, "SOVRAP;"}, {9256, "SOVREP;"}}));
  }

  const ProfilePair pair{prism({anyLine(), standin::create(ElementType::Point)}), 0};
  EXPECT_EQ(sodecl(&pair, 1, platform::data, oldSide, newSide, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{2256, "SODREP;"}, {4256, "SODECL;"}}));
}

TEST_F(Replacing, ComparisonWeighsFreedomAndLikeness) {
  const auto surface = [](double topRadius) {
    return standin::createSurface(samples::roundWall({}, 5, topRadius, 9, {0, 2}));
  };
  // A link on the edge holds the curve only once a face stands on the link.
  const auto withLink = [](bool used) {
    const Element curve = anyLine(), link = standin::create(ElementType::Link);
    standin::appendToChain(Chain::EdgeLinks, standin::edgeOf(curve), link);
    if (used) standin::addParent(standin::create(ElementType::Face), link);
    return curve;
  };
  const Element fixed = anyLine(), triangle = standin::create(ElementType::Face), inSolid = anyLine();
  entity(fixed).forbiddenActions = {"TRANSLAT"};
  for (int side = 0; side < 3; ++side) standin::addParent(triangle, standin::create(ElementType::Link));
  solidOf({inSolid});

  // The first four cases set a line against a line, so only the hold on the old one differs: an
  // unused link leaves it free with 3; a used link, a forbidden action or a solid gives 2. Against
  // a line, a composite curve of one line gives 5 and one of two lines gives 1.
  const std::tuple<Element, Element, int> cases[] = {
      {withLink(false), anyLine(), 3},
      {withLink(true), anyLine(), 2},
      {fixed, anyLine(), 2},
      {inSolid, anyLine(), 2},
      {anyLine(), arc(1, 0, 1), 5},
      {arc(1, 0, 1), standin::createCurve(samples::arc({}, 1, {0, 1})), 5},
      {composite({anyLine()}), anyLine(), 5},
      {composite({anyLine(), anyLine()}), anyLine(), 1},
      {surface(0), surface(0), 3},
      {surface(0), surface(5), 1},
      {triangle, surface(0), 5}};
  for (int n = 0; const auto& [old, fresh, expected] : cases) {
    int code = -1;
    EXPECT_EQ(sotcpa(old, fresh, 1, code, error), 0);
    EXPECT_EQ(code, expected) << "case " << ++n;
  }

  // The wall has radius 5 at both ends, height 9 and two quarter turns, so its straight sides
  // measure 9 and its round ones 5 x pi.
  Vec2 straight, round;
  surcot(surface(5), straight.x, straight.y, round.x, round.y, error);
  EXPECT_TRUE(isNear({straight.x, straight.y, 0}, {9, 9, 0}, 1e-6));
  EXPECT_TRUE(isNear({round.x, round.y, 0}, {5 * kPi, 5 * kPi, 0}, 1e-6));

  // A grid of no rows has four empty sides; one of more records than its block 45 holds is refused.
  const Element empty = standin::create(ElementType::Surface);
  standin::setBlock(empty, Block::Lengths, std::vector<double>(8, 1.0));
  for (const auto& [rows, records, code] : {std::tuple{0, 3, 0}, {1, 2, 3202}}) {
    standin::setBlock(empty, Block::Header, std::vector<std::int16_t>{std::int16_t(rows), std::int16_t(records), 0, 0});
    straight = round = {-1, -1};
    surcot(designationOf(empty), straight.x, straight.y, round.x, round.y, error);
    EXPECT_EQ(lastCode(), code);
    if (code == 0) {
      EXPECT_EQ((std::vector{straight.x, straight.y, round.x, round.y}), std::vector(4, 0.0));
    }
  }
}

struct ProfilePairing : WireTest {
  /// The primitives that are paired with one, which comes last. Each is given a solid first.
  Ints pairedWith(Element primitive) {
    // Needed because a candidate without a solid makes the search fail.
    for (Element element : standin::allElements())
      if (typeOf(element) == ElementType::Primitive && dependantsOf(element).empty()) solidOf({element});
    alignas(8) ProfilePair base{};
    ScopedDescriptor list;
    Ints paired;
    // A failed search gives an empty list. It cannot be taken for a result, as each primitive is
    // expected to pair at least with itself.
    if (sopaco(primitive, &base, list, error) != 0) return paired;
    for (const ProfilePair& pair : entriesOfShortList<ProfilePair>(&base, list)) {
      EXPECT_EQ(dependantsOf(pair.primitive), Ints{pair.partner});
      paired.push_back(pair.primitive);
    }
    return paired;
  }

  const Ints profile = lines({{1, 0, 0}, {2, 0, 0}, {2, 0, 1}});
  const Ints swapped{profile[1], profile[0]};
};

TEST_F(ProfilePairing, PrismsPairOnTheSameCurvesInTheSamePlace) {
  const Element primitive = prism(profile), reordered = prism(swapped), unplaced = prism(profile);
  // The next four must not pair: moved by as little as 2e-15, another number of curves, another
  // kind of primitive, another activity word.
  prism(profile, {.translation = {2e-15, 0, 0}});
  prism({profile[0]});
  revolution(profile);
  StoredBytes{}.words(6, {7}).storeAs(prism(profile), Block::Activity);
  // Without a placement block the primitive counts as unmoved, so it pairs with the others.
  entity(unplaced).blocks.erase(Block::Placement);
  EXPECT_EQ(pairedWith(primitive), (Ints{reordered, unplaced, primitive}));

  const Element moved = prism(profile, kTurned);
  EXPECT_EQ(pairedWith(moved), Ints{moved});
}

TEST_F(ProfilePairing, RevolutionsAlsoNeedTheSameOrderAndAxis) {
  // Overwrites the axis of a new revolution: direction at byte 24 of the parameters, a point on it
  // at byte 48.
  const auto withAxis = [&](const Vec3& point, const Vec3& direction) {
    const Element made = revolution(profile);
    *blockOf(made, Block::Parameters).record<Vec3>(24) = direction;
    *blockOf(made, Block::Parameters).record<Vec3>(48) = point;
    return made;
  };
  // A point at (0, 0, 9) and the opposite direction describe the same line, so this one pairs. An
  // offset of 0.01 already makes another axis.
  const Element primitive = revolution(profile), coaxial = withAxis({0, 0, 9}, {0, 0, -1});
  withAxis({0.01, 0, 0}, {0, 0, 1});
  withAxis({}, {1, 0, 0});
  revolution(swapped);
  EXPECT_EQ(pairedWith(primitive), (Ints{coaxial, primitive}));
}

TEST_F(ProfilePairing, CandidatesAreMappedAndWarnedOf) {
  const Element stranger = line({}, {1, 1, 1}), candidate = prism({stranger, profile[1]});
  prism({profile[0], standin::create(ElementType::Indirection, ElementType::Line)});
  ElementStack<CandidateRecord> records;
  ShortList mapped, own;
  const auto search = [&] {
    return sopapa(profile.data(), swapped.data(), 2, records.out(), &mapped.base, mapped.descriptor, &own.base,
                  own.descriptor, error);
  };
  EXPECT_EQ(search(), 1);
  EXPECT_EQ(takeReports(), (Reports{{6089, "SOPAPA;"}}));

  solidOf({candidate});
  ASSERT_EQ(search(), 0);
  // Only the candidate is recorded; the prism on an indirection is left out, and the call succeeds
  // with -3 as a warning.
  EXPECT_EQ(error, -3);
  EXPECT_EQ(records.size(), 1);
  // The search maps profile[0] to profile[1] and the other way round. The candidate's own curves,
  // stranger and profile[1], therefore become stranger and profile[0].
  EXPECT_EQ(valuesOf(mapped.entries()), (Ints{stranger, profile[0]}));
  EXPECT_EQ(valuesOf(own.entries()), (Ints{stranger, profile[1]}));
}

}  // namespace
}  // namespace yelt
