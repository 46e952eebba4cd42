// Resolution in solids with fillets and chamfers, whose faces the class layer numbers.
#include "history/paths/supports.h"
#include "tests/history/edges/edge_references.h"

namespace yelt {
namespace {

constexpr int kChamferFace = 72;

/// A cube under two chamfers, whose faces 1 and 2 have the given supports.
struct ThroughFeatures : HostTest {
  // Every operation of the cube becomes a chamfer before a test adds supports. The single zero at
  // offset 56 makes a block of 64 zero bytes, because StoredBytes zero-fills the gap in front of
  // it.
  ThroughFeatures() {
    for (Element operation : cube.operations) standin::entity(operation).subtype = PrimitiveType::Chamfer;
    for (Element operation : cube.operations) StoredBytes{}.at(56, 0.0).storeAs(operation, Block::Parameters);
  }

  void support(int irel, const NamedFaces& ofFirst, const NamedFaces& ofSecond = {}) {
    const Element operation = parentOf(cube.solid, irel);
    std::vector<Ints> triples;
    for (const int djrel : {1, 2})
      for (const NamedFace& face : djrel == 1 ? ofFirst : ofSecond) {
        // The path must become a parent before its triple is written, since the parent count then
        // equals the rank of the path just added. An operation with n parents and two faces gets
        // triples ending in n + 1 and n + 2.
        standin::addParent(operation, facePath(cube.solid, face));
        triples.push_back({2, djrel, parentCountOf(operation)});
      }
    storeRelations(operation, triples);
  }

  /// Each face reached as its irel, its surface number and the size of its subtree.
  std::vector<Ints> reachedFrom(Element path) {
    // The path is first split into parallel stacks of elements and keys, from which soloop2
    // starts. The top element of a stack it returns gives the irel, the top key the surface
    // number.
    PathStacks face;
    int kind = 0;
    if (solepa(path, 0, face.elements.out(), face.keys.out(), kind, error) != 0) return {};
    StackList elements, keys;
    ScopedList<int> sizes;
    // The status of the walk stays in error for the caller to compare. After a failure the test
    // expects no entries, so the loop below must then find the stacks empty.
    soloop2(cube.solid, face.elements.handle(), face.keys.handle(), elements, data, keys, data, sizes, data, error);
    std::vector<Ints> reached;
    for (int n : oneTo(elements.size()))
      reached.push_back({rankAmongParents(cube.solid, stacked(elements.entries()[n]).back()),
                         stacked(keys.entries()[n]).back(), sizes.entries()[n]});
    return reached;
  }

  // The third name is {1, 9} where {1, 3} would be expected, so a support named {1, 3} has no face
  // on this cube.
  const RenamedCube cube{{{1, 1}, {1, 2}, {1, 9}, {1, 4}, {1, 5}, {1, 6}}};
  const NamedFace outer{3, 1, kChamferFace}, inner{2, 1, kChamferFace}, innerToo{2, 2, kChamferFace};
};

TEST_F(ThroughFeatures, AFaceThatIsGoneYieldsToItsFirstSupportThatIsThere) {
  support(3, {inner, {1, 6}});
  // Parents come before their supports in the expected list, and a size counts the face itself.
  // {2, 1} has size 5: itself, {1, 3}, {2, 2}, {1, 5} and {1, 4}. As {1, 3} is gone, resolution
  // goes on through {2, 2} to {1, 5}, which is label 5.
  support(2, {{1, 3}, innerToo}, {{1, 5}, {1, 4}});
  const Element path = facePath(cube.solid, outer);
  failEachAllocation([&] {
    const std::vector<Ints> reached = reachedFrom(path);
    EXPECT_EQ(error != 0, standin::allocationFailed());
    EXPECT_EQ(reached,
              (error != 0 ? std::vector<Ints>{}
                          : std::vector<Ints>{{2, 1, 5}, {1, 3, 1}, {2, 2, 3}, {1, 5, 1}, {1, 4, 1}, {1, 6, 1}}));
  });
  EXPECT_EQ(resolveInBranch(cube.solid, cube.kBranch, path), (FoundFaces{{5}, 0}));
}

TEST_F(ThroughFeatures, FacesThatSupportEachOtherEndTheWalk) {
  // The parentheses make 20 copies of the same face. Two levels already give 400 ways through the
  // cycle, so the walk has to cut it off; the answer is no face and quality 3.
  support(3, NamedFaces(20, inner));
  support(2, NamedFaces(20, outer));
  EXPECT_EQ(resolveInBranch(cube.solid, cube.kBranch, facePath(cube.solid, outer)), (FoundFaces{{}, 3}));
}

TEST_F(ThroughFeatures, TheEdgeOfAFilletIsFoundInItsInputBranchOnly) {
  const samples::Bracket bracket = samples::bracket();
  EdgeQuery rounded;
  ASSERT_EQ(rounded.run(bracket.edgeReference), 0);
  EXPECT_EQ((Ints{rounded.quality, rounded.found}), (Ints{4, 0}));

  // The first query ran before this scope existed and found nothing. The second needs both the
  // scope's form and branch -1 to reach the edge as it was before the fillet.
  const SavedTreeScope scope{bracket.solid, -1, error};
  ASSERT_EQ(scope.form(), bracket.inputForm);
  EdgeQuery query;
  ASSERT_EQ(query.run(bracket.edgeReference, scope.form(), -1), 0);
  EXPECT_EQ(query.quality, 1);
  ASSERT_EQ(query.curves.size(), 1);
  const Segment edge{query.curves.entries()[1]};
  EXPECT_TRUE(isNear(edge.middle, {40, 30, 10}));
  EXPECT_NEAR(edge.length, 20, 1e-9);
}

}  // namespace
}  // namespace yelt
