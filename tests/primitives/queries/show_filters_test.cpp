/*
 * Checks the filter that takes a list of elements, removes those that others in the list make
 * redundant or that are hidden, and returns the rest sorted by kind. Each test starts from a set
 * of switches, changes some by method or environment variable, adds elements and compares what
 * survives. The elements come from an open skin, whose first face also supplies a surface and a
 * boundary.
 */
#include "primitives/queries/show_filters.h"

#include <cstdlib>

#include "platform/topology.h"
#include "platform/visual_words.h"
#include "samples/solids.h"
#include "support/elements.h"
#include "tests/primitives/primitive_fixture.h"

namespace yelt {
namespace {

using Filters = RukNoShowAndFamilyFilters;

class ShowFiltersTest : public PrimitiveTest {
 protected:
  ShowFiltersTest() {
    int surfaceType = 0;
    platform::recfon(face, surface, surfaceType);
    platform::recsyn(parentOf(face, 1), boundary);
  }

  /// Everything is removed, and nothing forced.
  Filters strict() const { return {model, 1, 1, 1, 1, 1, 0, 0}; }

  // The filters are taken by value, so the run works on a copy and a caller can use one configured
  // object for several lists.
  static Ints filtered(Filters filters, const Ints& elements) {
    for (Element element : elements) filters.Add(element, 0, 0);
    filters.Run();
    RukRawCollint result;
    filters.GetResult(result);
    return {result.begin(), result.end()};
  }

  static Element hidden(Element element) {
    platform::veeshp(standin::entity(element).visual, 0);
    return element;
  }

  const samples::Skin skin = samples::openSkin();
  const Element face = skin.faces[0];
  Element surface = 0;
  Element boundary = 0;
};

TEST_F(ShowFiltersTest, SurvivorsAreSortedByKind) {
  const Element drawn = standin::create(50);
  standin::attach(drawn, standin::DrawingPlanes{1});
  Ints ordered;
  for (int type : {3, 2, 5, 6, 253, 7, 12, 17, 28, 50}) ordered.push_back(standin::create(type));
  Ints added{ordered.rbegin(), ordered.rend()};
  // Neither of these two survives: the element with drawing planes goes although a plain one of
  // type 50 stays, and so does the bare skin.
  added.insert(added.end(), {drawn, standin::create(ElementType::Skin)});
  EXPECT_EQ(filtered(strict(), added), ordered);

  Filters filters = strict();
  for (Element element : added) filters.Add(element, 0, 0);
  RukRawCollint instances, bodies, geometry, others;
  // The four lists split the ten survivors as 1, 2, 6 and 1; no call to Run is needed first.
  filters.GetResultExt(instances, bodies, geometry, others);
  EXPECT_EQ(instances, RukRawCollint{ordered[8]});
  EXPECT_EQ(bodies, (RukRawCollint{ordered[5], ordered[7]}));
  EXPECT_EQ(geometry.Size(), 6);
  EXPECT_EQ(others, RukRawCollint{ordered[9]});
}

TEST_F(ShowFiltersTest, EachSwitchKeepsWhatItNames) {
  const Element point = hidden(standin::create(ElementType::Point));
  const Ints all{boundary, surface, face, skin.skin, point};
  EXPECT_EQ(filtered(strict(), all), Ints{skin.skin});
  Filters keeping = strict();
  EXPECT_TRUE(keeping.KeepHiddenElement_IsActive());
  keeping.KeepHiddenElement();
  EXPECT_FALSE(keeping.KeepHiddenElement_IsActive());

  const std::pair<void (Filters::*)(), Ints> switches[] = {
      {&Filters::KeepFaceBoundary, {boundary, skin.skin}},    {&Filters::KeepFaceSupport, {surface, skin.skin}},
      {&Filters::KeepSkinAndVolumeParent, {face, skin.skin}}, {&Filters::KeepHiddenElement, {skin.skin, point}},
      {&Filters::ForceFaceSupport, {surface, skin.skin}},     {&Filters::InactiveAll, {boundary, skin.skin, point}},
  };
  for (const auto& [keep, expected] : switches) {
    Filters filters = strict();
    (filters.*keep)();
    EXPECT_EQ(filtered(filters, all), expected);
  }

  const std::pair<const char*, Ints> variables[] = {
      {"KEEP_HIDDEN_ELEMENT", {skin.skin, point}},
      {"INACTIVE_QUICK_PASTE", {boundary, face, skin.skin}},
      {"RUKYELTFRIN_FORCE_FACE_UNDERLYING_GEOMETRY", {surface, skin.skin}},
  };
  for (const auto& [name, expected] : variables) {
    // Assigning the whole map drops the variable of the previous round, and an empty value is
    // enough to switch one on. The surface is not in the list filtered below, so forcing has to
    // add it.
    standin::services().environment = {{name, ""}};
    Filters filters = strict();
    filters.SetUIBehaviour();
    EXPECT_EQ(filtered(filters, {boundary, face, skin.skin, point}), expected) << name;
  }
}

TEST_F(ShowFiltersTest, ASolidRemovesWhatItIsBuiltOnAndNothingElse) {
  solid = hidden(samples::cuboid().solid);
  const Element tool = skin.faces[1];
  add(PrimitiveType::PlanarFace, BlockBytes{8}, {tool});
  Filters filters = strict();
  filters.KeepSkinAndVolumeParent();
  filters.KeepFaceSupport();
  standin::entity(face).scratch = 77;
  // The tool goes because the solid is built on it, while the unrelated face stays whatever its
  // scratch field holds. In detail mode the hidden solid goes instead and the tool stays.
  EXPECT_EQ(filtered(filters, {solid, face, tool, surface}), (Ints{surface, face, solid}));
  filters.SetDetailMode();
  EXPECT_EQ(filtered(filters, {solid, tool}), Ints{tool});
  filters.KeepSolidFather();
  filters.KeepHiddenElement();
  EXPECT_EQ(filtered(filters, {solid, tool}), (Ints{tool, solid}));
}

TEST_F(ShowFiltersTest, ADerivedClassJudgesLayers) {
  struct ByLevel : Filters {
    using Filters::Filters;
    Flag IsShownByLayerFilter(Element element, void* level) override {
      return standin::entity(element).level == *static_cast<int*>(level);
    }
  } filters{1, 0, 0, 0, 0, 0, 0, 0};
  int level = standin::entity(face).level = 4;
  filters.SetLayerFilter(&level);
  // Elements are added here and not through filtered, because its by-value parameter copies only
  // the base part and loses the override. The layer is judged during Add, so the copy already
  // holds the right survivors.
  for (Element element : skin.faces) filters.Add(element, ElementType::Face, 0);
  EXPECT_EQ(filtered(filters, {}), Ints{face});
}

TEST_F(ShowFiltersTest, OnlyZeroLiftsTheCapOfAList) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The same boundary is added 32769 times and each copy counts. By default 32767 are kept, so 2
  // are dropped; "0" drops none and "10" changes nothing. Each value runs in its own child
  // process, which hands back the number dropped as its exit code.
  const auto dropped = [&] { return 32769 - static_cast<int>(filtered(strict(), Ints(32769, boundary)).size()); };
  for (const auto& [value, expected] : {std::pair{"0", 0}, {"10", 2}}) {
    standin::services().environment["RukYeltFrinMaxNumberOfElements"] = value;
    EXPECT_EXIT(std::_Exit(dropped()), ::testing::ExitedWithCode(expected), "");
  }
  standin::services().environment.clear();
  EXPECT_EQ(dropped(), 2);
}

}  // namespace
}  // namespace yelt
