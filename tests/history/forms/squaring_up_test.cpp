/*
 * Checks the upkeep of the branch forms chained to a solid: reporting and deleting those that do
 * not fit, matching them to a changed history, and rebuilding missing ones. The fixture supplies a
 * bracket with two forms; tests append more with addForm, damage or outdate them, and then run
 * sonetb through cleanUp, soptas or gbmpra. Matching rests on the identities in the SmartShape
 * block, pairs of element and version, rather than on ranks alone. What must survive is checked
 * through the form chain and the list of live elements.
 */
#include <random>
#include <set>

#include "history/forms/display_attributes.h"
#include "history/forms/face_labels.h"
#include "history/forms/feature_forms.h"
#include "history/forms/form_access.h"
#include "history/forms/form_cleanup.h"
#include "history/forms/form_matching.h"
#include "history/forms/label_queries.h"
#include "history/forms/solid_editing.h"
#include "history/trees/numbered_trees.h"
#include "samples/builder.h"
#include "standin/entities/standing.h"
#include "support/element_stack.h"
#include "tests/fixture.h"
#include "tests/history/elements.h"

namespace yelt {
namespace {

using samples::leaf;
using samples::operation;

struct SquaringUp : HostTest {
  /// A branch form over copies of some pieces.
  Element addForm(Element solid, const samples::HistoryWords& branch, const Ints& pieces) {
    const Element form = standin::create(ElementType::ClosedForm, FormKind::Branch);
    // Without words the form gets no history block at all, which is a case of its own for the
    // cleanup.
    if (!branch.empty()) standin::setBlock(form, Block::History, branch);
    for (Element piece : pieces) {
      Element copy = 0;
      // Copies are linked instead of the pieces themselves, so a test can damage or delete a form
      // while the sample's own pieces stay whole.
      sotdpx(piece, 0, 0, 0, 0, copy, error);
      standin::addParent(form, copy, LinkKind::Piece);
    }
    standin::appendToChain(Chain::ResolvedForms, solid, form);
    return form;
  }

  /// The codes reported.
  Ints cleanUp(Element solid, int mode) {
    // The error word carries the mode into sonetb and the result out of it, so it has to be set
    // anew for each call.
    EXPECT_EQ(sonetb(solid, reported, counted, error = mode), 0);
    Ints codes;
    // The codes are sent as negative numbers and turned round here, so that tests can list them as
    // positive ones.
    for (const standin::SentReport& report : takeReports()) codes.push_back(-report.code);
    return codes;
  }

  samples::Bracket part = samples::bracket();
  int reported = -1, counted = -1;
};

// A code is 10000 times the kind of misfit plus the rank of the leaf: 50003 is kind 5 at rank 3,
// and 10000 is a form without history, which has no rank. The bracket has three primitives, so the
// cone, trim and draft added here take ranks 4 to 6 and rank 7 names nothing.
TEST_F(SquaringUp, FormsThatDoNotFitTheirLeafAreReportedThenDeleted) {
  standin::addParent(part.solid, primitiveWith(PrimitiveType::Cone), LinkKind::Inactive);
  standin::addParent(part.solid, primitiveWith(PrimitiveType::Trim), LinkKind::Operand);
  standin::addParent(part.solid, primitiveWith(PrimitiveType::Draft), LinkKind::Operand);
  const std::vector<Element> before = standin::allElements();
  const Element closed = part.pieces[0], open = part.shapePiece;
  addForm(part.solid, {}, {closed});
  for (const auto& [rank, pieces] : {std::pair<int, Ints>{7, {closed}},
                                     {4, {closed}},
                                     {5, {closed}},
                                     {3, {closed}},
                                     {2, {open}},
                                     {3, {open}},
                                     {6, {closed}},
                                     {1, {}}})
    addForm(part.solid, leaf(rank), pieces);
  const Ints codes{10000, 20007, 30004, 40005, 50003, 60002, 70003, 80006, 110001};

  EXPECT_EQ(cleanUp(part.solid, CleanupMode::ReportOnly), codes);
  EXPECT_EQ(formsAfterHolder(part.solid).size(), 11u);
  EXPECT_EQ(cleanUp(part.solid, 0), codes);
  // Eleven forms are the bracket's two and the nine added above; only the nine are reported.
  EXPECT_EQ((Ints{reported, counted}), (Ints{9, 11}));
  EXPECT_EQ(standin::allElements(), before);
  EXPECT_TRUE(blockOf(part.solid, Block::SmartShape));
}

TEST_F(SquaringUp, ACuboidWithTheWrongFacesIsRepairedOnRequest) {
  const samples::Sample box = samples::cuboid();
  const Element form = addForm(box.solid, leaf(1), box.pieces);
  EXPECT_EQ(cleanUp(box.solid, CleanupMode::DeleteAndRepair), Ints{});

  // One face is exchanged for a foreign one, so the number of faces still fits. Mode 0 passes over
  // this in silence, while ReportOnly names it as kind 10 at rank 1.
  standin::replaceParent(parentOf(form, 1), 1, part.faces.back());
  EXPECT_EQ(cleanUp(box.solid, 0), Ints{});
  EXPECT_EQ(cleanUp(box.solid, CleanupMode::ReportOnly), Ints{100001});
  EXPECT_EQ(blockOf(box.primitives[0], Block::Parameters).read<std::int16_t>(8), 1);
  EXPECT_TRUE(blockOf(box.solid, Block::SmartShape));

  // With a face missing the misfit is of kind 9. The repair also removes the SmartShape block, and
  // soptas must then manage without it.
  standin::removeParent(parentOf(form, 1), 1);
  EXPECT_EQ(cleanUp(box.solid, CleanupMode::DeleteAndRepair), Ints{90001});
  EXPECT_FALSE(blockOf(box.solid, Block::SmartShape));
  EXPECT_EQ(soptas(box.solid, error), 0);
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(SquaringUp, OfTwoFormsOfAnImportTheOneThatIsBuiltOnStays) {
  // Both orders are tried, so that the choice cannot rest on the place in the chain. The whole
  // form is made from the cubes' own pieces, like the form over used, while stale comes from
  // another cuboid.
  for (const bool usedComesFirst : {true, false}) {
    const samples::Sample cubes = samples::cubesInRow(2);
    standin::entity(cubes.primitives[0]).subtype = PrimitiveType::Import;
    const Element used = cubes.pieces[0], stale = samples::cuboid().pieces[0];
    const Element first = addForm(cubes.solid, leaf(1), {usedComesFirst ? used : stale});
    const Element second = addForm(cubes.solid, leaf(1), {usedComesFirst ? stale : used});
    const Element whole = addForm(cubes.solid, samples::oneSidedHistory(2), cubes.pieces);
    EXPECT_EQ(cleanUp(cubes.solid, 0), Ints{70001});
    EXPECT_EQ(formsAfterHolder(cubes.solid), (Ints{usedComesFirst ? first : second, whole}));
  }
}

TEST_F(SquaringUp, ABranchIsFoundByIdentityAfterRanksHaveMoved) {
  const platform::ElementIdentity stored[] = {{10, 1}, {20, 1}};
  platform::ElementIdentity current[] = {{30, 1}, {20, 1}, {10, 1}};
  // Word 0 is the length, so the outer operation is word 1, its leaf word 2, the inner operation
  // word 3 and its leaves words 4 and 5. Stored ranks 1 and 2 are elements 10 and 20, now at ranks
  // 3 and 2, so the branch is found at words 3 to 5.
  const samples::HistoryWords history = operation(1, leaf(1), operation(3, leaf(3), leaf(2)));
  const auto placeOf = [&](const samples::HistoryWords& branch) {
    int found = 0, first = 0, last = 0;
    sochic(branch.data(), branch[0], stored, history.data(), history[0], current, found, first, last, error);
    return Ints{found, first, last};
  };
  EXPECT_EQ(placeOf(operation(3, leaf(1), leaf(2))), (Ints{1, 3, 5}));
  EXPECT_EQ(placeOf(leaf(2)), (Ints{1, 5, 5}));
  // The leaves are the same as in the first search, but another operation joins them, so there is
  // no match.
  EXPECT_EQ(placeOf(operation(1, leaf(1), leaf(2))), (Ints{0, 0, 0}));
  // The element is still 20, but a new version makes it a different identity.
  current[1].version = 2;
  EXPECT_EQ(placeOf(leaf(2)), (Ints{0, 0, 0}));

  // Only the record that was found yields a triple: its first word, its last word and the form's
  // number.
  const FormMatch records[] = {{0, 8, FormMatch::kNotFound, 0, 0}, {0, 9, FormMatch::kFound, 3, 5}};
  Ints triples(3);
  sop001(2, records, counted, triples.data(), error);
  EXPECT_EQ(triples, (Ints{3, 5, 9}));
  EXPECT_EQ(counted, 1);
}

TEST_F(SquaringUp, OutdatedFormsGoButThoseOfFeaturesStay) {
  addForm(part.solid, leaf(1), {});
  addForm(part.solid, leaf(900), part.pieces);
  failEachAllocation([&] {
    const int failed = soptas(part.solid, error);
    EXPECT_EQ(failed, standin::allocationFailed());
  });
  EXPECT_EQ(formsAfterHolder(part.solid), (Ints{part.shapeForm, part.inputForm}));

  // Both changed primitives have a form that depends on them. The one built from inputs goes
  // together with its faces, while the feature's own form at rank 3 stays although its primitive
  // changed too.
  for (Element changed : {part.primitives[1], part.primitives[2]})
    standin::attach(changed, standin::Standing{.version = 2});
  // Drops the messages of the runs with refused memory, so that the next list holds only those of
  // the coming call.
  takeReports();
  ASSERT_EQ(soptas(part.solid, error), 0);
  EXPECT_EQ(takeReports(), (Reports{{1, "sop002_EFF_Brp"}}));
  EXPECT_EQ(formsAfterHolder(part.solid), Ints{part.shapeForm});
  EXPECT_EQ(typeOf(part.inputFaces[0]), 0);
}

TEST_F(SquaringUp, AnImportWithoutAStoredVersionTakesItsCurrentOne) {
  standin::entity(part.primitives[1]).subtype = PrimitiveType::Import;
  // The table counts from 1, so entry 2 belongs to primitives[1]. Version -1 means that none is
  // stored; the current one is taken and both forms stay.
  blockOf(part.solid, Block::SmartShape).as<platform::ElementIdentity>()[2] = {0, -1};
  ASSERT_EQ(soptas(part.solid, error), 0);
  EXPECT_EQ(takeReports(), (Reports{{-333, "Rattrap Import "}}));
  EXPECT_EQ(formsAfterHolder(part.solid).size(), 2u);
}

TEST_F(SquaringUp, AFormThatTheStackRefusesStopsTheMatching) {
  ASSERT_TRUE(standin::failCallOf("empile"));
  EXPECT_EQ(soptas(part.solid, error), 1);
  EXPECT_EQ(error, 186);
  // The innermost routine reports first and its caller after it, which is why the loop below looks
  // at the front report.
  EXPECT_EQ(takeReports(), (Reports{{6186, " SOP003;"}, {1, " SOPTAS;"}}));
  EXPECT_EQ(formsAfterHolder(part.solid), (Ints{part.shapeForm, part.inputForm}));

  // A host that tells a full stack from a missing one.
  standin::edgeAnswers().pushWithoutRoomAnswersTwo = true;
  std::set<int> codes;
  failEachAllocation([&] {
    if (soptas(part.solid, error) != 0) codes.insert(takeReports().front().code);
  });
  EXPECT_TRUE(codes.contains(7036));
  EXPECT_FALSE(codes.contains(6186));
}

TEST_F(SquaringUp, TheMissingFormOfAFilletIsRebuiltOnce) {
  solurb(part.solid, error);
  ASSERT_EQ(sobrdx(part.shapeForm, error), 0);
  const int before = standin::elementCount();
  failEachAllocation([&] {
    const int failed = gbmpra(1, part.solid, error);
    EXPECT_EQ(failed, standin::allocationFailed());
    // A successful run adds the form and its one piece; a failed run has to take back whatever it
    // had made.
    EXPECT_EQ(standin::elementCount(), error == 0 ? before + 2 : before);
  });

  Element form = 0;
  sofiex(part.solid, 3, form, error);
  ASSERT_EQ(parentCountOf(form), 1);
  const Element piece = parentOf(form, 1);
  EXPECT_EQ(typeOf(piece), ElementType::OpenForm);
  EXPECT_EQ(parentsOf(piece), Ints{part.faces.back()});
  // The rebuilt piece must see the face from the same side as the bracket does, where it is face
  // 9.
  EXPECT_EQ(standin::senseInBody(piece, 1), standin::senseInBody(part.pieces[0], 9));
  const FaceLabelTable labels = FaceLabelTable::of(piece);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ((Ints{labels.nth(1).irel, labels.nth(1).key, labels.nth(1).ranks()[1]}), (Ints{3, 3, 1}));
  // The box encloses only the fillet, 4 by 4 by 20 at one edge of the bracket, not the whole part.
  EXPECT_TRUE(isNear(labels.head().box.lowCorner(), {36, 26, 0}, 1e-4));
  EXPECT_TRUE(isNear(labels.head().box.highCorner(), {40, 30, 20}, 1e-4));

  // A second run finds nothing missing, so it must add no element.
  const std::vector<Element> squared = standin::allElements();
  EXPECT_EQ(gbmpra(1, part.solid, error), 0);
  EXPECT_EQ(standin::allElements(), squared);
  EXPECT_EQ(cleanUp(part.solid, 0), Ints{});
}

TEST_F(SquaringUp, AFeatureFormHasOnlyNewFacesHoweverOftenTheyAreNamed) {
  const Element branch = addForm(part.solid, leaf(3), {part.shapePiece});
  const int before = standin::elementCount();
  Element form = -1;
  // The branch copies the very piece of shapeForm, so no face is new. That is no failure: the
  // result is form 0 and no element is made.
  EXPECT_EQ(socmpb(0, part.shapeForm, branch, 3, 0, 0, 0, form, error), 0);
  EXPECT_EQ(form, 0);
  EXPECT_EQ(standin::elementCount(), before);

  constexpr int kLabels = 20;
  StoredBytes record = StoredBytes{}.words(0, {0, kLabels});
  // Labels lie 24 bytes apart from byte 40. They differ in their last word, 10 + n, but name the
  // same face 1, so the new piece has to list that face twenty times.
  for (int n = 0; n < kLabels; ++n) record.words(40 + 24 * n, {3, 1, 65, 0, 3, 10 + n}).at(56 + 24 * n, 1);
  record.storeAs(parentOf(branch, 1), Block::Header);
  ASSERT_EQ(socmpb(1, part.inputForm, branch, 3, 7, 0, 0, form, error), 0);
  const Element piece = parentOf(form, 1);
  EXPECT_EQ(parentsOf(piece), Ints(kLabels, part.faces.back()));
  EXPECT_EQ(standin::senseInBody(piece, kLabels), standin::senseInBody(part.shapePiece, 1));
  const FaceLabel& last = FaceLabelTable::of(piece).nth(kLabels);
  EXPECT_EQ((Ints{last.key, last.ranks()[1]}), (Ints{22, kLabels}));
}

TEST_F(SquaringUp, DamagedBlocksAreSurvived) {
  // A fixed seed repeats the same damage in each run of the test, so a failing round can be
  // reproduced.
  std::mt19937 random{4};
  for (int round = 0; round < 120; ++round) {
    standin::reset();
    part = samples::bracket();
    solurb(part.solid, error);
    sobrdx(part.shapeForm, error);
    const Element whole = formsAfterHolder(part.solid).back();
    const BlockView blocks[] = {blockOf(part.solid, Block::History),    blockOf(part.solid, Block::SmartShape),
                                blockOf(whole, Block::History),         blockOf(part.inputForm, Block::History),
                                blockOf(part.pieces[0], Block::Header), blockOf(parentOf(whole, 1), Block::Header)};
    const auto words = blocks[round % 6].as<std::int16_t>();
    // A block takes one hit plus one per twenty words. About half the values are arbitrary; the
    // others lie between -2 and 9, where they can pass for real ranks or counts and get further
    // into the routines.
    for (int hits = 1 + words.size() / 20; hits > 0; --hits)
      words[1 + random() % words.size()] = static_cast<std::int16_t>(random() % 2 ? random() : random() % 12 - 2);

    ScopedDescriptor labels;
    Element form = 0;
    // Results are ignored, since damaged input may be refused anywhere. What counts is that the
    // calls return, the bracket keeps its faces and nothing stays allocated.
    socssv(part.solid, 0, 3, labels, platform::data, 0, 0, error);
    soupfd(part.solid, -1, form, error);
    solmod(part.solid, 0);
    gbmpra(1, part.solid, error);
    sonetb(part.solid, reported, counted, error = CleanupMode::DeleteAndRepair);
    soptas(part.solid, error);
    solurb(part.solid, error);
    EXPECT_EQ(parentsOf(part.pieces[0]), part.faces);
    // Freed by hand because the count of live resources is taken before labels goes out of scope.
    platform::detes64(labels.handle);
    ASSERT_EQ(standin::live(), standin::LiveCounts{});
  }
}

}  // namespace
}  // namespace yelt
