/*
 * Builds small solids and bare elements, puts them through the queries on solids, and compares
 * status, output arguments and queued error codes with fixed values. Many outputs start at a value
 * such as -1 that the query should replace, so an argument left unwritten shows up. takeCodes and
 * takeReports empty the queue, so an expected list covers what was raised since the last read, in
 * order; a call added between two reads changes the next list.
 */
#include "primitives/queries/solids.h"

#include "faceted/packed_solid.h"
#include "history/records/solid_status.h"
#include "platform/topology.h"
#include "primitives/queries/branch_forms.h"
#include "primitives/queries/callbacks.h"
#include "primitives/queries/repair.h"
#include "samples/builder.h"
#include "support/elements.h"
#include "tests/primitives/primitive_fixture.h"

namespace yelt {
namespace {

const samples::Options kPlain{.placement = {}, .smart = false};

using SolidQueriesTest = PrimitiveTest;

TEST_F(SolidQueriesTest, EachStateLeadsToItsFormsAndBack) {
  const std::tuple<samples::Sample, int, int> cases[] = {
      {samples::cubesInRow(3), 2, 2}, {samples::cubesInRow(2, kPlain), 1, 1}, {samples::facetedCuboid(), 0, 1}};
  for (const auto& [sample, state, historyLength] : cases) {
    const int count = static_cast<int>(sample.pieces.size());
    Ints infos(3);
    EXPECT_EQ(getsolidinfo(sample.solid, infos[0], infos[1], infos[2]), 0);
    EXPECT_EQ(infos, (Ints{state, historyLength, count}));
    int exact = -1;
    EXPECT_EQ(solbrp(sample.solid, exact, error), 0);
    EXPECT_EQ(exact, state != 0);

    for (int number : oneTo(count)) {
      Element form = 0, owner = 0;
      // -1 asks sofraa to work out the exactness itself, while 5 is handed back untouched. So the
      // first form must turn -1 into what solbrp said, and the later ones keep their 5.
      int asked = number == 1 ? -1 : 5;
      EXPECT_EQ(sofraa(sample.solid, asked, number, form, error), 0);
      EXPECT_EQ(asked, number == 1 ? exact : 5);
      EXPECT_EQ(form, sample.pieces[number - 1]);
      EXPECT_EQ(sofran(sample.holder ? sample.holder : sample.solid, number, form, error), 0);
      EXPECT_EQ(form, sample.pieces[number - 1]);
      EXPECT_EQ(SolideFromFr(form, owner), 0);
      EXPECT_EQ(owner, sample.solid);
    }
    Element none = -1;
    // Forms count from 1, so count + 1 is the first number out of range. The call must replace the
    // -1 with 0 and raise one report.
    EXPECT_EQ(GetFR(sample.solid, count + 1, none), 1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(takeReports(), (Reports{{91040001, "GetFR KO "}}));
  }
}

TEST_F(SolidQueriesTest, ElementsWithoutFormsSaySo) {
  const Element line = standin::create(ElementType::Line);
  int answer = -1;
  EXPECT_EQ(solbrp(line, answer, error), 0);
  EXPECT_EQ(answer + error, 0);
  EXPECT_EQ(solbrp(solid, answer, error), 1);
  EXPECT_EQ(sofran(standin::create(ElementType::ClosedForm), 1, answer, error), 1);
  EXPECT_EQ(SolideFromFr(line, answer), 4);
  EXPECT_EQ(SolideFromFr(elementWithParents(ElementType::OpenForm, {line}), answer), 3);
  EXPECT_EQ(takeCodes(), (Ints{90030001, 90020001, 91030001}));
}

TEST_F(SolidQueriesTest, ParentsOfPrimitivesAreCollectedInsideAnErrorFrame) {
  const Ints lines = newElements(3, ElementType::Line);
  // The path between the two lines must be left out, and the lines of both primitives come back as
  // one list.
  add(4, BlockBytes{}, {lines[0], standin::create(ElementType::Path), lines[1]});
  add(8, BlockBytes{}, {lines[2]});
  // The body runs with allocations made to fail, so it has to accept both outcomes. The list
  // belongs to the caller: the unique_ptr frees it on either branch and accepts null.
  const int allocations = failEachAllocation([&] {
    RukRawCollint* parents = nullptr;
    const int status = ParentsDeSolide(solid, parents);
    const std::unique_ptr<RukRawCollint> owned{parents};
    if (standin::allocationFailed()) {
      EXPECT_EQ(takeCodes(), Ints{90040027});
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(Ints(parents->begin(), parents->end()), lines);
    }
  });
  EXPECT_EQ(standin::services().flushedErrors, allocations);
}

TEST_F(SolidQueriesTest, TheFirstFaceSaysWhetherASolidIsShaded) {
  for (const samples::Sample& sample : {samples::cuboid(), samples::facetedCuboid()}) {
    auto& record = *blockOf(sample.pieces[0], Block::Header).record<PackedPolySolid>();
    // Columns are format, attribute of the first face, and expected answer. Format 4 counts as
    // shaded even with 0x81. In format 5 only the 0x81 row gives 0: clearing bit 7 (0x01),
    // clearing bit 0 (0x80) or adding bit 6 (0xC1) each turns the answer to 1.
    const int cases[][3] = {{4, 0x81, 1}, {5, 0x81, 0}, {5, 0x01, 1}, {5, 0xC1, 1}, {5, 0x80, 1}};
    int shaded = -1;
    for (const auto& [format, attribute, expected] : cases) {
      record.format = format;
      record.faces().nth(1).attribute = attribute;
      EXPECT_EQ(IsSolidShaded(sample.solid, shaded), 0);
      EXPECT_EQ(shaded, expected);
    }
    record.vertexCount = 30000;
    EXPECT_EQ(IsSolidShaded(sample.solid, shaded), kResultFail);
  }
  EXPECT_EQ(takeCodes(), (Ints{90080100, 90070100}));
}

TEST_F(SolidQueriesTest, IndirectionsAmongTheParentsAreRestoredWithTheirGeometry) {
  const samples::Skin skin = samples::openSkin();
  Element surface = 0;
  int surfaceType = 0;
  platform::recfon(skin.faces[0], surface, surfaceType);
  const Element link = parentOf(skin.faces[0], 1);
  Element curve = 0;
  ASSERT_EQ(platform::recsyn(link, curve), 0);
  const int curveType = typeOf(curve);
  const Element elements[] = {skin.skin, skin.faces[0], surface, curve};
  for (Element element : elements) {
    standin::Entity& entity = standin::entity(element);
    // std::exchange returns the old type, so the entity becomes an Indirection that keeps its real
    // type in subtype, where the restoration can find it. This is why surfaceType and curveType
    // are noted before the loop.
    entity.subtype = std::exchange(entity.type, ElementType::Indirection);
  }
  const auto primitive = open(add(106, BlockBytes{8}, {skin.skin}));
  EXPECT_EQ(get(primitive, &RukSolPrimitive::GetParents, 1), Ints{skin.skin});
  EXPECT_EQ((Ints{typeOf(elements[0]), typeOf(elements[1]), typeOf(elements[2])}), (Ints{13, 6, surfaceType}));
  EXPECT_EQ(typeOf(curve), curveType);
  EXPECT_EQ(primitive->GetParents(nullptr), 256);
  EXPECT_EQ(Defantomisation(nullptr, surface), 27);
  EXPECT_EQ(takeCodes(), (Ints{256, 90010027}));
}

TEST_F(SolidQueriesTest, OnlyMarkedSmartSolidsAreSquaredUp) {
  const auto mark = [&](Element marked, bool value) { csgecs(marked, StatusBit::UpToDate, value ? 255 : 0, error); };
  const Element plain = samples::cuboid({1, 2, 3}, kPlain).solid;
  mark(plain, true);
  // -2 says that the solid is not smart, although it is marked; -1 further down says that a smart
  // solid is not marked. Neither queues a report, unlike the 27 for a first argument of 0.
  EXPECT_EQ(PutSolideDEquerre(1, plain), -2);

  samples::SolidBuilder builder;
  builder.cuboid({}, {1, 1, 1});
  builder.cuboid({2, 0, 0}, {1, 1, 1});
  const samples::Sample cubes = samples::cubesInRow(2);
  solid = builder.finish(samples::oneSidedHistory(2), cubes.pieces).solid;
  const Element branch = builder.branchForm(samples::leaf(2), {samples::cuboid().pieces[0]});
  int ibran = 0;
  Element form = 0;
  EXPECT_EQ(RukYeltGetBrepFromPrimitive(solid, builder.primitiveAt(2), ibran, form), 0);
  EXPECT_EQ((Ints{ibran, form}), (Ints{2, branch}));
  EXPECT_EQ(get(open(builder.primitiveAt(2)), &RukSolPrimitive::GetShape), branch);

  mark(solid, false);
  EXPECT_EQ(PutSolideDEquerre(1, solid), -1);
  mark(solid, true);
  EXPECT_EQ(PutSolideDEquerre(1, solid), 0);
  EXPECT_EQ(takeReports(), Reports{});
  EXPECT_EQ(PutSolideDEquerre(0, solid), 27);
  EXPECT_EQ(takeCodes().back(), 90070027);

  standin::services().simulateUnSmart = true;
  EXPECT_EQ(PutSolideDEquerre(1, solid), 0);
  // The call after the switch still returns 0 but leaves one resolved form. The solid then answers
  // -2, as the plain one did, so a second call does not repeat the work.
  EXPECT_EQ(chainOf(solid, Chain::ResolvedForms).size(), 1u);
  EXPECT_EQ(PutSolideDEquerre(1, solid), -2);
}

TEST_F(SolidQueriesTest, ADraftCountsTheFacesOfItsJoints) {
  const Element skin = elementWithParents(ElementType::Skin, newElements(3, ElementType::Face));
  // The parents hold 1 + 3 + 3 = 7 faces. The expected 4 is the single face plus one skin of
  // three, so the other skin adds nothing.
  const Element draft = add(28, BlockBytes{}.words(16, {2}), {standin::create(ElementType::Face), skin, skin});
  int count = 0;
  EXPECT_EQ(NombreFsurJointDraft(draft, count), 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(NombreFsurJointDraft(skin, count), kResultFail);
  EXPECT_EQ(takeCodes(), (Ints{90010001, 9100}));
}

}  // namespace
}  // namespace yelt
