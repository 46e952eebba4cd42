/*
 * Tests how face numbers are counted and matched to surfaces, first from a primitive's own blocks
 * and parents, then for macros that bring in the solids of a workspace. Numbers run through nested
 * levels: a macro, its workspace and each solid take one number of their own before those of what
 * they hold, so a wrong count shifts all numbers after it. The last tests reach such numbers in
 * different ways, by counting, from the tree that sogpth builds and along a chain through a stored
 * tree. Reports gather until taken, so an expected list covers all calls since the last take.
 */
#include <map>
#include <random>

#include "history/records/solid_status.h"
#include "history/trees/numbered_trees.h"
#include "history/trees/tree_builder.h"
#include "platform/entities.h"
#include "platform/maths.h"
#include "platform/visual_words.h"
#include "primitives/kinds/macros.h"
#include "primitives/kinds/numbering_blocks.h"
#include "primitives/queries/branch_forms.h"
#include "primitives/queries/callbacks.h"
#include "samples/solids.h"
#include "standin/entities/standing.h"
#include "support/elements.h"
#include "tests/primitives/primitive_fixture.h"

namespace yelt {
namespace {

class FaceNumberingTest : public PrimitiveTest {
 protected:
  /// Minus the status after a failure.
  int countOf(Element primitive) {
    int count = 0;
    return solnsu(primitive, count, error) == 0 ? count : -error;
  }
  int faceOf(Element primitive, int itysur, int numsur) {
    int djrel = 0;
    EXPECT_EQ(soljrf(primitive, itysur, numsur, djrel, error), 0);
    return djrel;
  }
  Ints surfaceOf(Element primitive, int djrel) {
    Ints surface(2);
    EXPECT_EQ(soscjf(primitive, djrel, surface[0], surface[1], error), 0);
    return surface;
  }
  // Stores the block, replacing one already held under that number, and hands the primitive back
  // so that it can be built inside an expression.
  static Element with(Element primitive, int number, const BlockBytes& block) {
    block.store(primitive, number);
    return primitive;
  }
};

TEST_F(FaceNumberingTest, StoredCountsComeBeforeThoseOfTheParents) {
  // No parents are given, so the counts come from the block: the kind at byte 0, then 4, 3, 0, 0
  // and the corners from byte 4. For subtype 18 the kind chooses the rule: 0 uses the corners, 9 +
  // 1 = 10, and 1 uses the first two counts, 4 + 3 + 2 = 9.
  const auto counts = [&](int subtype, int kind, std::int16_t corners) {
    return countOf(with(add(subtype), 224, BlockBytes{}.ints(0, {kind}).words(4, {4, 3, 0, 0, corners})));
  };
  EXPECT_EQ(counts(24, 0, 0), 4 * 3 + 3);
  EXPECT_EQ(counts(10, 0, 0), 4 + 5);
  EXPECT_EQ(counts(10, 2, 0), 5);
  EXPECT_EQ(counts(18, 0, 9), 9 + 1);
  EXPECT_EQ(counts(18, 1, 9), 4 + 3 + 2);
  EXPECT_EQ(counts(12, 0, 0), 2 * (4 + 3) + 1);
  EXPECT_EQ(counts(106, 0, 0), 3 + 1);
  EXPECT_EQ(countOf(with(add(14), 205, BlockBytes{}.ints(28, {10, 0, 4}))), 4 + 6 + 2);

  const Element composite = standin::create(ElementType::Indirection, ElementType::CompositeCurve);
  for (Element edge : newElements(5, ElementType::LineEdge)) standin::appendToChain(Chain::Members, composite, edge);
  // The composite curve counts by its five chained edges and not as one element, which gives 3 + 5
  // + 1 = 9.
  EXPECT_EQ(countOf(add(4, BlockBytes{8}, {composite, standin::create(ElementType::Line)})), 3 + 5 + 1);
  // The word at byte 20 chooses the formula: 12 doubles the 4, so 2 * (1 + 4) + 1 = 11, while 1 in
  // the next case adds it once, 2 * 1 + 4 + 1 = 7.
  EXPECT_EQ(countOf(add(12, BlockBytes{40}.words(20, {12}), {standin::create(ElementType::Plane)})), 2 * (1 + 4) + 1);
  // Three units hold the offset's type, which is all that its count reads.
  EXPECT_EQ(countOf(add(12, BlockBytes{24}.words(20, {1}), {standin::create(ElementType::Plane)})), 2 * 1 + 4 + 1);
  EXPECT_EQ(takeReports(), Reports{});

  const Element point = standin::create(ElementType::Point);
  // Each code ends in the status of its row. In the last row the block has 16 bytes and stops
  // before the type word at byte 20.
  const std::tuple<Element, int, Ints> failures[] = {
      {add(106), 90, {90210090}},
      {add(44), 202, {90010202}},
      {add(46), 27, {91010027}},
      {add(24), 202, {92020202}},
      {add(12), 506, {91030506}},
      {add(18, BlockBytes{8}, {point}), 506, {90010506, 90040506}},
      {add(12, BlockBytes{16}, {standin::create(ElementType::Plane)}), 202, {91050202}},
  };
  for (const auto& [primitive, status, codes] : failures) {
    EXPECT_EQ(countOf(primitive), -status);
    EXPECT_EQ(takeCodes(), codes);
  }
}

TEST_F(FaceNumberingTest, StoredMapsOverrideTheRulesUnlessTheyAreUnsound) {
  // From byte 8 the map holds triples of surface code, surface number and face: 30/2 is face -7
  // and 6/1 is face 5. The sign survives towards the face, yet looking up face 7 still finds 30/2.
  // Surface 6/2 is not listed, so the rule answers with 4.
  const Element prism = with(add(4), 206, BlockBytes{}.words(0, {1, 2, 0, 0, 30, 2, -7, 6, 1, 5}));
  EXPECT_EQ(faceOf(prism, 30, 2), -7);
  EXPECT_EQ(surfaceOf(prism, 7), (Ints{30, 2}));
  EXPECT_EQ(faceOf(prism, 6, 2), 4);
  EXPECT_EQ(surfaceOf(prism, 4), (Ints{6, 2}));
  int nupar = 0;
  // The map sends 6/1 to face 5, which the rule knows as 6/3, so the parent number is 3 and not 1.
  EXPECT_EQ(RukSolPrimitive::GetNuparFromNumsur(prism, 6, 1, nupar), 0);
  EXPECT_EQ(nupar, 3);

  // After the first two ints come pairs of surface number and face: 4 is face 1, 1 is face 2 and 2
  // is face 0.
  const Element import = with(add(46), 206, BlockBytes{}.words(0, {100}).ints(8, {3, 5, 4, 1, 1, 2, 2, 0}));
  EXPECT_EQ(faceOf(import, 21, 4), 1);
  EXPECT_EQ(faceOf(import, 21, 6), 3);
  EXPECT_EQ(surfaceOf(import, 2), (Ints{21, 1}));
  EXPECT_EQ(surfaceOf(import, 9), (Ints{21, 5}));
  EXPECT_EQ(takeReports(), Reports{});

  // The pair for surface 2 names face 0. It is reported and passed over, and the rule gives 2.
  EXPECT_EQ(faceOf(import, 21, 2), 2);
  // A count of 900 triples cannot fit in the block, so the whole map is dropped, with its entry
  // for 6/1: the answer is the rule's 3 and not 5.
  EXPECT_EQ(faceOf(with(prism, 206, BlockBytes{}.words(0, {1, 900, 0, 0, 6, 1, 5})), 6, 1), 3);
  EXPECT_EQ(takeCodes(), (Ints{93030027, 91020027}));
}

TEST_F(FaceNumberingTest, TheTailOfTheCountBlockIsListed) {
  // The word at byte 6 counts orders and the one at byte 14 simplifications, and both lists are
  // read from byte 24. As orders the six words are the triples 1 2 3 and 4 5 6, with the face in
  // the middle. As one simplification the first four come out as 3 4 1 2.
  const Element primitive = with(add(44), 224, BlockBytes{}.words(4, {9, 2, 0, 0, 0, 1}).words(24, {1, 2, 3, 4, 5, 6}));
  RukRawCollint types, faces, parents, values{99};
  int count = 0;
  EXPECT_EQ(GetD224Orders(primitive, &types, &faces, &parents), 0);
  EXPECT_EQ(faces, (RukRawCollint{2, 5}));
  EXPECT_EQ(GetD224SimplifSolid(primitive, count, values), 0);
  EXPECT_EQ(values, (RukRawCollint{3, 4, 1, 2}));
  EXPECT_EQ(DumpD224(primitive), 0);
  EXPECT_TRUE(
      takeDump().ends_with("nbsimpl= 1 nbshell= 0\nDump D224: ligne,typ,djrel,numpar= 1, 1, 2, 3\n"
                           "Dump D224: ligne,typ,djrel,numpar= 2, 4, 5, 6\n"));

  // One missing list fails the call and empties the other two, so no partial result is left.
  EXPECT_EQ(GetD224Orders(primitive, &types, &faces, nullptr), 9010);
  EXPECT_EQ(types.Size() + faces.Size(), 0);
  // Neither 200 orders nor 100 simplifications fit in 32 bytes, and each reader refuses with its
  // own status.
  with(primitive, 224, BlockBytes{32}.words(4, {9, 200, 0, 0, 0, 100}));
  EXPECT_EQ(GetD224Orders(primitive, &types, &faces, &parents), 9002);
  EXPECT_EQ(GetD224SimplifSolid(primitive, count, values), 506);

  // The stored count is handed on as it is, even when it lists nothing.
  with(primitive, 224, BlockBytes{24}.words(14, {-2}));
  EXPECT_EQ(GetD224SimplifSolid(primitive, count, values), 0);
  EXPECT_EQ(count, -2);
  EXPECT_EQ(values.Size(), 0);
}

TEST_F(FaceNumberingTest, ProfileFacesAreNumberedWithoutTheModel) {
  // In the first row numsur packs two numbers, 2 above the low 16 bits and 5 in them. An expected
  // -1 stands for failure, where djrel keeps its starting value. That row comes last because error
  // is checked after the loop.
  const int cases[][5] = {{24, 3, 2 * 65536 + 5, 4, 11},
                          {24, 21, 2, 4, 2},
                          {6, 10, 7, 0, 1},
                          {10, 10, 7, 0, 7},
                          {10, 3, 7, 0, 9},
                          {4, 10, 1, 0, -1}};
  for (const auto& [subtype, itysur, numsur, count, expected] : cases) {
    int djrel = -1;
    EXPECT_EQ(soljrl(subtype, itysur, numsur, count, djrel, error), expected < 0);
    EXPECT_EQ(djrel, expected);
  }
  EXPECT_EQ(error, 27);
}

// Nothing is compared here: the test passes if no round crashes or trips a memory checker. The
// seed is fixed so that a failure can be repeated. Small values dominate and give believable
// counts, while the 16-bit limits ask for far more than a block of at most 89 words holds.
TEST_F(FaceNumberingTest, BlocksOfNoiseAreNeverReadPastTheirEnd) {
  std::mt19937 random{5};
  const std::int16_t likely[] = {0, 0, 0, 1, 1, 2, 3, 100, -1, 32767, -32768};
  for (int round = 0; round < 3000; ++round) {
    // A new solid for each round keeps earlier primitives out of the ranks and offsets.
    solid = standin::create(ElementType::Solid);
    const Element primitive = add(random() % 110, BlockBytes{}, newElements(random() % 5, ElementType::Plane));
    for (int number : {11, 14, 196, 205, 206, 224}) {
      std::vector<std::int16_t> words(random() % 3 == 0 ? 0 : random() % 90);
      for (std::int16_t& word : words) word = likely[random() % std::size(likely)];
      standin::setBlock(primitive, number, words);
    }
    int first = 0, second = 0;
    countOf(primitive);
    soljrf(primitive, 21, 3, first, error);
    soscjf(primitive, 3, first, second, error);
    DumpD224(primitive);
    if (standin::entity(primitive).subtype == PrimitiveType::Transformation) continue;
    if (const auto object = open(primitive)) object->Dump();
  }
}

class MacroCountTest : public FaceNumberingTest {
 protected:
  /// A smart solid with a cuboid and a cylinder: 1 + 13 + 5 face numbers.
  static Element drilledIn(Element set, const samples::Options& options = {}) {
    const Element plate = samples::drilledPlate(1, options).solid;
    standin::entity(plate).area = set;
    return plate;
  }
  static Element instanceIn(Element set, Element workspace, int level) {
    const Element instance = elementWithParents(ElementType::Instance, {workspace});
    standin::entity(instance).area = set;
    standin::entity(instance).level = level;
    return instance;
  }

  void SetUp() override {
    // Has to come before add, which puts the macro into the current solid, here as rank 2 behind
    // the cuboid.
    solid = samples::cuboid().solid;
    macro = with(add(20, BlockBytes{8}, {detail.workspace}), Block::LayerFilter, BlockBytes{32});
  }

  const standin::Workspace detail = standin::createWorkspace();
  Element macro = 0;
};

TEST_F(MacroCountTest, VisibleSolidsInTheSameStateAreCounted) {
  // Only this solid passes the macro's filter: 1 for the macro, 1 for the workspace and 19 make
  // 21. The second is not smart and the third is hidden. Without a filter the state is not
  // compared, so the second joins in while the hidden one stays out.
  drilledIn(detail.set);
  drilledIn(detail.set, {.placement = {}, .smart = false});
  platform::veeshp(standin::entity(drilledIn(detail.set)).visual, 0);
  EXPECT_EQ(countOf(macro), 21);
  int unfiltered = 0;
  EXPECT_EQ(GetNbJrelWsp(detail.workspace, 2, 1, nullptr, unfiltered), 0);
  EXPECT_EQ(unfiltered, 1 + 19 + 19);

  const standin::Workspace nested = standin::createWorkspace();
  drilledIn(nested.set);
  // An instance adds its whole workspace, 1 + 19. At level 255 it needs no header block; at level
  // 3 it is left out with a report until it has one, and the count itself still succeeds.
  instanceIn(detail.set, nested.workspace, 255);
  EXPECT_EQ(countOf(macro), 21 + 20);
  const Element withOwnFilter = instanceIn(detail.set, nested.workspace, 3);
  EXPECT_EQ(countOf(macro), 21 + 20);
  EXPECT_EQ(takeCodes(), Ints{94040000});
  with(withOwnFilter, Block::Header, BlockBytes{128});
  EXPECT_EQ(countOf(macro), 21 + 20 + 20);
}

TEST_F(MacroCountTest, AMissingBlockOrAFailedQueryStopsTheCount) {
  // Keeps the face count next to the status, which countOf would drop after a failure: a count
  // that stops early still gives 1.
  const auto count = [](Element primitive) {
    int faces = 0;
    const int status = RukSolPrimitive::GetNbJrel(primitive, faces);
    return std::pair{status, faces};
  };
  // A missing block returns status 1, while an empty one is only reported and returns 0. The
  // filter cases below follow the same rule.
  const Element bareVoid = add(PrimitiveType::Void), emptyVoid = add(PrimitiveType::Void);
  standin::setBlockBytes(emptyVoid, Block::History, nullptr, 0);
  // A macro that no solid takes has no state to filter by.
  const Element orphan = with(elementWithParents(ElementType::Primitive, {detail.workspace}, PrimitiveType::Macro),
                              Block::LayerFilter, BlockBytes{32});
  const Element unfiltered = add(PrimitiveType::Macro, BlockBytes{8}, {detail.workspace});
  const Element emptyFilter = add(PrimitiveType::Macro, BlockBytes{8}, {detail.workspace});
  standin::setBlockBytes(emptyFilter, Block::LayerFilter, nullptr, 0);
  const struct {
    Element primitive;
    std::pair<int, int> answer;
    Ints codes;
  } cases[] = {
      {bareVoid, {1, 1}, {92060001}},   {emptyVoid, {0, 1}, {92060000}},   {orphan, {1, 1}, {90010001, 92010001}},
      {unfiltered, {1, 1}, {92030001}}, {emptyFilter, {0, 1}, {92030000}},
  };
  for (const auto& expected : cases) {
    EXPECT_EQ(count(expected.primitive), expected.answer);
    EXPECT_EQ(takeCodes(), expected.codes);
  }

  // A shown solid that cannot be counted, or whose state cannot be read, fails the whole count.
  const Element uncounted = elementWithParents(ElementType::Solid, {bareVoid});
  standin::entity(uncounted).area = detail.set;
  int faces = 0;
  EXPECT_EQ(GetNbJrelWsp(detail.workspace, 2, 1, nullptr, faces), 1);
  EXPECT_EQ(takeCodes(), (Ints{92060001, 93010001, 94050001}));
  // Erased so that the next queries find only the solid without a state.
  standin::erase(uncounted);
  const Element stateless = standin::create(ElementType::Solid);
  standin::entity(stateless).area = detail.set;
  RukRawCollint elements{7}, kinds;
  char filter[32] = {};
  EXPECT_EQ(GetElemsVusWsp(detail.workspace, 2, 1, reinterpret_cast<Desc21*>(filter), elements, kinds), 1);
  EXPECT_EQ(elements.Size(), 0);
  EXPECT_EQ(takeCodes(), (Ints{90030001, 94010001}));
  // Without a filter the state is not read, so the solid that failed the call above is now listed.
  EXPECT_EQ(GetElemsVusWsp(detail.workspace, 2, 1, nullptr, elements, kinds), 0);
  EXPECT_EQ(elements.Size(), 1);
}

TEST_F(MacroCountTest, AMacroHandsOutItsLayerFilter) {
  const auto object = open<RukModelMacroPrimitive>(macro);
  char* filter = nullptr;
  EXPECT_EQ(object->GetLayerFilter(filter), 0);
  // Compares addresses: the caller gets a pointer into the stored block, not a copy, so it is good
  // only as long as that block exists.
  EXPECT_EQ(filter, blockOf(macro, Block::LayerFilter).record<char>());
  int ignored = 0;
  platform::supdes(macro, Block::LayerFilter, ignored);
  EXPECT_EQ(object->GetLayerFilter(filter), 1);
  EXPECT_EQ(takeCodes(), Ints{93030001});
}

TEST_F(MacroCountTest, AMacroThatContainsItselfFails) {
  // The workspace holds an instance of itself, a direct loop.
  const Element loop = instanceIn(detail.set, detail.workspace, 255);
  EXPECT_EQ(countOf(macro), -186);
  standin::erase(loop);
  EXPECT_EQ(countOf(macro), 2);
  // A longer loop: the workspace now shows the very solid that takes the macro.
  standin::entity(solid).area = detail.set;
  EXPECT_EQ(countOf(macro), -186);
}

TEST_F(MacroCountTest, TheKernelNumbersAMacroAsTheClassesDo) {
  drilledIn(detail.set);
  const Element second = drilledIn(detail.set);
  standin::setBlock(macro, Block::Header, std::vector{platform::Placement{}});
  add(PrimitiveType::Sphere, BlockBytes{8});
  standin::setBlock(parentOf(solid, 3), Block::Header, std::vector{platform::Placement{}});
  ScopedTree stored, numbered;
  ASSERT_EQ(
      sogarb(detail.workspace, platform::data, platform::data, stored, {}, 0, 0, 0, 0, Selection::AllSolids, 0, error),
      0);
  // Gives the macro the tree of its workspace before sogpth builds the tree of the solid around
  // it.
  standin::setBlock(macro, Block::History, std::vector(stored.nodes().begin(), stored.nodes().end()));

  ASSERT_EQ(sogpth(TreeMode::Fresh, solid, platform::data, platform::data, numbered, error), 0);
  std::map<Element, int> firstNumberOf;
  for (const HistoryNodeRecord& node : numbered.nodes()) firstNumberOf[node.element] = node.faceField;
  // The macro starts at 2 + 13 = 15. It takes one number, the workspace one, the first plate 19
  // and the second plate one, so the second plate's cuboid starts at 37.
  EXPECT_EQ(firstNumberOf[parentOf(second, 1)], 15 + 1 + 1 + 19 + 1);
  for (int irel : oneTo(3)) {
    int offset = 0;
    RukSolPrimitive::GetJrelFc(solid, irel, offset);
    EXPECT_EQ(firstNumberOf[parentOf(solid, irel)], offset);
  }
}

// The tree is stored in records of 24 bytes. A plate's record begins with 3, for itself and its
// two primitives, so the next plate lies 3 * 24 = 72 bytes on, at byte 96. The third word is the
// face count: 19 for a plate and 1 + 19 + 19 = 39 for the workspace.
TEST_F(MacroCountTest, AChainLeadsDownTheStoredTree) {
  const Element first = drilledIn(detail.set);
  const Element second = drilledIn(detail.set);
  const Element cuboid = standin::entity(second).parents[0].element;
  // The workspace; the first solid with its two primitives; the second.
  BlockBytes{144}
      .words(0, {7, 2, 39})
      .words(24, {3, 2, 19})
      .ints(32, {first})
      .words(96, {3, 2, 19})
      .ints(104, {second})
      .store(detail.workspace, Block::History);
  // A workspace whose first record stands for a solid.
  const Element misnamed = standin::createWorkspace().workspace;
  BlockBytes{24}.words(0, {1, 0, 19}).ints(8, {first}).store(misnamed, Block::History);
  // Each step down adds one number, and passing over the first plate adds its 19, so the third
  // chain gives 37, as in the test above. A chain that does not follow the tree returns 100 and
  // sets the number to -333.
  const std::pair<RukRawCollint, int> cases[] = {
      {{macro}, 15},
      {{macro, detail.workspace, first}, 17},
      {{macro, detail.workspace, second, cuboid}, 15 + 1 + 19 + 1 + 1},
      {{macro, detail.workspace, solid}, -333},
      {{macro, detail.workspace, first, detail.workspace}, -333},
      {{macro, misnamed, first}, -333},
  };
  for (auto [chain, expected] : cases) {
    int jrel = 0;
    EXPECT_EQ(GetJrelFcSousMacro(solid, &chain, jrel), expected < 0 ? 100 : 0);
    EXPECT_EQ(jrel, expected);
  }
  EXPECT_EQ(takeCodes(), (Ints{90090100, 90060100, 90080100}));
}

}  // namespace
}  // namespace yelt
