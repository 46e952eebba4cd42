#include <set>

#include "history/forms/solid_editing.h"
#include "history/records/solid_status.h"
#include "history/trees/tree_builder.h"
#include "standin/entities/standing.h"
#include "tests/history/paths/references.h"

namespace yelt {
namespace {

using Slot = SlottedBlock;

struct FaceResolution : HostTest {
  static constexpr samples::Options kPlain{.placement = {}, .smart = false};

  /// A face and its further references, of which the last `decisive` form the group that must match.
  static Element referenced(Element solid, const NamedFaces& faces, int decisive = 0) {
    return pathOver(PathKind::ReferencedFace, solid, {1, groupSizes(static_cast<int>(faces.size()) - 1 - decisive)},
                    faces);
  }
};

TEST_F(FaceResolution, EachFaceOfEachPrimitiveHasItsOwnLabelWithOrWithoutAContext) {
  const Element box = samples::cuboid({10, 20, 30}).solid;
  const Element plain = samples::cubesInRow(3, kPlain).solid, smart = samples::cubesInRow(3).solid;
  solurb(smart, error);
  for (int djrel : oneTo(6)) {
    EXPECT_EQ(resolve(facePath(box, {1, djrel})), (FoundFaces{{djrel}, 0}));
    for (int irel : oneTo(3)) {
      const FoundFaces expected{{6 * (irel - 1) + djrel}, 0};
      EXPECT_EQ(resolve(facePath(plain, {irel, djrel})), expected);
      EXPECT_EQ(resolveInBranch(smart, -2, pathOver(PathKind::ReferencedFace, smart, {0, 0}, {{irel, djrel}})),
                expected);
    }
  }
}

TEST_F(FaceResolution, FirstFaceNumbersRunThroughAFreshTreeAndRestartOnTheSavedOne) {
  const samples::Sample cubes = samples::cubesInRow(3);
  solurb(cubes.solid, error);
  const auto firstNumbers = [&](auto routine) {
    Ints numbers;
    for (int irel : oneTo(3))
      EXPECT_EQ(routine(0, opened(facePath(cubes.solid, {irel, 1})).elements.handle(), numbers.emplace_back(), error),
                0);
    return numbers;
  };
  const auto isUpToDate = [&] {
    LogicalByte bit = 0;
    EXPECT_EQ(csglcs(cubes.solid, StatusBit::UpToDate, bit, error), 0);
    return holdsTrue(bit);
  };
  // A cuboid primitive numbers 13 faces.
  EXPECT_EQ(firstNumbers(sofocl), (Ints{2, 15, 28}));
  {
    const SavedTreeScope scope{cubes.solid, -2, error};
    EXPECT_FALSE(isUpToDate());
    EXPECT_EQ(firstNumbers(sofocu), (Ints{2, 2, 2}));
  }
  EXPECT_TRUE(isUpToDate());
  EXPECT_EQ(firstNumbers(sofocu), (Ints{2, 15, 28}));

  int number = -1;
  const Element belowALeaf = createPath(PathKind::Face, {cubes.solid, cubes.primitives[0], cubes.primitives[1]}, {});
  EXPECT_EQ(sofocl(0, opened(belowALeaf).elements.handle(), number, error), 0);
  EXPECT_EQ(number, 0);
  const Element stranger = createPath(PathKind::Face, {cubes.solid, primitiveWith(PrimitiveType::Cuboid)}, {kFlat, 3});
  EXPECT_EQ(sofocl(0, opened(stranger).elements.handle(), number, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{2027, "SOFOCL ;"}}));
  // Its number, 0 + 3, is the key of another primitive's face.
  EXPECT_EQ(resolve(stranger), (FoundFaces{{}, 3}));
}

TEST_F(FaceResolution, APathLeadsThroughAnInstanceAndIntoAMacro) {
  const standin::Workspace place = standin::createWorkspace();
  const Element cube = primitiveWith(PrimitiveType::Cuboid);
  const Element inner = solidOf({primitiveWith(PrimitiveType::Cuboid), cube});
  standin::entity(inner).area = place.set;
  standin::entity(inner).visual = 65;
  ScopedTree stored;
  ASSERT_EQ(sogarb(place.workspace, data, data, stored, {}, 0, 0, 0, 0, Selection::AllSolids, 0, error), 0);

  samples::SolidBuilder builder;
  builder.cuboid({}, {1, 1, 1});
  const Element macro =
      builder.primitiveAt(builder.primitive(PrimitiveType::Macro, 0, samples::Parameters{}, {place.workspace}));
  standin::setBlock(macro, Block::History, valuesOf(stored.nodes()));
  // The solid is 1 and its cuboid starts at 2; the macro is 15, the workspace 16, the inner solid 17, its cuboids start
  // at 18 and 31. A label's key is 2 more than the number given here.
  const Element piece =
      namedPrism(builder, {{0, 0}, {1, 0}, {0, 1}}, {{1, 1}, {2, 16 + 4}, {2, 29 + 4}, {1, 4}, {1, 5}});
  const Element solid = builder.finish(samples::oneSidedHistory(2), {piece}).solid;

  const Element instance = standin::create(ElementType::Instance);
  EXPECT_EQ(resolve(createPath(PathKind::Face, {instance, solid, macro, inner, cube}, {kFlat, 4})),
            (FoundFaces{{3}, 0}));
  EXPECT_EQ(resolve(createPath(PathKind::ReferencedFace, {instance, solid, parentOf(solid, 1)}, {0, 0, kFlat, 4})),
            (FoundFaces{{4}, 0}));
}

TEST_F(FaceResolution, FurtherReferencesChooseBetweenTheHalvesOfASplitFace) {
  const Slot block;
  constexpr int kLeft = Slot::kLeftHalf, kRight = Slot::kRightHalf;
  EXPECT_EQ(resolve(facePath(block.solid, Slot::kTop)), (FoundFaces{{kRight, kLeft}, 1}));

  const struct {
    const char* what;
    NamedFaces references;
    int decisive;
    FoundFaces expected;
  } cases[] = {
      {"one end wall", {Slot::kLeftEnd}, 0, {{kLeft}, 2}},
      {"all its neighbours", {Slot::kRightEnd, Slot::kFront, Slot::kBack, Slot::kRightWall}, 2, {{kRight}, 0}},
      {"a neighbour of both", {Slot::kFront}, 0, {{kRight, kLeft}, 2}},
      {"the decisive group wins", {Slot::kLeftEnd, Slot::kLeftWall, Slot::kRightEnd}, 1, {{kRight}, 2}},
      {"the most matches win", {Slot::kLeftEnd, Slot::kLeftWall, Slot::kRightEnd}, 0, {{kLeft}, 2}},
      {"a partial decisive match counts first",
       {Slot::kLeftEnd, Slot::kLeftWall, Slot::kRightEnd, Slot::kFloor},
       2,
       {{kRight}, 2}},
      {"ties come backwards", {Slot::kLeftEnd, Slot::kRightEnd}, 0, {{kLeft, kRight}, 2}},
      {"a neighbour is claimed once", {Slot::kLeftEnd, Slot::kLeftEnd, Slot::kRightEnd}, 0, {{kLeft, kRight}, 2}},
      {"decisive references alone must all match", {Slot::kLeftEnd, Slot::kRightEnd}, 2, {{}, 3}},
      {"no match", {Slot::kBottom}, 0, {{}, 3}},
  };
  for (const auto& each : cases) {
    NamedFaces faces{Slot::kTop};
    faces.insert(faces.end(), each.references.begin(), each.references.end());
    EXPECT_EQ(resolve(referenced(block.solid, faces, each.decisive)), each.expected) << each.what;
  }
}

TEST_F(FaceResolution, ALostFaceIsAnAnswerAndLeavesTheListAsItWas) {
  const Slot block;
  const Element lost = referenced(block.solid, {Slot::kTop, Slot::kBottom});
  standin::addParent(standin::create(ElementType::Primitive), lost);
  LabelList labels;
  int quality = -1;
  for (Element path :
       {facePath(block.solid, Slot::kFront), referenced(block.solid, {Slot::kTop, Slot::kLeftEnd}), lost})
    ASSERT_EQ(sorss1(0, 0, path, data, labels, quality, error), 0);
  EXPECT_EQ(valuesOf(labels.entries()), (Ints{Slot::kFrontLabel, Slot::kLeftHalf}));
  EXPECT_EQ(quality, 4);
  EXPECT_EQ(takeReports(), Reports{});

  EXPECT_EQ(sorss1(0, 0, pathOver(-3, block.solid, {}, {Slot::kTop, Slot::kFront}), data, labels, quality, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{2027, "SORSS1;"}}));
}

TEST_F(FaceResolution, AFaceThatIsGoneIsFollowedThroughTheOperationsOfItsBranch) {
  for (const bool smart : {true, false}) {
    const RenamedCube cube{{{1, 1}, {1, 2}, {3, 7}, {1, 4}, {1, 5}, {1, 6}}, smart};
    storeRelations(cube.operations[0], {{2, 4, 1, 3 + 2}});
    storeRelations(cube.operations[1], {{3, 7, 2, 4 + 2}});
    const Element path = facePath(cube.solid, {1, 3});
    EXPECT_EQ(smart ? resolveInBranch(cube.solid, cube.kBranch, path) : resolve(path, 0, cube.kBranch),
              (FoundFaces{{3}, 0}));
    EXPECT_EQ(resolve(path), (FoundFaces{{}, 3}));
  }
}

TEST_F(FaceResolution, TheRulesAreAlsoFollowedBackwardsFromTheNameFirstAsked) {
  // Face 3 of the cuboid was merged into a face of the second operand, whose numbers do not start at 2.
  const RenamedCube cube{{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}, false};
  const Element kept = primitiveWith(PrimitiveType::Cuboid);
  standin::replaceParent(cube.solid, 3, kept);
  storeRelations(cube.solid, {{3, 1, 1, 3}}, 1);

  for (const int entryMode : {1, 2}) {
    const PathStacks face = opened(facePath(cube.solid, {3, 1}));
    const int elements = face.elements.handle(), keys = face.keys.handle();
    ScopedTree tree;
    LabelList labels;
    ScopedList<int> counts;
    ScopedList<FacePairRecord> pairs;
    ASSERT_EQ(soloug(entryMode, cube.solid, cube.solid, 3, TreeMode::Fresh, 0, &elements, &keys, 1, tree, data, data,
                     labels, data, counts, data, pairs, error),
              0);
    EXPECT_EQ(valuesOf(labels.entries()), Ints{3});
    EXPECT_EQ(valuesOf(counts.entries()), Ints{1});
    EXPECT_EQ(valuesOf(pairs.entries()), (std::vector<FacePairRecord>{{{3, 2 + 13 + 10 + 1}, {1, 2 + 3}}}));
  }

  // A solid searched that its designation no longer names is no solid without the face.
  const PathStacks face = opened(facePath(cube.solid, {3, 1}));
  const int elements = face.elements.handle(), keys = face.keys.handle();
  const Element gone = standin::create(ElementType::Solid);
  standin::erase(gone);
  ScopedTree tree;
  LabelList labels;
  ScopedList<int> counts;
  ScopedList<FacePairRecord> pairs;
  takeReports();
  EXPECT_EQ(soloug(1, gone, cube.solid, 3, TreeMode::Fresh, 0, &elements, &keys, 1, tree, data, data, labels, data,
                   counts, data, pairs, error),
            1);
  EXPECT_EQ(takeReports(), (Reports{{4027, "SOLOUG;"}}));

  // A path that cannot be named ends the call, and the paths done before it are not counted either.
  const int twoElements[] = {elements, 0}, twoKeys[] = {keys, 0};
  ScopedList<int> twoCounts;
  EXPECT_EQ(soloug(2, cube.solid, cube.solid, 3, TreeMode::Fresh, 0, twoElements, twoKeys, 2, tree, data, data, labels,
                   data, twoCounts, data, pairs, error),
            1);
  EXPECT_EQ(twoCounts.size(), 0);
  const Reports reports = takeReports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().text, "SOLOUG;");
  EXPECT_EQ(reports.back().code / 1000, 3);
}

TEST_F(FaceResolution, AMergedFaceIsFoundThroughItsPartner) {
  const RenamedCube cube{{{1, 1}, {1, 2}, {3, 7}, {1, 4}, {1, 5}, {1, 6}}};
  const Element operation = cube.operations[0];
  for (const int djrel : {3, 5}) standin::addParent(operation, facePath(cube.solid, {1, djrel}));
  storeRelations(operation, {{0, 1, 2}}, 1);
  StoredBytes{}.words(2, {0, 1}).storeAs(operation, Block::Activity);  // so that it gives no rule

  const int elementsBefore = standin::elementCount();
  EXPECT_EQ(resolveInBranch(cube.solid, cube.kBranch, facePath(cube.solid, {1, 3})), (FoundFaces{{5}, 0}));
  EXPECT_EQ(standin::elementCount(), elementsBefore + 1);
}

TEST_F(FaceResolution, LabelsAreCountedAcrossThePieces) {
  const samples::Sample cubes = samples::cubesInRow(3, kPlain);
  int index = 0, number = 0;
  Element form = 0;
  for (Element whole : {cubes.solid, cubes.holder}) {
    ASSERT_EQ(sorlsv(whole, 12, index, number, form, error), 0);
    EXPECT_EQ((Ints{index, number, form}), (Ints{2, 6, cubes.pieces[1]}));
    sorlsv(whole, 19, index, number, form, error);
  }
  sorlsv(cubes.solid, 0, index, number, form, error);
  EXPECT_EQ(takeReports(), (Reports{{3027, "SORLSV;"}, {9027, "SORLSV;"}, {1256, "SORLSV;"}}));

  const Element edge = pathOver(PathKind::EdgeOfTwoFaces, cubes.solid, {}, {{2, 1}, {3, 5}});
  Element solid = 0;
  ASSERT_EQ(soacjr(edge, solid, index, number, error), 0);
  EXPECT_EQ((Ints{solid, index, number}), (Ints{cubes.solid, 15 + 1, 28 + 5}));
  ScopedList<int> first, second;
  for (int call = 0; call < 2; ++call) ASSERT_EQ(soacsv(edge, data, first, second, error), 0);
  EXPECT_EQ(valuesOf(first.entries()), (Ints{7, 7}));
  EXPECT_EQ(valuesOf(second.entries()), (Ints{17, 17}));
}

TEST_F(FaceResolution, AnOwnerThatCannotBeLookedUpFailsWithTheLookUpsErrorWord) {
  constexpr int kLookUpError = 77;
  const samples::Sample cubes = samples::cubesInRow(3, kPlain);
  const Element face = facePath(cubes.solid, {2, 1});
  const Element edge = pathOver(PathKind::EdgeOfTwoFaces, cubes.solid, {}, {{2, 1}, {3, 5}});
  const auto codesOfEachFailure = [&](const std::function<int()>& attempt) {
    std::set<int> codes;
    for (int call = 1;; ++call) {
      EXPECT_TRUE(standin::failCallOf("giucnz", call, kLookUpError));
      const int failed = attempt();
      if (!standin::callFailed()) return codes;
      EXPECT_EQ(failed, 1);
      codes.insert(takeReports().back().code);
    }
  };
  int irel = 0, djrel = 0, index = 0, number = 0;
  Element solid = 0;
  EXPECT_TRUE(codesOfEachFailure([&] { return soptij(face, irel, djrel, error); }).contains(6077));
  EXPECT_TRUE(codesOfEachFailure([&] { return soacjr(edge, solid, index, number, error); }).contains(26077));
}

TEST_F(FaceResolution, AFailedAllocationIsAFailureWithAnErrorWord) {
  const Slot block;
  const RenamedCube cube{{{1, 1}, {1, 2}, {2, 4}, {1, 4}, {1, 5}, {1, 6}}, false};
  standin::addParent(cube.operations[0], facePath(cube.solid, {1, 3}));
  storeRelations(cube.operations[0], {{2, 4, 1}});
  for (const auto& [path, label] : {std::pair{referenced(block.solid, {Slot::kTop, Slot::kLeftEnd}), Slot::kLeftHalf},
                                    {facePath(cube.solid, {1, 3}), 3}})
    failEachAllocation([&, path = path, label = label] {
      LabelList labels;
      int quality = -1;
      const int failed = sorss1(0, cube.kBranch, path, data, labels, quality, error);
      EXPECT_EQ(failed, standin::allocationFailed());
      EXPECT_EQ(failed, error != 0);
      EXPECT_TRUE(failed || valuesOf(labels.entries()) == Ints{label});
    });
}

}  // namespace
}  // namespace yelt
