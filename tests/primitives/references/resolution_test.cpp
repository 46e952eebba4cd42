// From an operation to the faces and edges that it refers to, and to their copies.
#include "primitives/references/resolution.h"

#include "history/forms/face_labels.h"
#include "primitives/features/fillet.h"
#include "primitives/features/walls.h"
#include "primitives/references/edge_chains.h"
#include "primitives/references/support_faces.h"
#include "tests/primitives/references/reference_fixture.h"

namespace yelt {
namespace {

// Adopts a stack handle and copies the entries out before the local owner goes away. Take a given
// stack once only; the tests also call this without using the result, just to let go of a stack
// before they check that nothing is live.
template <class T = Element>
std::vector<T> takeStack(int stack) {
  ElementStack<T> owned;
  owned.out() = stack;
  return {owned.entries().begin(), owned.entries().end()};
}

// A support face may carry a minus sign for its sense, so compare signed numbers or take the
// absolute value.
template <class Reference>
Ints supportsOf(Reference& reference) {
  RukRawCollint faces;
  EXPECT_EQ(reference.GetAppFace(&faces), 0);
  return intsOf(faces);
}

using FaceReferenceTest = ReferenceTest;

// The members build on each other in order: bracket comes first because use() prepares the base
// class, and corner needs highX. The corner is the vertical edge where the faces at x = 40 and y =
// 30 meet, in the form that the fillet starts from.
struct BracketReferenceTest : ReferenceTest {
  const samples::Bracket bracket = use(samples::bracket());
  const Element fillet = bracket.primitives[2];
  const Element highX = bracket.inputFaces[1];
  const Element highY = bracket.inputFaces[3];
  const Element corner = curveBetween(highX, {40, 30, 0}, {40, 30, 20});

  // Seen from outside, the boundary of the face at x = 40 goes up at that corner, and that of the other one down.
  int senseOfCorner() const {
    // endsOf would not do here, as it sorts the ends and loses the direction. A curve from z = 0
    // to z = 20 gives 1, and the same curve drawn downwards gives -1.
    double start[3], end[3];
    int failure = 0;
    platform::tmnext(corner, start, end, failure);
    return end[2] > start[2] ? 1 : -1;
  }

  Ints facesOf(Element path, Element context, Element edge) const {
    // Both entries start at 0 and the status is dropped, so a look-up that finds nothing shows as
    // {0, 0}.
    Ints faces(2);
    FacesFromCurveBody(path, context, bracket.inputForm, edge, faces[0], faces[1]);
    return faces;
  }
};

TEST_F(BracketReferenceTest, TheFilletMigratesWithItsEdge) {
  const auto opened = open<RukModelFillet>(fillet);
  RukSolFilletContrainte* any = nullptr;
  ASSERT_EQ(opened->GetCst(1, any), 0);
  auto& constraint = dynamic_cast<RukSolFilletCstRedge&>(*any);
  int radiusType = 0, radiusCount = 0;
  CstRayon* radii = nullptr;
  RukSolPath* path = nullptr;
  ASSERT_EQ(constraint.GetCstRadius(radiusType, radiusCount, radii), 0);
  ASSERT_EQ(constraint.GetPath(1, path), 0);
  EXPECT_EQ(radiusCount, 1);
  EXPECT_EQ(radii[0].radius, 4);

  // The copies are asked for first, and the plain resolution afterwards must still give the
  // original edge. A copy may therefore not take the place of the remembered answer.
  const Resolved copies = resolve(*path, true);
  ASSERT_EQ(copies.status, 0);
  ASSERT_EQ(copies.elements.size(), 1u);
  EXPECT_EQ(copies.cards, Ints{1});
  EXPECT_NE(copies.elements[0], corner);
  EXPECT_TRUE(isNear(endsOf(copies.elements[0]).first, {40, 30, 0}));
  EXPECT_TRUE(isNear(endsOf(copies.elements[0]).second, {40, 30, 20}));
  EXPECT_EQ(resolve(*path), (Resolved{0, 1, {corner}, {1}}));
  // The first face carries the sense and the second is unsigned: highX, highY if the corner runs
  // upwards, and -highX, highY if it runs downwards.
  EXPECT_EQ(supportsOf(dynamic_cast<RukSolRedge&>(*path)), (Ints{senseOfCorner() * highX, highY}));
  expectAtRest();
}

TEST_F(BracketReferenceTest, TwoFacesGiveTheEdgesThatTheyShare) {
  const Element first = plainFace(2), second = face(4);
  RukSolFsurFsur shared{model, fillet, first, second};
  EXPECT_EQ(resolve(shared), (Resolved{0, 1, {corner}, {1}}));
  // Here the supports are the two paths that the reference was made with, not the faces that they
  // lead to.
  EXPECT_EQ(supportsOf(shared), (Ints{first, second}));
  EXPECT_EQ(endsOf(resolve(shared, true).elements.at(0)), endsOf(corner));

  // The halves of the hole meet along two lines that do not touch.
  RukSolFsurFsur seams{model, fillet, builder->faceReference({2, 2, 1}), builder->faceReference({2, 2, 2})};
  EXPECT_EQ(resolve(seams).cards, (Ints{1, 1}));

  // A failure is not remembered as an answer.
  RukSolFsurFsur opposite{model, fillet, face(1), face(2)};
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The second round expects the full list of codes again, which shows that the search was
    // really repeated.
    EXPECT_EQ(resolve(opposite), Resolved{.status = 9104});
    EXPECT_EQ(takeCodes(), (Ints{90020000, 90069002, 91049006, 91049104, 92029104}));
  }
  expectAtRest();
}

TEST_F(BracketReferenceTest, SupportFacesFollowThePathAndTheRuleOfOrientation) {
  const int sense = senseOfCorner();
  // The path names face 4 before face 2, so highY comes first. The corner runs the other way round
  // on that face, hence the opposite sign. Without a path, highX leads.
  EXPECT_EQ(facesOf(edge(4, 2), fillet, corner), (Ints{-sense * highY, highX}));
  EXPECT_EQ(facesOf(0, fillet, corner), (Ints{sense * highX, highY}));

  // By the older rule each face has the sense of its surface, and the wall of a hole has its normal in the material.
  const Element top = bracket.inputFaces[5], wall = bracket.inputFaces[6];
  const Element rim = curveBetween(wall, {10, 15, 20}, {20, 15, 20});
  const Element wallFirst = builder->edgeReference({2, 2, 1}, {1, kPlane, 6});
  // A context of subtype 30 brings in the older rule by itself. For the fillet the environment
  // variable does so, and it stays set for the rest of this test, so the calls below depend on it.
  EXPECT_EQ(facesOf(wallFirst, standin::create(ElementType::Primitive, 30), rim), (Ints{-wall, top}));
  standin::services().environment["OLD_IREDGE_ORIENT"] = "1";
  EXPECT_EQ(facesOf(wallFirst, fillet, rim), (Ints{-wall, top}));
  EXPECT_EQ(facesOf(0, fillet, rim), (Ints{top, -wall}));

  // Paths that name a face of the fillet, which neither face is. One known face settles the order.
  EXPECT_EQ(facesOf(builder->edgeReference({3, 14, 1}, {1, kPlane, 6}), fillet, rim), (Ints{-wall, top}));
  EXPECT_EQ(facesOf(builder->edgeReference({1, kPlane, 6}, {3, 14, 1}), fillet, rim), (Ints{top, -wall}));
  // With none, the record that face (3, 1) was merged into (2, 3) does, and that (3, 2) was merged into (1, 6).
  BlockBytes{}.words(14, {2}).words(24, {2, 3, 3, 1, 1, 6, 3, 2}).store(solid, Block::FaceCounts);
  // Neither name is a face at this edge, so the merge records decide. Name (3, 1) leads to (2, 3),
  // the wall, and (3, 2) leads to (1, 6), the top. Swapping the names in the path swaps the faces.
  EXPECT_EQ(facesOf(builder->edgeReference({3, 14, 1}, {3, 14, 2}), fillet, rim), (Ints{-wall, top}));
  EXPECT_EQ(facesOf(builder->edgeReference({3, 14, 2}, {3, 14, 1}), fillet, rim), (Ints{top, -wall}));
  EXPECT_EQ(takeCodes(), Ints{});

  facesOf(builder->edgeReference({3, 14, 5}, {3, 14, 6}), fillet, rim);
  EXPECT_EQ(facesOf(face(1), fillet, rim), (Ints{0, 0}));
  // The edge comes from the final form, while facesOf searches the form before the fillet, so no
  // support is found.
  EXPECT_EQ(facesOf(0, fillet, curveBetween(bracket.faces[0], {0, 0, 0}, {0, 0, 20})), (Ints{0, 0}));
  EXPECT_EQ(takeCodes(), (Ints{-solid, 90090027, 90070462}));
}

TEST_F(BracketReferenceTest, OnlyAFilletRecoversAnEdgeThatTheHistoryHasLost) {
  FaceLabelTable::of(bracket.inputPiece).nth(2).attribute |= FaceLabel::kUnlistedBit;
  RukSolRedge recovered{model, fillet, bracket.edgeReference};
  EXPECT_EQ(resolve(recovered), (Resolved{0, 1, {corner}, {1}}));

  // The label no longer carries the key that the edge's path asks for, so even the fillet's
  // recovery has nothing to go by. A new reference is needed, because the first one may answer
  // from what it has already resolved.
  FaceLabelTable::of(bracket.inputPiece).nth(2).key = 12;
  RukSolRedge lost{model, fillet, bracket.edgeReference};
  EXPECT_EQ(resolve(lost).status, 161);
  EXPECT_EQ(takeCodes(), (Ints{9008, 90020161, 3330161, 91040161, 92020161}));
  // The same lost reference is asked again under another type of operation, and the status changes
  // from 161 to 100: the operation's type is read at each attempt.
  standin::entity(fillet).subtype = PrimitiveType::Thickness;
  EXPECT_EQ(resolve(lost).status, 100);
  takeReports();
  expectAtRest();
}

// The chains are found in the current model, which the host may not have.
TEST_F(BracketReferenceTest, AnEdgePathNeedsACurrentModel) {
  // The lists and the count start with wrong contents, so a look-up that appended to them instead
  // of replacing them would show.
  RukRawCollint edges{7}, cards{7}, faces{7};
  int count = 5;
  ASSERT_EQ(GetRedgeBrepOnLocal(solid, fillet, bracket.edgeReference, &edges, &cards, &faces, count, 0, 0), 0);
  EXPECT_EQ(std::tuple(count, intsOf(edges), intsOf(cards)), std::tuple(1, Ints{corner}, Ints{1}));
  ASSERT_TRUE(standin::failCallOf("KordynModel::GetCurrent"));
  EXPECT_EQ(GetRedgeBrepOnLocal(solid, fillet, bracket.edgeReference, &edges, &cards, &faces, count, 0, 0), 27);
  EXPECT_EQ(takeReports(), (Reports{{90050027, "GetRedgeBrepOnLocal"}}));
  // The outputs still held the answer of the first call; a failure must empty them, so that no
  // caller goes on with old edges.
  EXPECT_EQ(std::tuple(count, edges.Size(), cards.Size(), faces.Size()), std::tuple(0, 0, 0, 0));
  expectAtRest();
}

TEST_F(BracketReferenceTest, TheContextChoosesTheForm) {
  RukSolRedge front{model, fillet, edge(1, 3)};
  const Element before = curveBetween(bracket.inputFaces[0], {0, 0, 0}, {0, 0, 20});
  EXPECT_EQ(resolve(front).elements, Ints{before});
  // A context of 0 moves the search from the form before the fillet to the final one. The new
  // answer also shows that the change discards what the reference had resolved before.
  EXPECT_EQ(front.ModifyFcCtxt(0), 0);
  EXPECT_EQ(resolve(front).elements, Ints{curveBetween(bracket.faces[0], {0, 0, 0}, {0, 0, 20})});
  EXPECT_EQ(supportsOf(front), (Ints{0, 0}));
  EXPECT_EQ(takeCodes(), Ints{90010027});

  const auto branchOf = [&](int mode, Element context, Element path) {
    // The result is packed as status, branch number, form. Without a context the branch is 0 and
    // the form is the solid itself; -1 is the form before the fillet, and 3 is the shape of the
    // fillet.
    Ints found(3);
    found[0] = GetIbranSolFromPrim(mode, solid, context, path, found[1], found[2]);
    return found;
  };
  const Element filletFace = builder->faceReference({3, 14, 1});
  EXPECT_EQ(branchOf(2, 0, face(1)), (Ints{0, 0, solid}));
  EXPECT_EQ(branchOf(2, fillet, face(1)), (Ints{0, -1, bracket.inputForm}));
  EXPECT_EQ(branchOf(2, -1, filletFace), (Ints{0, 3, bracket.shapeForm}));
  EXPECT_EQ(branchOf(3, 0, face(1))[0], 256);
  EXPECT_EQ(takeCodes(), Ints{90010256});

  // A branch that the caller has opened is closed by the look-up that it is handed to.
  const Ints opened = branchOf(1, fillet, face(2));
  EXPECT_FALSE(isUpToDate());
  RukRawCollint faces, cards;
  int count = 0;
  EXPECT_EQ(GetRsurBrepOnLocal(solid, fillet, face(2), &faces, &cards, count, opened[1], opened[2]), 0);
  EXPECT_EQ(intsOf(faces), Ints{highX});
  expectAtRest();

  // So it is when the look-up refuses its other arguments.
  const auto refuse = [&](auto lookUp) {
    // Each refusal opens a branch of its own, because the look-up closes the one it gets even when
    // it returns 256. The parameter pack hands the branch number and form on as the last two
    // arguments.
    const Ints branch = branchOf(1, fillet, face(2));
    EXPECT_EQ(lookUp(face(2), branch[1], branch[2]), 256);
    expectAtRest();
  };
  int stack = 0;
  refuse([&](int path, auto... branch) {
    return GetRsurBrepOnLocal(solid, fillet, path, &faces, nullptr, count, branch...);
  });
  refuse([&](int path, auto... branch) {
    return GetRedgeBrepOnLocal(solid, fillet, path, &faces, &cards, nullptr, count, branch...);
  });
  refuse([&](int path, auto... branch) { return DecodeRsurOnLocal(3, solid, fillet, path, stack, count, branch...); });
  EXPECT_EQ(takeCodes(), (Ints{90010256, 1110256, 90010256}));
}

TEST_F(FaceReferenceTest, ALimitingPrimitiveIsLookedUpInTheResultOfItsOperation) {
  const samples::Bracket plain = use(samples::bracket({.placement = {}, .smart = false}));
  const Element path = builder->faceReference({2, 2, 1});
  // The second primitive is an operand of the first line of the history.
  for (const auto& [subtype, expected] : {std::pair{2, 2}, {99, -1}, {102, -1}, {104, -1}, {106, -1}, {36, -1}}) {
    // The subtype is overwritten in place on each pass; nothing else in the solid changes. Subtype
    // 2 is found in its own branch, 2, while the others give -1, the number under which the form
    // after the first line of the history is found.
    standin::entity(plain.primitives[1]).subtype = subtype;
    int ibran = 0, form = 0;
    EXPECT_EQ(GetIbranSolFromPrim(1, solid, -1, path, ibran, form), 0);
    EXPECT_EQ(ibran, expected) << subtype;
  }
}

TEST_F(BracketReferenceTest, EdgesAndFacesAreAlsoGivenOnStacks) {
  int stack = 0, faceStack = 0, count = 0;
  double tolerance = 0;
  EXPECT_EQ(DecodePathOnLocal(1, 0, fillet, bracket.edgeReference, stack, count), 0);
  EXPECT_EQ(takeStack(stack), Ints{corner});
  EXPECT_EQ(DecodePathOnLocal(1, 0, fillet, face(2), stack, count), 0);
  EXPECT_EQ(takeStack(stack), Ints{highX});
  // Mode 1 gives the faces themselves and mode 2 copies. The copy has the full 30 by 20 of the
  // face at x = 40, hence the area of 600.
  EXPECT_EQ(DecodePathOnLocal(2, solid, fillet, face(2), stack, count), 0);
  const Element copy = takeStack(stack).at(0);
  EXPECT_NE(copy, highX);
  EXPECT_NEAR(areaOf(copy), 600, 1e-9);

  KordynModel* current = model;
  const Element seams = builder->edgeReference({2, 2, 1}, {2, 2, 2});
  EXPECT_EQ(GetRedgeAndNbConnex(1, current, solid, fillet, seams, stack, faceStack, tolerance, count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(tolerance, 0.1);
  EXPECT_EQ(takeStack(stack).size(), 2u);
  for (const SupportFaces& faces : takeStack<SupportFaces>(faceStack))
    EXPECT_EQ((Ints{std::abs(faces.first), faces.second}), (Ints{bracket.inputFaces[6], bracket.inputFaces[7]}));

  // With one name for both halves of the wall, the rim is one chain of two edges.
  const FaceLabelTable labels = FaceLabelTable::of(bracket.inputPiece);
  // Writing through the table changes the solid's own label, although the table is const. Both
  // halves now answer to the one name that the path gives.
  labels.nth(8).key = labels.nth(7).key;
  const Element rim = builder->edgeReference({1, kPlane, 6}, {2, 2, 1});
  EXPECT_EQ(GetRedgeAndNbConnex(1, current, solid, fillet, rim, stack, faceStack, tolerance, count), 0);
  EXPECT_EQ(count, 1);
  // The two seams were two chains with two entries. Here there is one chain and the second entry
  // is 0, so a caller may not take every entry for an edge.
  EXPECT_EQ(takeStack(stack).at(1), 0);
  takeStack<SupportFaces>(faceStack);
  expectAtRest();
}

TEST_F(BracketReferenceTest, NoFailingAllocationLeavesTheSolidOpenOrGivesAWrongAnswer) {
  RukSolRsur first{model, fillet, face(2)};
  resolve(first);  // the solid gets its header
  // The paths are made beforehand, so that the failing allocations fall in the references and
  // their look-ups, not in this preparation.
  const Element faces[] = {face(2), face(4)};
  const auto attempt = [&](RukSolPath&& reference, Element expected) {
    const Resolved found = resolve(reference);
    // A failed look-up must leave no elements, and a successful one must give exactly the right
    // one. Nothing in between, such as a shortened list with status 0, is accepted. The copies may
    // fail only if an allocation did.
    EXPECT_TRUE(found.status != 0 ? found.elements.empty() : found.elements == Ints{expected}) << found;
    EXPECT_TRUE(resolve(reference, true).status == 0 || standin::allocationFailed());
    expectAtRest();
  };
  // The reference is built inside the body, so each run starts without a remembered answer and its
  // constructor meets the failures too.
  failEachAllocation([&] { attempt(RukSolRsur{model, fillet, faces[0]}, highX); });
  failEachAllocation([&] { attempt(RukSolRedge{model, fillet, bracket.edgeReference}, corner); });
  failEachAllocation([&] { attempt(RukSolFsurFsur{model, fillet, faces[0], faces[1]}, corner); });
  for (Element path : {faces[0], bracket.edgeReference})
    failEachAllocation([&] {
      int stack = 0, count = 0;
      const int status = DecodePathOnLocal(2, solid, fillet, path, stack, count);
      EXPECT_EQ(takeStack(stack).size(), status == 0 ? 1u : 0u);
    });
}

TEST_F(FaceReferenceTest, AShellNamesItsOpenFaceUntilThatLosesItsLabel) {
  const samples::Sample cuboid = use(samples::cuboid({10, 20, 30}));
  const Element path = face(6), shell = shellAt(path);
  RukSolRsur* removed = nullptr;
  auto opened = open<RukModelShell>(shell);
  ASSERT_EQ(opened->GetRemovedFaces(1, removed), 0);
  EXPECT_EQ(resolve(*removed), (Resolved{0, 1, {cuboid.faces[5]}, {1}}));
  const Resolved skin = resolve(*removed, true);
  // A migrated face comes wrapped in a skin, so the copy is the skin's only parent. Its area is 10
  // x 20 = 200, the top of the cuboid.
  ASSERT_EQ((Ints{skin.status, skin.count, parentCountOf(skin.elements.at(0))}), (Ints{0, 1, 1}));
  EXPECT_NE(parentOf(skin.elements[0], 1), cuboid.faces[5]);
  EXPECT_NEAR(areaOf(parentOf(skin.elements[0], 1)), 200, 1e-9);
  expectAtRest();

  // Cutting the table to five labels takes away label 6, which the shell names. The shell is
  // opened again because the old reference has already resolved; removed must then be fetched anew
  // from the new object.
  FaceLabelTable::of(cuboid.pieces[0]).head().labelCount = 5;
  opened = open<RukModelShell>(shell);
  ASSERT_EQ(opened->GetRemovedFaces(1, removed), 0);
  // An unresolved reference is no error: the status is 0 and the count is -333, so callers have to
  // look at both. Unlike a failure it is remembered, since two requests raise one report.
  EXPECT_EQ(resolve(*removed, true), Resolved{.count = -333});
  EXPECT_EQ(resolve(*removed), Resolved{.count = -333});
  EXPECT_EQ(takeReports(), (Reports{{path, "Irresolu GetRsurBrepOnLocal ;"}}));
  removed->Dump();
  EXPECT_TRUE(takeDump().ends_with("Path irresolu \n"));
  expectAtRest();
}

TEST_F(FaceReferenceTest, TheFacesOfOneLabelMigrateAsOneSkin) {
  const samples::Sample torus = use(samples::torus());
  const Element path = builder->faceReference({1, 4, 1}), shell = shellAt(path);
  RukSolRsur reference{model, shell, path};
  // One name covers all four faces of the torus, which makes one component with a card of 4, so
  // the count is 1 and not 4.
  EXPECT_EQ(resolve(reference), (Resolved{0, 1, torus.faces, {4}}));

  int stack = 0, count = 0;
  EXPECT_EQ(DecodeRsurOnLocal(1, solid, shell, path, stack, count, 0, 0), 0);
  EXPECT_EQ(takeStack(stack), torus.faces);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(DecodeRsurOnLocal(2, solid, shell, path, stack, count, 0, 0), 0);
  // Decoding in mode 2 and migrating through a reference must agree. The area is the torus formula
  // 4 x pi squared x 20 x 5, about 3948, summed over the copies in the skin.
  for (const Ints& skins : {takeStack(stack), resolve(reference, true).elements}) {
    ASSERT_EQ(skins.size(), 1u);
    double area = 0;
    for (Element copy : parentsOf(skins[0])) area += areaOf(copy);
    EXPECT_NEAR(area, 4 * kPi * kPi * 20 * 5, 1e-4);
  }
}

TEST_F(FaceReferenceTest, ASolidThatIsNotSmartAnswersOnlyWithoutAContext) {
  const samples::Bracket plain = use(samples::bracket({.placement = {}, .smart = false}));
  RukSolRsur whole{model, 0, builder->faceReference({2, 2, 2})}, local{model, plain.primitives[2], face(1)};
  RukSolRedge edge{model, plain.primitives[2], plain.edgeReference};
  EXPECT_EQ(resolve(whole).elements, Ints{plain.faces[7]});
  // With a context the answer is unresolved with status 0, since the form before the fillet cannot
  // be had from this solid. Without one, the final form is enough.
  EXPECT_EQ(resolve(local), Resolved{.count = -333});
  EXPECT_EQ(resolve(edge, true), Resolved{.count = -333});
  EXPECT_EQ(takeCodes(), (Ints{1110000, 2220000}));
}

TEST_F(FaceReferenceTest, ChainsGrowAtBothEndsButAreNeverMerged) {
  const Element bottom = use(samples::cuboid({1, 2, 3})).faces[4];
  const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{1, 2, 0}, d{0, 2, 0};
  // curveBetween wants the lower end first, so the edge between c and d is asked for as d, c.
  const Element ab = curveBetween(bottom, a, b), bc = curveBetween(bottom, b, c), cd = curveBetween(bottom, d, c);
  const Element da = curveBetween(bottom, a, d);
  const auto chained = [&](RukRawCollint edges) {
    // The 9 must vanish from the cards, even when the call fails. The edges come in by value
    // because the call reorders the list in place.
    RukRawCollint cards{9};
    const int status = GetConnexEdges(model, &edges, &cards);
    return Resolved{status, 0, intsOf(edges), intsOf(cards)};
  };
  EXPECT_EQ(chained({bc, ab, cd}), (Resolved{0, 0, {bc, ab, cd}, {3}}));
  // Which end of a chain is its first depends on the direction of its first edge.
  double start[3], end[3];
  platform::tmnext(ab, start, end, error);
  const bool fromA = isNear(Vec3::from(start), a);
  // The edges ab and cd do not touch, so they start two chains, and the third edge touches both.
  // It joins the chain of ab, after it or before it according to the direction of ab. The chain
  // and cd now meet, yet the cards stay {2, 1}, not {3}.
  EXPECT_EQ(chained({ab, cd, fromA ? bc : da}), (Resolved{0, 0, {ab, fromA ? bc : da, cd}, {2, 1}}));
  EXPECT_EQ(chained({ab, cd, fromA ? da : bc}), (Resolved{0, 0, {fromA ? da : bc, ab, cd}, {2, 1}}));

  EXPECT_EQ(chained(RukRawCollint{}), Resolved{.status = 9002});
  // An entry that is no edge stops the call; the list of edges keeps its contents and order, and
  // the cards are left empty.
  EXPECT_EQ(chained({ab, solid}), (Resolved{9004, 0, {ab, solid}, {}}));
  EXPECT_EQ(takeCodes(), (Ints{90020000, 90040027}));
}

}  // namespace
}  // namespace yelt
