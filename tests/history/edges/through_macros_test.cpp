// Faces and edges of a cuboid that a solid has through a macro, and an instance inside that macro.
#include <optional>

#include "history/records/solid_status.h"
#include "history/trees/tree_builder.h"
#include "standin/entities/standing.h"
#include "tests/history/edges/edge_references.h"

namespace yelt {
namespace {

/// The solid is a cuboid (irel 1) and a macro (irel 2), evaluated as a cube of side 10. Its top and its side x = 10
/// come from the second cuboid of the detail that the macro's instance shows; its side y = 0 from the first.
class ThroughMacros : public HostTest, public ::testing::WithParamInterface<bool> {
 protected:
  static constexpr int kTopLabel = 2, kFrontLabel = 3, kRightLabel = 4, kBackLabel = 5;

  struct Face {
    Ints segment;
    int djrel;
  };

  ThroughMacros() {
    const standin::Workspace library = standin::createWorkspace(), assembly = standin::createWorkspace();
    const Element first = primitiveWith(PrimitiveType::Cuboid), second = primitiveWith(PrimitiveType::Cuboid);
    const Element detail = solidOf({first, second});
    const Element instance = standin::create(ElementType::Instance);
    standin::addParent(instance, library.workspace);
    StoredBytes{}.at(96, LevelSet{}).storeAs(instance, Block::Header);
    standin::entity(detail).area = library.set;
    standin::entity(instance).area = assembly.set;
    ScopedTree stored;
    EXPECT_EQ(sogarb(assembly.workspace, data, data, stored, {}, 0, 0, 0, 0, Selection::AllSolids, 0, error), 0);

    samples::SolidBuilder builder{{.placement = {}, .smart = hasContext()}};
    const Element own = builder.primitiveAt(builder.cuboid({}, {10, 10, 10}));
    const Element macro =
        builder.primitiveAt(builder.primitive(PrimitiveType::Macro, 0, samples::Parameters{}, {assembly.workspace}));
    standin::setBlock(macro, Block::History, valuesOf(stored.nodes()));

    // The macro, the assembly, the instance, the library and the detail take a number each, and a cuboid 13.
    constexpr int kFirst = 5, kSecond = kFirst + 13;
    const Element piece = namedPrism(builder, {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                     {{1, 5}, {2, kSecond + 6}, {2, kFirst + 3}, {2, kSecond + 2}, {1, 4}, {1, 1}});
    solid = builder.finish(samples::oneSidedHistory(2), {piece}).solid;
    builder.branchForm(samples::oneSidedHistory(2), {piece});
    if (hasContext()) scope.emplace(solid, -1, error);

    top = {{macro, instance, detail, second}, 6};
    right = {top.segment, 2};
    front = {{macro, instance, detail, first}, 3};
    back = {{own}, 4};
  }

  bool hasContext() const { return GetParam(); }
  Element form() const { return scope ? scope->form() : 0; }
  int branch() const { return scope ? -1 : 0; }

  /// The solid itself is seen through an instance too.
  Element pathTo(int kind, Ints keys, const std::vector<Face>& faces) const {
    Ints elements{standin::create(ElementType::Instance), solid};
    for (const Face& face : faces) {
      elements.insert(elements.end(), face.segment.begin(), face.segment.end());
      keys.insert(keys.end(), {kFlat, face.djrel});
    }
    return createPath(kind, elements, keys);
  }

  Element solid = 0;
  Face top, right, front, back;
  std::optional<SavedTreeScope> scope;
};

TEST_P(ThroughMacros, AFaceIsFound) {
  ASSERT_EQ(form() != 0, hasContext());
  EXPECT_EQ(resolve(pathTo(PathKind::Face, {}, {top}), form(), branch()), (FoundFaces{{kTopLabel}, 0}));
  EXPECT_EQ(resolve(pathTo(PathKind::ReferencedFace, {1, groupSizes(2)}, {front, top, right}), form(), branch()),
            (FoundFaces{{kFrontLabel}, 2}));
  // The detail's other cuboid has a top as well, which did not come through.
  EXPECT_EQ(resolve(pathTo(PathKind::Face, {}, {{front.segment, top.djrel}}), form(), branch()), (FoundFaces{{}, 3}));
}

TEST_P(ThroughMacros, AnEdgeIsFound) {
  constexpr int kPlain = 0, kFollowed = 10;
  const struct {
    std::vector<Face> faces;  ///< the edge's two, then those at its ends
    LabelPair labels;
    Vec3 middle;
  } cases[] = {{{top, front}, {kTopLabel, kFrontLabel}, {5, 0, 10}},
               {{back, top}, {kBackLabel, kTopLabel}, {5, 10, 10}},
               {{right, back}, {kRightLabel, kBackLabel}, {10, 10, 5}},
               {{right, top, front, back}, {kRightLabel, kTopLabel}, {10, 5, 10}}};
  for (const int layout : {kPlain, kFollowed})
    for (const auto& [faces, labels, middle] : cases) {
      const Ints head{layout, groupSizes(static_cast<int>(faces.size()) - 2)};
      EdgeQuery query;
      ASSERT_EQ(query.run(pathTo(PathKind::ReferencedEdge, head, faces), form(), branch()), 0);
      EXPECT_EQ(query.quality, EdgeQuality::Exact);
      ASSERT_EQ(valuesOf(query.pairs.entries()), std::vector{labels});
      EXPECT_TRUE(isNear(Segment{query.curves.entries()[1]}.middle, middle));
    }
}

INSTANTIATE_TEST_SUITE_P(, ThroughMacros, ::testing::Bool(),
                         [](const auto& each) { return each.param ? "OnTheSavedTree" : "OnAFreshTree"; });

}  // namespace
}  // namespace yelt
