/*
 * Tests how a chain of edges or curves grows from a starting one over sample bodies, and how the
 * resulting super edge is read, inverted, converted and refused. Most tests go through run(),
 * which propagates, reads the chain back and checks that its elements join end to end, so that a
 * test need only compare counts, ends and order. The topology of the fixture outlives a single
 * run, and with it the marks that runs leave on edges; tests that need a fresh one drop it.
 * Reported codes are taken after each expected failure and listed from the innermost step
 * outwards.
 */
#include "breps/propagation/edge_propagation.h"
#include "samples/builder.h"
#include "standin/topology/own_propagation.h"
#include "tests/breps/brep_fixture.h"

namespace yelt {
namespace {

// An end is 0 where the chain stops freely and 1 where it is refused a way on. {3, 0, 1, 1} is
// thus an open chain of three edges refused at both ends, and a closed chain has 0 for both.
struct Outcome {
  int count, closed, start, end;
  bool operator==(const Outcome&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << o.count << " edges, closed " << o.closed << ", ends " << o.start << " " << o.end;
  }
};

class EdgePropagation : public BrepTest {
 protected:
  // Leaves its result in chain, so elements() and ends() describe the latest run and must be
  // called after it.
  Outcome run(const samples::Sample& sample, Element link, ModePropagation mode = PropagSharp,
              RukRawCollint* others = nullptr) {
    EXPECT_EQ(RukEdgePropagate::Run(sample.pieces[0], link, mode, topology, &chain, others), 0);
    ModePropagation storedMode{};
    SA_TypeClose closure{};
    SA_TypeFin start{}, end{};
    EXPECT_EQ(chain.GetDivers(storedMode, closure, start, end), 0);
    EXPECT_EQ(storedMode, mode);
    expectContinuous(closure);
    return {static_cast<int>(elements().size()), closure, start, end};
  }

  Ints elements() const {
    // The 99 must disappear, even when the chain is empty and the call fails: a list that was
    // merely appended to would still show it.
    RukRawCollint list{99};
    chain.GetMonopars(&list);
    return listed(list);
  }

  /// Each element, taken in its orientation, starts where the one before it ends.
  void expectContinuous(bool closed) const {
    // Orientations are read by ranks from 1, hence the increment before the access.
    RukRawCollint orientations;
    chain.GetOrientations(&orientations);
    const Vec3 first = ends().first;
    Vec3 reached = first;
    int rank = 0;
    for (Element element : elements()) {
      const bool along = orientations[++rank] > 0;
      // The flag serves as the fraction along the curve. An element taken along its curve starts
      // at 0 and ends at 1, and a reversed one starts at 1 and ends at 0.
      EXPECT_TRUE(isNear(pointOn(element, !along), reached, 1e-7));
      reached = pointOn(element, along);
    }
    // A closed chain must come back to its own start, while an open one must arrive at the end
    // that the super edge reports.
    EXPECT_TRUE(isNear(reached, closed ? first : ends().second, 1e-7));
  }

  std::pair<Vec3, Vec3> ends() const {
    RukMathPoint start, end;
    EXPECT_EQ(chain.GetDebut(start), 0);
    EXPECT_EQ(chain.GetFin(end), 0);
    return {vectorOf(start), vectorOf(end)};
  }

  // The order of these members matters: the top face is taken from the bracket, and the links are
  // then looked up on that face. The crease runs along x = 40, round the filleted corner and along
  // y = 30, all at z = 20.
  const samples::Bracket bracket = samples::bracket();
  const Element top = bracket.faces[BracketFace::Top];
  const Element firstLine = linkAt(top, {40, 13, 20}), arc = linkAt(top, {39, 29, 20}),
                secondLine = linkAt(top, {18, 30, 20});
  RukSuperArete chain;
};

TEST_F(EdgePropagation, AnEdgeOfACuboidStaysAlone) {
  const samples::Sample cuboid = samples::cuboid();
  // Going through the links of every face tries each edge from both of its sides. Other sharp
  // edges meet it at both corners, so neither end may go on.
  for (Element face : cuboid.faces)
    for (Element link : parentsOf(face)) EXPECT_EQ(run(cuboid, link), (Outcome{1, 0, 1, 1}));
}

TEST_F(EdgePropagation, ARimIsClosedAndASmoothEdgeIsRefused) {
  const samples::Sample cylinder = samples::cylinder();
  // The rim consists of two half circles, and is found whole from the top face as well as from the
  // wall.
  for (int face : {CylinderFace::Top, CylinderFace::Half})
    EXPECT_EQ(run(cylinder, linkAt(cylinder.faces[face], {0, 10, 20})), (Outcome{2, 1, 0, 0}));

  // Starts with an entry, so that the size of 0 below shows that a refused run clears the caller's
  // list.
  RukRawCollint links{1};
  // The upright seam where the two halves of the wall meet smoothly, which is no crease to start
  // from.
  const Element smooth = linkAt(cylinder.faces[CylinderFace::Half], {10, 0, 10});
  EXPECT_EQ(RukEdgePropagate::Run(cylinder.pieces[0], smooth, PropagSharp, topology, &links, nullptr), 483);
  EXPECT_EQ(takeReports(), (Reports{{9004, "CalculSuperArete::Compute"},
                                    {9010, "RukEdgePropagate::Run_DerSAEdges"},
                                    {9101, "RukEdgePropagate::Run_Edges"}}));
  EXPECT_EQ(links.Size(), 0);
}

TEST_F(EdgePropagation, TheCreaseGoesRoundAFilletFromAnyOfItsEdges) {
  // The direction comes from the loop of the face and not from the starting edge, so all three
  // starts give the same list in the same order.
  for (Element start : {firstLine, arc, secondLine}) {
    EXPECT_EQ(run(bracket, start), (Outcome{3, 0, 1, 1}));
    EXPECT_EQ(elements(), (Ints{firstLine, arc, secondLine}));
  }
  int count = 0;
  MonoparType kind{};
  RukRawCollint links{99};
  EXPECT_EQ(chain.GetNbMonopars(count), 0);
  EXPECT_EQ(chain.GetMonopars(kind, &links), 0);
  EXPECT_EQ(std::tuple(count, kind, listed(links)), std::tuple(3, MonoparOnSurface, Ints{firstLine, arc, secondLine}));
  EXPECT_TRUE(isNear(ends().first, {40, 0, 20}));
  EXPECT_TRUE(isNear(ends().second, {0, 30, 20}));

  // On the other side of the crease the loops run the other way.
  EXPECT_EQ(run(bracket, linkAt(bracket.faces[BracketFace::Fillet], {39, 29, 20})), (Outcome{3, 0, 1, 1}));
  EXPECT_TRUE(isNear(ends().first, {0, 30, 20}));
  EXPECT_EQ(takeReports(), Reports{});
}

// The ridge of a roof sinks to nothing: its slopes z = -|y| x / 10 are tangent where x = 0.
TEST_F(EdgePropagation, AChainEndsFreelyWhereItsFacesBecomeTangent) {
  samples::BrepBuilder brep;
  std::vector<samples::Use> slopes;
  for (double side : {1, -1}) {
    // The four vectors are the constant, u, v and uv terms: x = 10u, y = side * v and z = -uv. At
    // u = v = 1 this gives z = -1, which is -|y| x / 10 for x = 10 and |y| = 1. The ridge is the
    // line v = 0.
    const standin::PatchShape patch{2, 2, {{0, 0, 0}, {10, 0, 0}, {0, side, 0}, {0, 0, -1}}};
    slopes.push_back(brep.curved({1, 1, {patch}, standin::SurfaceKind::General, {}}, static_cast<int>(side)));
  }
  samples::SolidBuilder solid;
  samples::Sample roof;
  roof.pieces = {solid.piece({{1, 1, slopes}})};

  const Outcome outcome = run(roof, linkAt(slopes[0].element, {5, 0, 0}));
  EXPECT_TRUE(isNear(ends().first, {0, 0, 0}));
  // The free end, 0, is at the origin, where the slopes flatten out; the other end, at x = 10, is
  // refused.
  EXPECT_EQ(outcome, (Outcome{1, 0, 0, 1}));
}

// The border of the skin runs from (10, 0, 0) round the side wall (three edges), over the top of the round one and down
// its free upright to (-10, 0, 0): five edges, from the side wall's foot or the top arc alike. The sharp foot of the
// round wall meets the border at either end, and stops it; the edge of the floor lies between those two vertices.
TEST_F(EdgePropagation, TheBorderOfAnOpenBodyIsACrease) {
  const samples::Skin skin = samples::openSkin();
  // run() reads nothing of a sample but its first piece, so a bare skin only has to be wrapped.
  samples::Sample body;
  body.pieces = {skin.skin};
  // Accepts either direction, because the starts lie on different faces whose loops may run
  // opposite ways.
  const auto endsAre = [&](const Vec3& one, const Vec3& other) {
    const auto [first, last] = ends();
    return (isNear(first, one) && isNear(last, other)) || (isNear(first, other) && isNear(last, one));
  };

  EXPECT_EQ(run(body, linkAt(skin.faces[2], {10, -10, 0})), (Outcome{5, 0, 1, 1}));
  EXPECT_TRUE(endsAre({10, 0, 0}, {-10, 0, 0}));
  EXPECT_EQ(run(body, linkAt(skin.faces[0], {0, 10, 30})), (Outcome{5, 0, 1, 1}));
  EXPECT_TRUE(endsAre({10, 0, 0}, {-10, 0, 0}));
  EXPECT_EQ(run(body, linkAt(skin.faces[1], {0, 0, 0})), (Outcome{1, 0, 1, 1}));
  EXPECT_TRUE(endsAre({10, 0, 0}, {-10, 0, 0}));
  EXPECT_EQ(takeReports(), Reports{});
}

// What is judged is entering the rounded corner, not leaving it: a start on either line stays
// alone, while a start on the arc takes in both lines. The rim of the hole still closes with its
// two halves, from the top face and from the wall of the hole.
TEST_F(EdgePropagation, ACautiousRunDoesNotEnterAConvexCorner) {
  EXPECT_EQ(run(bracket, firstLine, PropagCautious), (Outcome{1, 0, 1, 1}));
  EXPECT_EQ(run(bracket, secondLine, PropagCautious), (Outcome{1, 0, 1, 1}));
  EXPECT_EQ(run(bracket, arc, PropagCautious), (Outcome{3, 0, 1, 1}));
  EXPECT_EQ(run(bracket, linkAt(top, {15, 20, 20}), PropagCautious), (Outcome{2, 1, 0, 0}));
  EXPECT_EQ(run(bracket, linkAt(bracket.faces[BracketFace::HighX], {40, 13, 20}), PropagCautious).count, 1);
  EXPECT_EQ(run(bracket, linkAt(bracket.faces[BracketFace::HoleHalf], {15, 20, 20}), PropagCautious).count, 2);
}

/// A roof whose ridge, along x, has a vertex at the origin. Each slope is a fan of so many faces about that vertex.
samples::Sample fannedRoof(int leftFaces, int rightFaces) {
  samples::BrepBuilder brep;
  samples::Sample roof;
  std::vector<samples::Use> faces;
  for (auto [side, count] : {std::pair{1.0, leftFaces}, {-1.0, rightFaces}}) {
    // These points satisfy z = -|y|, so the faces of one slope lie in one plane and only the ridge
    // between the slopes is sharp.
    const std::vector<Vec3> eaves{{10, 0, 0}, {5, 5 * side, -5}, {-5, 5 * side, -5}, {-10, 0, 0}};
    for (int face : oneTo(count)) {
      // Each face takes two neighbouring points of the eaves, and the last takes all that remain.
      // With two faces, the first has points 1 and 2 and the second has points 2, 3 and 4. A
      // single face has all four, and the origin added next still splits its ridge in two.
      std::vector<Vec3> corners{eaves.begin() + face - 1, face == count ? eaves.end() : eaves.begin() + face + 1};
      corners.push_back({0, 0, 0});
      faces.push_back(brep.planar(Vec3{0, side, 1} / std::sqrt(2.0), {samples::polygon(corners)}));
      roof.faces.push_back(faces.back().element);
    }
  }
  roof.pieces = {samples::SolidBuilder{}.piece({{1, 1, faces}})};
  return roof;
}

TEST_F(EdgePropagation, ACautiousRunOnlyJudgesVerticesOfThreeOrFourFaces) {
  const struct {
    // The step is the first code expected from a cautious run, and 0 means that it succeeds. The
    // faces at the vertex are the sum of the two counts: 1 + 2 and 2 + 2 pass, 1 + 1 and 2 + 3 are
    // too few and too many, and 1 + 3 fails although it makes four, because the crease does not
    // divide them evenly.
    int leftFaces, rightFaces, step;
  } cases[] = {{1, 2, 0}, {2, 1, 0}, {2, 2, 0}, {1, 1, 9304}, {1, 3, 9306}, {3, 1, 9306}, {2, 3, 9302}};
  for (const auto& expected : cases) {
    SCOPED_TRACE(&expected - cases);
    dropTopology();
    const samples::Sample roof = fannedRoof(expected.leftFaces, expected.rightFaces);
    const Element ridge = linkAt(roof.faces[0], {5, 0, 0});
    // A sharp run goes through the vertex in every case, which shows that the refusals below come
    // from the cautious mode and not from the sample.
    EXPECT_EQ(run(roof, ridge).count, 2);
    if (expected.step == 0) {
      EXPECT_EQ(run(roof, ridge, PropagCautious).count, 2);
    } else {
      EXPECT_EQ(RukEdgePropagate::Run(roof.pieces[0], ridge, PropagCautious, topology, &chain, nullptr), 161);
      // The ridge's loop runs from the origin, so the backward walk meets that vertex.
      EXPECT_EQ(takeCodes(), (Ints{expected.step, 9202, 9009, 9010}));
    }
  }

  // The turn passes a taken edge, which still counts as a second crease at the vertex.
  const samples::Sample cuboid = samples::cuboid({40, 30, 20});
  // This upright meets the starting edge at (40, 0, 20), the corner where the run has to judge the
  // turn.
  RukRawCollint upright{linkAt(cuboid.faces[1], {40, 0, 10})};
  const Element start = linkAt(cuboid.faces[5], {20, 0, 20});
  EXPECT_EQ(RukEdgePropagate::Run(cuboid.pieces[0], start, PropagCautious, topology, &chain, &upright), 161);
  EXPECT_EQ(takeCodes(), (Ints{9303, 9202, 9006, 9010}));
}

// Once the vertical edges of a cuboid count as filleted, its top edges form a ring.
TEST_F(EdgePropagation, TakenEdgesArePassedOrStoppedAtByMode) {
  const samples::Sample cuboid = samples::cuboid({40, 30, 20});
  const Element start = linkAt(cuboid.faces[5], {20, 0, 20});
  // Three of the four uprights. The one at (40, 30) is left out, so the four top edges are all
  // reached but the chain stays open, with both ends refused at that corner.
  RukRawCollint uprights{linkAt(cuboid.faces[0], {0, 0, 10}), linkAt(cuboid.faces[0], {0, 30, 10}),
                         linkAt(cuboid.faces[1], {40, 0, 10})};
  EXPECT_EQ(run(cuboid, start, PropagPastTaken, &uprights), (Outcome{4, 0, 1, 1}));

  const int last = recordOf(linkAt(cuboid.faces[1], {40, 30, 10}));
  // No role yet: the fourth upright has not been part of a marking run, which is what the next
  // steps change.
  EXPECT_EQ(topology->Geti2arol(last), 0);
  run(cuboid, topology->Getiajel(last), PropagMarking);
  // Marking writes the role on the record of the edge and on that of its twin on the neighbouring
  // face, so it can be read from either side.
  EXPECT_EQ((Ints{topology->Geti2arol(last), topology->Geti2arol(topology->Geti4ajum(last))}), (Ints{6, 6}));

  // No list is passed from here on. The marks that the earlier runs left in this topology suffice
  // to close the ring, and a sharp run passes them as well, whereas a marking run stops at them.
  EXPECT_EQ(run(cuboid, start, PropagPastTaken), (Outcome{4, 1, 0, 0}));
  EXPECT_EQ(run(cuboid, start, PropagSharp), (Outcome{4, 1, 0, 0}));
  EXPECT_EQ(run(cuboid, start, PropagMarking), (Outcome{1, 0, 1, 1}));

  // A marking run does not accept a list of taken edges.
  EXPECT_EQ(RukEdgePropagate::Run(cuboid.pieces[0], start, PropagMarking, topology, &chain, &uprights), 161);
  EXPECT_EQ(takeCodes(), Ints{9005});
}

TEST_F(EdgePropagation, CurvesPropagateOnWhicheverPieceUsesThem) {
  // The same curve is given with the solid, its holder and the piece itself, and each must lead to
  // the same chain.
  for (Element body : {bracket.solid, bracket.holder, bracket.pieces[0]}) {
    ASSERT_EQ(RukCurvePropagate::Run(body, curveOf(arc), PropagSharp, topology, &chain, nullptr), 0);
    EXPECT_EQ(elements(), (Ints{curveOf(firstLine), curveOf(arc), curveOf(secondLine)}));
    expectContinuous(false);
  }
  // The chain already consists of curves, so there is nothing to change and the call is refused.
  EXPECT_EQ(chain.ChangeAretesEnCourbes(), 27);
  EXPECT_EQ(takeCodes(), Ints{9402});

  const samples::Sample cubes = samples::cubesInRow(3);
  const Element lastTop = cubes.faces.back();
  // There are six faces to a cube, so index 12 is the first face of the third one. Its upright at
  // x = 40, y = 0 counts as taken, which lets the chain turn that one corner and gives two curves.
  RukRawCollint curves, upright{curveOf(linkAt(cubes.faces[12], {40, 0, 5}))};
  EXPECT_EQ(RukCurvePropagate::Run(cubes.solid, curveOf(linkAt(lastTop, {45, 0, 10})), PropagPastTaken, topology,
                                   &curves, &upright),
            0);
  EXPECT_EQ(curves.Size(), 2);
  // The topology still holds the bracket from the runs above when the third cube's piece gets this
  // number.
  EXPECT_EQ(recordOf(cubes.pieces[2]), 2);
}

TEST_F(EdgePropagation, BadArgumentsAreRefused) {
  // The foreign link belongs to an input face of the bracket and not to the piece that is
  // searched. It is a valid link, so it passes the checks of type and fails only when it is looked
  // for.
  const Element piece = bracket.pieces[0], foreign = parentOf(bracket.inputFaces[0], 1);
  const struct {
    bool byCurve;
    Element body, start;
    int status, step;
  } cases[] = {{false, 0, arc, 27, 9001},
               {false, bracket.shapePiece, arc, 27, 9002},
               {false, bracket.holder, arc, 27, 9003},
               {false, piece, curveOf(arc), 27, 9004},
               {false, piece, foreign, 161, 9009},
               {true, top, curveOf(arc), 27, 9002},
               {true, piece, arc, 27, 9003},
               {true, piece, standin::create(ElementType::Line), 27, 9004},
               {true, bracket.solid, curveOf(foreign), 262, 9009}};
  // One table serves both entry points: byCurve picks the one to call, and each case must report
  // its single step and nothing else.
  for (const auto& bad : cases) {
    EXPECT_EQ(bad.byCurve ? RukCurvePropagate::Run(bad.body, bad.start, PropagSharp, topology, &chain, nullptr)
                          : RukEdgePropagate::Run(bad.body, bad.start, PropagSharp, topology, &chain, nullptr),
              bad.status);
    EXPECT_EQ(takeCodes(), Ints{bad.step});
  }
}

TEST_F(EdgePropagation, RunningOutOfMemoryLeavesNothingOpen) {
  RukRawCollint curves, rim{curveOf(linkAt(top, {15, 20, 20}))};
  failEachAllocation([&] {
    // The list is used again in every round, so a failed round must also clear what an earlier one
    // may have left.
    const int status = RukCurvePropagate::Run(bracket.solid, curveOf(arc), PropagSharp, topology, &curves, &rim);
    EXPECT_EQ(status != 0, standin::allocationFailed());
    EXPECT_EQ(curves.Size(), status == 0 ? 3 : 0);
    // Without this, later rounds would find the body already loaded and would not reach the
    // allocations made while loading it.
    dropTopology();
  });
  EXPECT_GT(standin::services().flushedErrors, 0);
}

// The bracket is not the body loaded last, nor the first, so its records have other numbers in the library.
TEST_F(EdgePropagation, TheHostCanHaveEachChainComparedWithItsOwn) {
  load(bracket.solid);
  using HostChain = standin::OwnPropagation::Chain;
  // Read while the bracket is the only body loaded. These are the numbers by which the host is
  // asked later, when the bracket is second of three in the topology.
  const Ints edges{recordOf(firstLine), recordOf(arc), recordOf(secondLine)};
  standin::services().comparePropagation = true;
  load(samples::cuboid().solid);
  topology->AddBrep(bracket.pieces[0]);
  topology->AddBrep(samples::cylinder().pieces[0]);

  // Gives the last code reported, which is that of the outermost step, or 0 for a run that
  // succeeds.
  const auto failingStep = [&](ModePropagation mode) {
    const int status = RukEdgePropagate::Run(bracket.pieces[0], arc, mode, topology, &chain, nullptr);
    return status == 0 ? 0 : takeCodes().back();
  };
  // No host chain has been supplied yet, so the comparison itself cannot be made.
  EXPECT_EQ(failingStep(PropagSharp), 9061);
  EXPECT_NE(takeDump(), "");

  HostChain answer;
  // Holds answer by reference, so that the loop below changes the host's reply by assigning to it.
  standin::ownPropagation().propagate = [&](int, int edge, int) {
    EXPECT_EQ(edge, edges[1]);
    return answer;
  };
  // Each reply but the last differs from the true chain in one respect: the number of edges,
  // closure, the state of an end, and the order. Each has a code of its own, and the reply that
  // agrees in everything gives 0.
  for (const auto& [hostChain, step] : {std::pair{HostChain{{edges[1]}, {0, 1, 1}}, 9062},
                                        {{edges, {1, 1, 1}}, 9063},
                                        {{edges, {0, 1, 0}}, 9064},
                                        {{{edges.rbegin(), edges.rend()}, {0, 1, 1}}, 9065},
                                        {{edges, {0, 1, 1}}, 0}}) {
    answer = hostChain;
    EXPECT_EQ(failingStep(PropagSharp), step);
  }

  // The chains now agree, but a marking run also needs the host to set roles, and no function for
  // that is in place yet.
  EXPECT_EQ(failingStep(PropagMarking), 9066);
  Ints marked;
  // A role other than 6 is recorded as 0, so that it would spoil the comparison with the edges
  // below.
  standin::ownPropagation().setRole = [&](int, int edge, int role) { marked.push_back(role == 6 ? edge : 0); };
  EXPECT_EQ(failingStep(PropagMarking), 0);
  EXPECT_EQ(marked, edges);
}

TEST_F(EdgePropagation, ASuperEdgeCanBeInverted) {
  run(bracket, arc);
  // The copy must not share its lists with the chain: it is taken before the inversion and used
  // afterwards to restore the first order.
  const RukSuperArete original = chain;
  EXPECT_EQ(chain.SetInverted(), 0);
  EXPECT_EQ(elements(), (Ints{secondLine, arc, firstLine}));
  EXPECT_TRUE(isNear(ends().first, {0, 30, 20}));
  expectContinuous(false);
  chain = original;
  EXPECT_TRUE(isNear(ends().first, {40, 0, 20}));

  RukRawCollint curves{7, 8}, orientations{1, 1};
  // The ends are given different states so that the dump can show them exchanged: the refused end,
  // 1, becomes the start, and the free one, 0, the end. The elements come out as 8, 7 and both
  // orientations change sign.
  chain.SetAllData(MonoparCurve, &curves, &orientations, PropagSharp, SA_Open, SA_FinFree, SA_FinRefused);
  chain.SetInverted();
  chain.DumpInterne("rim");
  EXPECT_EQ(takeDump(),
            " ========> DumpInterne de RukSuperArete  rim\n"
            " InitOK=-1 NbMonopars= 2 TypeMonopar= 247\n"
            " ModeProp= 1 typeclose= 0 typefindeb= 1 typefinfin= 0\n"
            "   Rang= 1  Jele= 8 Orient= -1\n"
            "   Rang= 2  Jele= 7 Orient= -1\n " +
                std::string(66, '=') + "\n");
}

// The host cannot evaluate an element that is no curve.
TEST_F(EdgePropagation, AnEndThatCannotBeEvaluatedIsReported) {
  RukRawCollint noCurve{0}, orientations{-1};
  // The data is accepted, since the lists are checked for their form and not for what the elements
  // are; the failure comes only when a point is asked for.
  ASSERT_EQ(chain.SetAllData(MonoparCurve, &noCurve, &orientations, PropagSharp, SA_Open, SA_FinFree, SA_FinFree), 0);
  RukMathPoint point;
  EXPECT_EQ(chain.GetDebut(point), 27);
  EXPECT_EQ(chain.GetFin(point), 27);
  EXPECT_EQ(takeReports(), (Reports{{9603, "RukSuperArete::GetDebut"}, {9703, "RukSuperArete::GetFin"}}));
}

// The host may fail to evaluate a face where the crease is to go on. The tangency test answers 23 whatever the
// host's error word; the curvature of a cautious run gives the host's own.
TEST_F(EdgePropagation, AFaceThatCannotBeEvaluatedAtTheVertexAheadEndsTheRun) {
  const struct {
    const char* routine;
    // Counts the calls of the routine from 1, so 2 lets the first succeed and fails the next. The
    // codes tell the two apart by the step that made the call.
    int call;
    ModePropagation mode;
    int status;
    Ints codes;
  } cases[] = {
      // the edge's tangent, the normal of its face, the normal of its twin's face
      {"EvalOnMonopar", 1, PropagSharp, 23, {9503, 9107, 9018, 9003, 9003, 9004, 9005, 9010}},
      {"EvalNormalOnEdge", 1, PropagSharp, 23, {9502, 9107, 9018, 9009, 9004, 9004, 9005, 9010}},
      {"EvalNormalOnEdge", 2, PropagSharp, 23, {9502, 9107, 9018, 9009, 9005, 9004, 9005, 9010}},
      // the place in (u, v) of the vertex, the tangent there, the curvatures
      {"EvalUVOnEdge", 1, PropagCautious, 27, {9501, 9107, 9013, 9004, 9308, 9202, 9006, 9010}},
      {"EvalUVOnEdge", 2, PropagCautious, 27, {9501, 9107, 9018, 9015, 9005, 9308, 9202, 9006, 9010}},
      {"ComputeCurvatures", 1, PropagCautious, 27, {9006, 9308, 9202, 9006, 9010}},
  };
  for (const auto& failure : cases) {
    SCOPED_TRACE(std::string(failure.routine) + " " + std::to_string(failure.call));
    // Every case starts from an empty topology, and the failure is set up only after the old one
    // has gone.
    dropTopology();
    ASSERT_TRUE(standin::failCallOf(failure.routine, failure.call, 27));
    EXPECT_EQ(RukEdgePropagate::Run(bracket.pieces[0], firstLine, failure.mode, topology, &chain, nullptr),
              failure.status);
    // Confirms that the run met the planned failure and did not stop for some other reason.
    EXPECT_EQ(standin::failedCall(), failure.routine);
    EXPECT_EQ(takeCodes(), failure.codes);
    // The same run is repeated at once and must give its usual count, 3 when sharp and 1 when
    // cautious, so a failed run may leave nothing behind in the topology or the chain.
    EXPECT_EQ(run(bracket, firstLine, failure.mode).count, failure.mode == PropagSharp ? 3 : 1);
  }
  EXPECT_EQ(takeReports(), Reports{});
}

// An element without a curve ends the change: the elements before it have their curves, and the kind stays.
TEST_F(EdgePropagation, EdgesBecomeCurvesUpToOneThatHasNone) {
  // The face stands between two links so that both sides of the stop are seen: the link before it
  // is replaced by its curve, and the one after it is untouched.
  RukRawCollint links{firstLine, top, arc}, orientations{1, -1, 1};
  ASSERT_EQ(chain.SetAllData(MonoparOnSurface, &links, &orientations, PropagSharp, SA_Open, SA_FinFree, SA_FinFree), 0);
  EXPECT_EQ(chain.ChangeAretesEnCourbes(), 1);
  EXPECT_EQ(takeReports(), (Reports{{9403, "RukSuperArete::ChangeAretesEnCourbes"}}));
  MonoparType kind{};
  RukRawCollint elements;
  EXPECT_EQ(chain.GetMonopars(kind, &elements), 0);
  EXPECT_EQ(std::pair(kind, listed(elements)), std::pair(MonoparOnSurface, Ints{curveOf(firstLine), top, arc}));
}

TEST_F(EdgePropagation, ASuperEdgeIsEmptyAfterBadData) {
  // These make up the cases in turn: a missing list, lists of unequal length, two empty lists, and
  // an orientation of 0, which is neither direction.
  RukRawCollint none, one{1}, zero{0};
  const struct {
    RukRawCollint *elements, *orientations;
    int status, step;
  } cases[] = {{nullptr, &one, 36, 9301}, {&one, &none, 161, 9304}, {&none, &none, 161, 9302}, {&one, &zero, 37, 9303}};
  for (const auto& bad : cases) {
    // Fills the chain with good data each time, so that finding it empty afterwards proves that
    // the refused call cleared it.
    run(bracket, arc);
    EXPECT_EQ(
        chain.SetAllData(MonoparCurve, bad.elements, bad.orientations, PropagSharp, SA_Open, SA_FinFree, SA_FinFree),
        bad.status);
    MonoparType kind{};
    RukMathPoint point;
    EXPECT_EQ(elements(), Ints{});
    EXPECT_EQ(chain.GetTypeMonopars(kind), 23);
    // The failed call still writes a kind: the variable was zero before.
    EXPECT_EQ(kind, 248);
    EXPECT_EQ(chain.GetFin(point), 27);
    EXPECT_EQ(chain.SetInverted(), 27);
    int count = -1;
    EXPECT_EQ(chain.GetNbMonopars(count), 23);
    EXPECT_EQ(count, 0);
    // One code for each failing call above, in order: the refused data, the list of elements, the
    // kind, the end point, the inversion and the count.
    EXPECT_EQ(takeCodes(), (Ints{bad.step, 9002, 23, 9701, 9501, 23}));
  }
}

}  // namespace
}  // namespace yelt
