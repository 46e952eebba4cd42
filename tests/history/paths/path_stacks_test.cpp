#include "tests/history/paths/references.h"

namespace yelt {
namespace {

using Records = std::vector<PathPrimitiveRecord>;

/// Paths that start at an instance, and whose second segment runs through a macro.
struct StoredPaths : HostTest {
  const Element instance = standin::create(ElementType::Instance), solid = standin::create(ElementType::Solid);
  const Element macro = primitiveWith(PrimitiveType::Macro), inner = standin::create(ElementType::Solid);
  const Element a = cuboid(), b = cuboid(), c = cuboid(), d = cuboid(), e = cuboid();
  const Ints elements{instance, solid, a, macro, inner, b, c, d, e};
  /// One further reference in the first group of face 1; one in each group of face 2.
  const Ints edgeKeys{11, groupSizes(1), 1, 2, 3, 4, 5, 6, groupSizes(1, 1), 7, 8, 9, 10};

  static Element cuboid() { return primitiveWith(PrimitiveType::Cuboid); }

  /// Each reference as its group, its keys, and its elements after the solid.
  std::vector<Ints> described(FurtherReferences& list) const {
    std::vector<Ints> all;
    for (const FurtherReference& reference : list.references()) {
      const Ints keys = stacked(reference.keys), own = stacked(reference.elements);
      EXPECT_EQ(reference.group, reference.sameGroup);
      EXPECT_EQ(Ints(own.begin(), own.begin() + 2), (Ints{instance, solid}));
      all.push_back({reference.group, keys.at(0), keys.at(1)});
      all.back().insert(all.back().end(), own.begin() + 2, own.end());
    }
    return all;
  }

  int reduceEdge(const Ints& ofElements, const Ints& keys) {
    const PathStacks whole = opened(createPath(PathKind::ReferencedEdge, ofElements, keys));
    return sorsr1(whole.elements.handle(), whole.keys.handle(), simple.elements.out(), simple.keys.out(), data, first,
                  data, second, error);
  }

  PathStacks simple;
  FurtherReferences first, second;
};

TEST_F(StoredPaths, APathIsMadeOfItsStacksAndOpensIntoThem) {
  const PathStacks stacks = opened(createPath(PathKind::Face, {solid, a}, {kFlat, 3}));
  Element path = 0;
  ASSERT_EQ(sopate(0, stacks.elements.handle(), stacks.keys.handle(), PathKind::Face, path, error), 0);
  EXPECT_EQ(stacked(opened(path).elements.handle()), (Ints{solid, a}));
  EXPECT_EQ(stacked(opened(path).keys.handle()), (Ints{kFlat, 3}));

  int kind = 0;
  EXPECT_EQ(sopate(0, 0, 0, PathKind::Face, path, error), 1);
  EXPECT_EQ(solepa(solid, 0, simple.elements.out(), simple.keys.out(), kind, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{18344, "SOPATE ;"}, {1027, "SOLEPA ;"}}));
}

TEST_F(StoredPaths, AFaceGivesItsSimpleFormAndItsReferences) {
  const PathStacks whole = opened(createPath(PathKind::ReferencedFace, elements, {1, groupSizes(1), 1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(sorsrs(whole.elements.handle(), whole.keys.handle(), simple.elements.out(), simple.keys.out(), data, first,
                   error),
            0);
  EXPECT_EQ(stacked(simple.elements.handle()), (Ints{instance, solid, a}));
  EXPECT_EQ(stacked(simple.keys.handle()), (Ints{1, 2}));
  EXPECT_EQ(described(first), (std::vector<Ints>{{0, 3, 4, macro, inner, b}, {1, 5, 6, c}}));
}

TEST_F(StoredPaths, AnEdgeGivesTheReferencesOfBothFaces) {
  ASSERT_EQ(reduceEdge(elements, edgeKeys), 0);
  EXPECT_EQ(stacked(simple.elements.handle()), (Ints{instance, solid, a, macro, inner, b}));
  EXPECT_EQ(stacked(simple.keys.handle()), (Ints{1, 2, 3, 4}));
  EXPECT_EQ(described(first), (std::vector<Ints>{{1, 5, 6, c}}));
  EXPECT_EQ(described(second), (std::vector<Ints>{{1, 7, 8, d}, {2, 9, 10, e}}));
}

TEST_F(StoredPaths, TheFirstKeySaysWhetherTheSecondFaceHasReferences) {
  for (const auto& [layout, count] : {std::pair{0, 0}, {4, 0}, {10, 0}, {13, 2}, {20, 0}, {23, 0}, {24, 2}, {38, 2}}) {
    Ints keys = edgeKeys;
    keys[0] = layout;
    const PathStacks whole = opened(createPath(PathKind::ReferencedEdge, elements, keys));
    FurtherReferences one, two;
    ASSERT_EQ(sorsr1(whole.elements.handle(), whole.keys.handle(), simple.elements.out(), simple.keys.out(), data, one,
                     data, two, error),
              0);
    EXPECT_EQ(two.references().size(), count) << layout;
  }
}

TEST_F(StoredPaths, ABrokenPathHandsNothingOut) {
  const struct {
    Ints elements, keys;
    int code;
  } faces[] = {{{a}, {0, 0, 1, 2}, 11027}, {{solid, macro}, {0, 0, 1, 2}, 15506}, {{solid, a}, {0, 0, 1}, 2344}},
    edges[] = {{{solid, a}, edgeKeys, 1027},
               {{solid, a, b}, edgeKeys, 14027},
               {{solid, a, b, c, d}, edgeKeys, 15027},
               {{solid, a, b, c, d, macro}, edgeKeys, 13027},
               {elements, {0, groupSizes(30000), 1, 2, 3, 4}, 2344},
               {elements, {11, 0, 1, 2, 3, 4, groupSizes(2), 5, 6}, 2344}};
  for (const auto& face : faces) {
    const PathStacks whole = opened(createPath(PathKind::ReferencedFace, face.elements, face.keys));
    EXPECT_EQ(sorsfs(whole.elements.handle(), whole.keys.handle(), simple.elements.out(), simple.keys.out(), error), 1);
    EXPECT_EQ(takeReports(), (Reports{{face.code, "SORSFS;"}}));
    EXPECT_EQ(standin::live().stacks, 2);
  }
  for (const auto& edge : edges) {
    EXPECT_EQ(reduceEdge(edge.elements, edge.keys), 1);
    EXPECT_EQ(takeReports().back(), (standin::SentReport{edge.code, "SORSR1;"}));
    EXPECT_EQ(standin::live(), standin::LiveCounts{});
  }
}

TEST_F(StoredPaths, AnElementThatCannotBeLookedUpFailsWithTheLookUpsErrorWord) {
  constexpr int kLookUpError = 77;
  const PathStacks face = opened(createPath(PathKind::ReferencedFace, elements, {1, groupSizes(1), 1, 2, 3, 4, 5, 6}));
  const PathStacks edge = opened(createPath(PathKind::ReferencedEdge, elements, edgeKeys));
  using Reduction = std::function<int(PathStacks&, FurtherReferences&, FurtherReferences&)>;
  const struct {
    Reduction reduce;
    std::string_view text;
    Ints codes;  ///< when the first look-up fails, the second, and so on
  } cases[] = {
      {[&](PathStacks& out, FurtherReferences&, FurtherReferences&) {
         return sorsfs(face.elements.handle(), face.keys.handle(), out.elements.out(), out.keys.out(), error);
       },
       "SORSFS;",
       {9077, 9077, 13077}},
      {[&](PathStacks& out, FurtherReferences& one, FurtherReferences&) {
         return sorsrs(face.elements.handle(), face.keys.handle(), out.elements.out(), out.keys.out(), data, one,
                       error);
       },
       "SORSRS;",
       {1077, 1077, 1077, 11077, 11077, 14077, 14077, 14077, 11077, 11077, 14077}},
      {[&](PathStacks& out, FurtherReferences& one, FurtherReferences& two) {
         return sorsr1(edge.elements.handle(), edge.keys.handle(), out.elements.out(), out.keys.out(), data, one, data,
                       two, error);
       },
       "SORSR1;",
       {1077, 1077, 1077, 1077, 1077, 1077, 10077, 10077, 12077, 10077, 10077, 12077, 10077, 10077, 12077}},
  };
  for (const auto& [reduce, text, codes] : cases) {
    Ints seen;
    for (int call = 1;; ++call) {
      ASSERT_TRUE(standin::failCallOf("giucnz", call, kLookUpError));
      PathStacks out;
      FurtherReferences one, two;
      const int failed = reduce(out, one, two);
      if (!standin::callFailed()) {
        EXPECT_EQ(failed, 0);
        break;
      }
      EXPECT_EQ(failed, 1);
      EXPECT_EQ(standin::live().stacks, 4);
      const Reports reports = takeReports();
      EXPECT_EQ(reports.back().text, text);
      seen.push_back(reports.back().code);
    }
    EXPECT_EQ(seen, codes) << text;
  }
}

TEST_F(StoredPaths, AnEdgeSplitsIntoTwoFacePaths) {
  const Element path = createPath(PathKind::ReferencedEdge, elements, edgeKeys);
  failEachAllocation([&] {
    PathStacks one, two, reference;
    ScopedList<ReferenceRecord> records;
    const int failed =
        sordfs(path, one.elements.out(), one.keys.out(), two.elements.out(), two.keys.out(), data, records, error);
    ASSERT_EQ(failed, standin::allocationFailed());
    if (failed) return;
    EXPECT_EQ(stacked(one.elements.handle()), (Ints{instance, solid, a}));
    EXPECT_EQ(stacked(two.elements.handle()), (Ints{instance, solid, macro, inner, b}));
    EXPECT_EQ(stacked(two.keys.handle()), (Ints{3, 4}));
    ASSERT_EQ(records.size(), 1);
    reference.elements.out() = records.entries()[1].elements;
    reference.keys.out() = records.entries()[1].keys;
    EXPECT_EQ(stacked(reference.keys.handle()), (Ints{5, 6}));
  });
}

TEST_F(StoredPaths, ThePrimitivesOfAPathAreListed) {
  const struct {
    int mode, kind;
    Ints elements, keys;
    bool listed;
    Records faces = {}, references = {};
  } cases[] = {
      {1, -249, elements, edgeKeys, true, {{a, 1, 2}, {macro, 3, 4}}, {{c, 5, 6}, {d, 7, 8}, {e, 9, 10}}},
      {1, -6, elements, {1, 0, 1, 2, 3, 4}, true, {{a, 1, 2}}, {{macro, 3, 4}}},
      {1, -3, {solid, macro, inner, b, c}, {1, 2, 3, 4}, true, {{macro, 1, 2}, {c, 3, 4}}},
      {0, -255, {solid, a, b}, {}, true, {{a, 0, 0}}},
      {1, -255, {solid, a}, {}, false},
      {2, -5, {solid, a}, {1, 2}, false},
      {1, -5, {a}, {1, 2}, false},
  };
  for (const auto& path : cases) {
    ScopedList<PathPrimitiveRecord> faces, references;
    int kind = 0;
    LogicalByte listed = 7;
    ASSERT_EQ(solep0(path.mode, createPath(path.kind, path.elements, path.keys), kind, listed, data, faces, data,
                     references, error),
              0);
    EXPECT_EQ(kind, path.kind);
    EXPECT_EQ(listed, logicalByte(path.listed));
    EXPECT_EQ(valuesOf(faces.entries()), path.faces);
    EXPECT_EQ(valuesOf(references.entries()), path.references);
  }
}

}  // namespace
}  // namespace yelt
