/*
 * Checks how solids, workspaces, instances and macros are flattened into arrays of
 * HistoryNodeRecord, and how face numbers are then given out along those arrays. The fixture
 * offers two routes: build calls sogarb directly with level filtering and macro expansion as
 * options, while faceNumbers goes through sogpth with a mode that picks a fresh or a saved tree.
 * Expected values are whole columns of the node array, parent before children, so one list fixes
 * order, size and numbering together. TreeQueries adds one fixed tree for the lookups by node or
 * face number. Failures are checked by return value, by the shared error field and by the reports
 * that takeReports hands over.
 */
#include "history/forms/solid_editing.h"
#include "history/records/solid_status.h"
#include "history/short_list.h"
#include "history/trees/numbered_trees.h"
#include "history/trees/tree_builder.h"
#include "history/trees/tree_queries.h"
#include "samples/features.h"
#include "standin/entities/standing.h"
#include "tests/fixture.h"
#include "tests/history/elements.h"

namespace yelt {
namespace {

using platform::data;
using Node = HistoryNodeRecord;

// Reads one member across the whole node array in tree order. Comparing a full column also catches
// a missing or surplus node, which a check on single nodes could miss.
template <class Field>
Ints column(ScopedTree& tree, Field Node::*field) {
  Ints values;
  for (const Node& node : tree.nodes()) values.push_back(node.*field);
  return values;
}

/// A cuboid takes 13 face numbers (it may be hollow), and a sphere 3.
struct NodeTrees : HostTest {
  static Element sphere() { return primitiveWith(PrimitiveType::Sphere); }

  // One flag feeds two arguments of sogarb, so macro expansion is switched on or off in both
  // places together. The tests expect 0 for a finished tree and 1 for a refusal, with the reason
  // left in error.
  int build(Element element, ScopedTree& tree, const LevelSet& hidden = {}, bool expandMacros = false) {
    const LogicalByte expand = logicalByte(expandMacros);
    return sogarb(element, data, data, tree, hidden, 0, 0, expand, 0, Selection::AllSolids, expand, error);
  }

  // The check on sogpth does not stop the test, so after a failure the column still comes back and
  // the caller's comparison fails as well.
  Ints faceNumbers(int mode, Element solid) {
    ScopedTree tree;
    EXPECT_EQ(sogpth(mode, solid, data, data, tree, error), 0);
    return column(tree, &Node::faceField);
  }

  static Element inSet(Element element, const standin::Workspace& place, int level = 0) {
    standin::entity(element).area = place.set;
    standin::entity(element).level = level;
    return element;
  }

  // The set of hidden levels sits at byte 96 of the instance's header and applies to the workspace
  // that the instance shows, not to the instance itself.
  static Element instanceOf(Element source, const LevelSet& hidden = {}) {
    const Element instance = standin::create(ElementType::Instance);
    standin::addParent(instance, source);
    StoredBytes{}.at(96, hidden).storeAs(instance, Block::Header);
    return instance;
  }

  /// A macro of a workspace, with that workspace's tree stored in it.
  Element macroOf(Element workspace) {
    const Element macro = primitiveWith(PrimitiveType::Macro);
    standin::addParent(macro, workspace);
    ScopedTree stored;
    EXPECT_EQ(build(workspace, stored), 0);
    // The nodes are copied out because the tree ends with this scope. The copy is a snapshot: an
    // element erased afterwards still has its node in the macro.
    standin::setBlock(macro, Block::History, valuesOf(stored.nodes()));
    return macro;
  }
};

TEST_F(NodeTrees, KindClassesAndLevelSets) {
  const std::pair<int, Ints> classesOf[] = {{0x4, {2, 29, 31}},
                                            {0x80, {1, 13, 29, 31, 35}},
                                            {0x6013, {7, 9, 20, 29, 32, 33}},
                                            {0x83, {7, 8, 18, 29}},
                                            {0x408D02, {6, 14, 16, 17, 28, 34}}};
  // An answer of -1 means that the word belongs to the class. One word can belong to several
  // classes, so a range of class numbers is probed and the matches are compared as a list.
  for (const auto& [word, expected] : classesOf) {
    Ints classes;
    for (int n : Numbers{-1, 36})
      if (lsotyp(n, word) == -1) classes.push_back(n);
    EXPECT_EQ(classes, expected);
  }

  LevelSet both;
  // Levels run from the top bit of the first word to the lowest bit of the eighth: 0x80000000 in
  // the first is level 0, and 1 in the eighth is level 255. Here lsofil gives 0 for a level in the
  // set and -1 for one outside it.
  soinfi({{0x80000000}}, {{0, 0, 0, 0, 0, 0, 0, 1}}, both);
  EXPECT_EQ((Ints{lsofil(0, both), lsofil(1, both), lsofil(254, both), lsofil(255, both)}), (Ints{0, -1, -1, 0}));
}

TEST_F(NodeTrees, KindWordsTellTransformationAndOpacity) {
  using platform::Placement;
  // Against the plain 0x8003, a translation adds 0x1000, an even scaling by 2 adds 0x2000, and a
  // scaling along one axis adds 0x3000.
  const std::pair<Placement, int> cases[] = {{{}, 0x8003},
                                             {{.translation = {1, 0, 0}}, 0x9003},
                                             {{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {}}, 0xA003},
                                             {{{2, 0, 0}, {0, 1, 0}, {0, 0, 1}, {}}, 0xB003}};
  for (const auto& [placement, kindWord] : cases) {
    const Element primitive = primitiveWith(PrimitiveType::Sphere, StoredBytes{}.at(4, INT_MIN));
    standin::setBlock(primitive, Block::Header, std::vector{placement});
    Node node;
    ASSERT_EQ(soinod(primitive, node, &node, error), 0);
    // Straight from soinod, faceField holds how many numbers the node takes, 3 for a sphere. In
    // the numbered trees of the other tests the same field holds the node's first number.
    EXPECT_EQ((Ints{node.kindWord, node.faceField, node.identity.number}), (Ints{kindWord, 3, primitive}));
  }
}

TEST_F(NodeTrees, TheSavedTreeIsServedUntilItIsClosed) {
  const Element solid = samples::cubesInRow(3).solid;
  solurb(solid, error);
  // The solid takes number 1 and the cubes 13 each, hence 2, 15 and 28.
  EXPECT_EQ(faceNumbers(TreeMode::Fresh, solid), (Ints{1, 2, 15, 28}));
  int upToDate = 0;
  {
    // The inner block matters: while this scope lives, saved mode numbers all the cubes 2 and the
    // status reads 2. Once it ends, saved mode gives the same numbers as fresh mode and the status
    // reads 1.
    const SavedTreeScope scope{solid, -2, error};
    ASSERT_NE(scope.form(), 0);
    csgqaj(solid, upToDate, error);
    EXPECT_EQ(upToDate, 2);
    EXPECT_EQ(faceNumbers(TreeMode::Saved, solid), (Ints{1, 2, 2, 2}));
    EXPECT_EQ(faceNumbers(TreeMode::Fresh, solid), (Ints{1, 2, 15, 28}));

    const Element stranger = solidOf({});
    // The stranger is marked out of date while the scope of another solid is still open, and
    // sovarb answers with report 5186.
    csgecs(stranger, StatusBit::UpToDate, 0, error);
    ScopedTree tree;
    sovarb(stranger, data, data, tree, error);
    EXPECT_EQ(takeReports(), (Reports{{5186, "SOVARB  "}}));
  }
  csgqaj(solid, upToDate, error);
  EXPECT_EQ(upToDate, 1);
  EXPECT_EQ(faceNumbers(TreeMode::Saved, solid), (Ints{1, 2, 15, 28}));

  // The opening is repeated with allocations made to fail. It must end with error 27 where one did
  // fail and with 0 otherwise.
  failEachAllocation([&] {
    const SavedTreeScope scope{solid, -2, error};
    EXPECT_EQ(error, standin::allocationFailed() ? 27 : 0);
  });
}

TEST_F(NodeTrees, FeaturesAreLeavesThatTakeTheirOwnFaceNumbers) {
  // Each takes one number more than it has faces. Before it is evaluated, a fillet or chamfer has a face for each bloc.
  const samples::Bracket part = samples::bracket();
  samples::SolidBuilder builder{part};
  const samples::ConstraintBloc bloc{{samples::edgeChamfer(1, 22, 1, 2, 2)}};
  const Element chamfer =
      builder.applyFeature(PrimitiveType::Chamfer, samples::chamferParameters({bloc, bloc}), {part.edgeReference});
  const Element draft = builder.applyFeature(PrimitiveType::Draft, samples::draftParameters({}), {});
  // Gives the draft four faces, so it takes five numbers, from 25 to 29, and the trim after it
  // starts at 30.
  StoredBytes{}.words(4, {4}).at(16, 0.0).storeAs(draft, Block::FaceCounts);
  const Element trim = builder.applyFeature(PrimitiveType::Trim, samples::trimParameters({}), {});
  const Element shell = builder.applyFeature(PrimitiveType::Shell, samples::shellParameters(1, 0, 0), {});

  ScopedTree tree;
  ASSERT_EQ(sogpth(TreeMode::Fresh, part.solid, data, data, tree, error), 0);
  EXPECT_EQ(column(tree, &Node::element), (Ints{part.solid, part.primitives[0], part.primitives[1], part.primitives[2],
                                                chamfer, draft, trim, shell}));
  EXPECT_EQ(column(tree, &Node::subtreeSize), (Ints{8, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(column(tree, &Node::kindWord), (Ints{0x100, 0x103, 0x103, 0x183, 0x183, 0x183, 0x183, 0x183}));
  // Each sum is the previous node's first number plus what that node takes. The chamfer has two
  // blocs and so takes 3, from 22 to 24; the trim has no faces yet and takes 1.
  EXPECT_EQ(column(tree, &Node::faceField), (Ints{1, 2, 2 + 13, 15 + 5, 20 + 2, 22 + 3, 25 + 5, 30 + 1}));

  const SavedTreeScope scope{part.solid, -1, error};
  ASSERT_EQ(scope.form(), part.inputForm);
  EXPECT_EQ(faceNumbers(TreeMode::Saved, part.solid), (Ints{1, 2, 2, 2, 2, 2, 2, 2}));
}

TEST_F(NodeTrees, OnTheSavedTreeAnInnerSolidCountsFromThree) {
  const Element solid = samples::cuboid().solid;
  // The operand is added after solurb, so it is not part of the form just resolved. The cuboid and
  // the inner solid both get 2, and inside the inner solid counting goes on from 3, with the
  // second sphere at 6.
  solurb(solid, error);
  standin::addParent(solid, solidOf({sphere(), sphere()}), LinkKind::Operand);
  const SavedTreeScope scope{solid, 1, error};
  EXPECT_EQ(faceNumbers(TreeMode::Saved, solid), (Ints{1, 2, 2, 3, 6}));
}

TEST_F(NodeTrees, FormsOfLeavesAndBranches) {
  const samples::Bracket part = samples::bracket();
  const auto formOf = [&](Element solid, int branch) {
    // Starts at -1 so that an expected 0 proves that soupfd wrote its answer.
    Element form = -1;
    soupfd(solid, branch, form, error);
    EXPECT_EQ(error, 0);
    return form;
  };
  EXPECT_EQ((Ints{formOf(part.solid, 3), formOf(part.solid, -1), formOf(part.solid, 1), formOf(part.solid, -2)}),
            (Ints{part.shapeForm, part.inputForm, 0, 0}));
  EXPECT_EQ(formOf(samples::facetedCuboid().solid, 1), 0);
  const Element lone = samples::cuboid().solid;
  solurb(lone, error);
  EXPECT_EQ(formOf(lone, -1), chainOf(lone, Chain::ResolvedForms).back());

  // With this link gone, soloso finds no form for branch 3 yet leaves error at 0. The trouble
  // shows only in the report, whose code is the negated number of the form.
  standin::removeParent(part.shapeForm, 1);
  Element form = -1;
  soloso(part.solid, 3, form, error);
  EXPECT_EQ((Ints{form, error}), (Ints{0, 0}));
  EXPECT_EQ(takeReports(), (Reports{{-part.shapeForm, "bornerko"}}));
  EXPECT_FALSE(blockOf(part.solid, Block::Header));

  soloso(part.solid, -9, form, error);
  EXPECT_EQ(takeReports().back(), (standin::SentReport{1027, "SOLOSO;"}));
}

TEST_F(NodeTrees, AnOutdatedSolidMarksItsAncestorsAboveItsParent) {
  // The chain is root, an unnamed solid, parent, outdated. A subtree size counts the node itself,
  // which gives 5, 3, 2 and 1 down the chain and 1 for the sphere.
  const Element outdated = solidOf({}), parent = solidOf({outdated}), root = solidOf({solidOf({parent}), sphere()});
  standin::addParent(root, sphere(), LinkKind::Inactive);
  csgecs(outdated, StatusBit::UpToDate, 0, error);
  failEachAllocation([&] {
    ScopedTree tree;
    if (build(root, tree) != 0) return;
    EXPECT_EQ(column(tree, &Node::subtreeSize), (Ints{5, 3, 2, 1, 1}));
    EXPECT_EQ(column(tree, &Node::childCount), (Ints{2, 1, 1, 0, 0}));
    // The outdated solid has lost 0x100 and its parent keeps it, while the two solids above the
    // parent have lost it.
    EXPECT_EQ(column(tree, &Node::kindWord), (Ints{0, 0, 0x100, 0x80, 0x103}));
  });
  // One node more than build gives, since build leaves out the inactive sphere.
  EXPECT_EQ(faceNumbers(TreeMode::Fresh, root).size(), 6u);
}

TEST_F(NodeTrees, InstancesFilterTheirWorkspaceByLevel) {
  const standin::Workspace inner = standin::createWorkspace(), outer = standin::createWorkspace();
  const Element onOne = inSet(solidOf({}), inner, 1), onTwo = inSet(solidOf({}), inner, 2);
  standin::entity(inSet(solidOf({}), inner)).visual = 1 << 15;
  inSet(standin::create(ElementType::Volume), inner);
  const Element inheriting = inSet(instanceOf(inner.workspace), outer, 255);
  // 0x20000000 is level 2, and 0x40000000, passed to build below, is level 1. This instance hides
  // by its own set and keeps the solid on level 1. The one on level 255, whose own set is empty,
  // follows the caller's set and keeps the solid on level 2. The third instance lies on level 1
  // and is dropped itself.
  const Element filtering = inSet(instanceOf(inner.workspace, {{0x20000000}}), outer, 7);
  inSet(instanceOf(inner.workspace), outer, 1);

  ScopedTree tree;
  ASSERT_EQ(build(outer.workspace, tree, {{0x40000000}}), 0);
  EXPECT_EQ(column(tree, &Node::element),
            (Ints{outer.workspace, inheriting, inner.workspace, onTwo, filtering, inner.workspace, onOne}));
  EXPECT_EQ(column(tree, &Node::kindWord), (Ints{0x902, 0x410A, 0x902, 0x180, 0x10A, 0x902, 0x180}));
}

TEST_F(NodeTrees, TheStoredTreeOfAMacroFindsItsElementsAgain) {
  const standin::Workspace inner = standin::createWorkspace(), outer = standin::createWorkspace();
  const Element kept = sphere(), lost = sphere(), detail = inSet(solidOf({kept, lost}), inner);
  const Element instance = inSet(instanceOf(inner.workspace), outer);
  const Element macro = macroOf(outer.workspace), last = sphere(), solid = solidOf({macro, last});
  // Must come after macroOf, so that the stored tree still has a node for the lost sphere. That
  // node reads as element 0 but keeps its three numbers, 10 to 12, so the last sphere starts at 13
  // as if nothing were missing.
  standin::erase(lost);

  ScopedTree fresh, stored, live;
  ASSERT_EQ(sogpth(TreeMode::Fresh, solid, data, data, fresh, error), 0);
  ASSERT_EQ(build(solid, stored, {}, true), 0);
  for (ScopedTree* tree : {&fresh, &stored})
    EXPECT_EQ(column(*tree, &Node::element),
              (Ints{solid, macro, outer.workspace, instance, inner.workspace, detail, kept, 0, last}));
  EXPECT_EQ(column(fresh, &Node::faceField), (Ints{1, 2, 3, 4, 5, 6, 7, 10, 13}));
  EXPECT_EQ(column(fresh, &Node::passMark), Ints(9, 0));
  EXPECT_EQ(takeReports(), (Reports{{2, "SORARB  "}, {2, "SORARB  "}}));

  // Without expansion the workspace is walked as it is now, so the erased sphere has no node at
  // all instead of one with element 0.
  ASSERT_EQ(build(macro, live), 0);
  EXPECT_EQ(column(live, &Node::element), (Ints{macro, outer.workspace, instance, inner.workspace, detail, kept}));

  // Index 3 is the detail solid: workspace, instance and inner workspace come before it. A size of
  // 40 runs far past the six stored nodes, so the build is refused. This edits the macro's own
  // block, so it has to come last.
  blockOf(macro, Block::History).as<Node>()[3].subtreeSize = 40;
  EXPECT_EQ(build(solid, stored, {}, true), 1);
  EXPECT_EQ(takeReports(), (Reports{{1, "SOBYOC  "}, {3, "SOGARB  "}}));
}

TEST_F(NodeTrees, WhatCannotBeATreeIsRefused) {
  ScopedTree tree;
  // A solid used twice is accepted and simply gets a node for each use. Making the root an operand
  // of it closes a loop, and that is refused.
  const Element shared = solidOf({sphere()}), root = solidOf({shared, solidOf({shared})});
  EXPECT_EQ(build(root, tree), 0);
  standin::addParent(shared, root, LinkKind::Operand);
  EXPECT_EQ(build(root, tree), 1);
  EXPECT_EQ(error, 186);
  build(solidOf({standin::create(ElementType::Surface)}), tree);
  EXPECT_EQ(error, 27);
  EXPECT_EQ(takeReports(),
            (Reports{{6, "SOGARB  "}, {2, "SOTYPP  "}, {4, "SOINOD  "}, {4, "SOBYSO  "}, {5, "SOGARB  "}}));

  const Element wide = solidOf(Ints(300, primitiveWith(PrimitiveType::Cuboid)));
  // 110 solids of 301 nodes and the root make 33,111 nodes, too many for a tree.
  EXPECT_EQ(build(solidOf(Ints(110, wide)), tree), 1);
  EXPECT_EQ(error, 186);
  ScopedTree numbered;
  // Only 2,710 nodes, but each wide solid takes 1 + 300 * 13 = 3,901 numbers, 35,110 with the
  // root. The tree can be built and its numbering fails, with an error of its own.
  EXPECT_EQ(sovarb(solidOf(Ints(9, wide)), data, data, numbered, error), 1);
  EXPECT_EQ(error, 530);
}

/// Nodes, with their first face numbers: root 1 (a 2, top 5 (b 6, middle 9 (c 10, d 13), other 16 (e 17)), f 20).
struct TreeQueries : NodeTrees {
  Element a = sphere(), b = sphere(), c = sphere(), d = sphere(), e = sphere(), f = sphere();
  Element middle = solidOf({c, d}), other = solidOf({e}), top = solidOf({b, middle, other}),
          root = solidOf({a, top, f});
  ScopedTree tree;

  // Asks about one face of root and returns the elements found. The first face number comes back
  // as 0 unless the owner is asked for and found; the -1 set beforehand shows that it was written.
  Ints elementsBehind(int irel, int faceNumber, int wanted, int expectedFirstFace) {
    ShortList list;
    int firstFace = -1;
    const Element solids[] = {root, 0};
    soccs2(solids, irel, faceNumber, wanted, tree, data, data, &list.base, list.descriptor, firstFace, error);
    EXPECT_EQ(firstFace, expectedFirstFace);
    return valuesOf(list.entries());
  }
};

TEST_F(TreeQueries, ParentsChildrenAndOwners) {
  ASSERT_EQ(sogpth(TreeMode::Fresh, root, data, data, tree, error), 0);
  const Node* nodes = tree.nodes().data();
  Ints parents(10), owners;
  // Node numbers count from 1 while the array counts from 0. The root's parent is 0.
  for (int n : oneTo(10)) soadfi(n, nodes, parents[n - 1], error);
  EXPECT_EQ(parents, (Ints{0, 1, 1, 3, 3, 5, 5, 3, 8, 1}));
  // The answer is the first face number of the owning node, not the node number: face 8 lies in 6
  // to 8 and gives 6. A number past the end, such as 99, falls to the last node.
  for (int face : {2, 4, 8, 12, 13, 19, 99}) socarj(nodes, face, owners.emplace_back());
  EXPECT_EQ(owners, (Ints{2, 2, 6, 10, 13, 17, 20}));

  int ordinal = 0, child = 0;
  // Steps from the second child of node 3 to its third, which is node 8. Stepping on from the last
  // child gives 0 for both results without an error.
  csgxpa(nodes, 3, 2, ordinal, child, error);
  EXPECT_EQ((Ints{ordinal, child}), (Ints{3, 8}));
  EXPECT_EQ(csgxpa(nodes, 3, 3, ordinal, child, error), 0);
  EXPECT_EQ((Ints{ordinal, child}), (Ints{0, 0}));
  csgxi0(nodes, nodes, 3, child, error);
  EXPECT_EQ(child, 10);

  csgxi0(nodes, nodes, 4, child, error);
  // nodes + 1 is the sphere a, a leaf, so asking for its first child is reported under another
  // code than asking the root for a fourth.
  csgxi0(nodes + 1, nodes + 1, 1, child, error);
  soadfi(11, nodes, child, error);
  EXPECT_EQ(takeReports(), (Reports{{4186, "CSGXI0  "}, {1302, "CSGXI0  "}, {1, "SOADFI   "}}));
}

TEST_F(TreeQueries, ElementsBehindAFace) {
  using namespace Collect;
  EXPECT_EQ(elementsBehind(2, 14, Top, 0), Ints{top});
  EXPECT_EQ(elementsBehind(2, 14, Descent, 0), Ints{});
  EXPECT_EQ(tree.handle, 0);
  // Face 14 lies in d, which owns 13 to 15, so the path runs from top through middle to d.
  EXPECT_EQ(elementsBehind(2, 14, Top | Descent | Owner, 13), (Ints{top, middle, d}));
  EXPECT_EQ(elementsBehind(0, 14, OtherPrimitives, 0), (Ints{b, c, e}));
  EXPECT_EQ(elementsBehind(0, 9, OtherInnerNodes, 0), Ints{other});
  // With relation 3 the query works for f, directly under the root. The same relation is refused
  // below for face 14, whose owner lies deeper.
  EXPECT_EQ(elementsBehind(3, 21, Owner, 20), Ints{f});
  EXPECT_EQ(takeReports(), Reports{});

  elementsBehind(0, 1, Top, 0);
  elementsBehind(3, 14, Owner, 0);
  elementsBehind(4, 14, Owner, 0);
  EXPECT_EQ(
      takeReports(),
      (Reports{{2186, "CSGXF0  "}, {8186, " SOCCS2;"}, {5471, "CSGXF0  "}, {8471, " SOCCS2;"}, {1027, " SOCCS2;"}}));
}

TEST_F(TreeQueries, ATreeThatCouldNotBeNumberedAnswersNoLaterQuestion) {
  root = solidOf(Ints(9, solidOf(Ints(300, primitiveWith(PrimitiveType::Cuboid)))));
  // The same tree object serves both attempts. The second must fail with the same three reports,
  // which shows that the unnumbered tree of the first is not taken for a usable one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(elementsBehind(1, 3, Collect::Owner, 0), Ints{});
    EXPECT_EQ(takeReports(), (Reports{{1, "SOJARB   "}, {2530, "SOGPTH ;"}, {2530, " SOCCS2;"}}));
  }
}

TEST_F(NodeTrees, ContextualOperationsAmongTheParents) {
  const samples::Bracket part = samples::bracket();
  const Element inactive = primitiveWith(PrimitiveType::Until);
  standin::addParent(part.solid, inactive, LinkKind::Inactive);
  ScopedDescriptor operations, ranks;
  // Both modes add to the same two lists. Mode 1 finds the bracket's third primitive; mode 2 finds
  // it again along with the inactive one. The ranks are places among the solid's parents, 3 and 4.
  for (int mode : {1, 2}) ASSERT_EQ(soulot(mode, part.solid, data, operations, data, ranks, error), 0);
  EXPECT_EQ(valuesOf(operations.table<int>()), (Ints{part.primitives[2], part.primitives[2], inactive}));
  EXPECT_EQ(valuesOf(ranks.table<int>()), (Ints{3, 3, 4}));
}

}  // namespace
}  // namespace yelt
