/*
 * Calls the smaller routines of the toolkit directly, on solids of a few faces or on bare arrays,
 * and compares their results with values worked out by hand or by a plainer method. The fixture's
 * error word is shared by the calls of a test, and a later call may overwrite it. Failing calls
 * are therefore often made in a row, and the reports they sent are compared at the end, in the
 * order of the calls. A changed call order changes the expected list too.
 */
#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <set>

#include "faceted/cut/loop_pieces.h"
#include "faceted/edge_chains.h"
#include "faceted/hooks.h"
#include "faceted/polygon_normals.h"
#include "faceted/projection.h"
#include "faceted/runs.h"
#include "faceted/trace_points.h"
#include "faceted/walkers.h"
#include "samples/polygons.h"
#include "tests/faceted/shapes.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using FacetToolkit = HostTest;
using Words = std::vector<std::int16_t>;
using samples::PlanarPolygon;

/// Vertices 1 to 4 round a square of side 4, and 5 to 8 round its hole. Edge 2 is stored against its run.
OwnedPolySolid frame() {
  // The hole is listed in the opposite sense to the outer square, and its edges 5 to 8 make the
  // second run of the one loop.
  OwnedPolySolid solid =
      PlanarPolygon{{samples::rectangleOutline({0, 0}, {4, 4}), {{1, 1}, {1, 3}, {3, 3}, {3, 1}}}}.asSolid();
  // Runs hold edge numbers without a direction, so a routine that walks 1, 2, 3, 4 must see from
  // the neighbouring edges that edge 2 goes from its second vertex to its first.
  solid->edges()[2] = {3, 2, 0};
  return solid;
}

TEST_F(FacetToolkit, MarksAndGroupsAreWrittenFaceByFace) {
  PolySolidWriter writer = cubeFacets().writer();
  // No beginFace comes before this loop, so it joins the sixth face of the cube. That gives 5
  // faces of one loop and 2 faces of two, 9 loops in all.
  writer.addLoop({{1, 2, 3}});
  writer.beginFace();
  writer.addLoop({{1, 2, 4}});
  writer.addLoop({{2, 3, 4}});
  OwnedPolySolid solid = writer.finish();
  int loops = 0;
  EXPECT_EQ(sonbfc(*solid, loops), 7);
  EXPECT_EQ(loops, 9);

  somrsv(*solid, *solid, 4096);
  // One group number for each loop, in the order of the faces. Face 6 gets groups 5 and 6, and
  // face 7 gets 5 twice, so of these two faces face 7 alone takes the extra mark. The mark 4096
  // set before must survive this call.
  sosmrq(*solid, *solid, std::array{1, 1, 1, 1, 2, 5, 6, 5, 5}.data());
  EXPECT_EQ(solid->faces().nth(6).mark, 4096);
  EXPECT_EQ(solid->faces().nth(7).mark, 4096 | kSingleGroupMark);
  EXPECT_EQ(solid->faces().nth(6).loops().nth(2).group, 6);
}

// A packed solid counts its vertices and edges in 16 bits.
TEST_F(FacetToolkit, APolygonIsASolidUpToTheLargestCountOfTheFormat) {
  const OwnedPolySolid largest = PlanarPolygon{{samples::regularOutline({0, 0}, 1e4, 32767)}}.asSolid();
  ASSERT_TRUE(largest);
  EXPECT_EQ((std::array{largest->vertexCount, largest->edgeCount, largest->faceCount}),
            (std::array<std::int16_t, 3>{32767, 32767, 1}));
  // One corner more needs the count 32768, which a signed 16-bit word cannot hold, and asSolid
  // answers with an empty result.
  EXPECT_FALSE(PlanarPolygon{{samples::regularOutline({0, 0}, 1e4, 32768)}}.asSolid());
}

TEST_F(FacetToolkit, DirectionsComeFromTheChaining) {
  OwnedPolySolid solid = frame();
  const PolyLoop& loop = firstLoopOf(solid);
  const PolyEdge* edges = solid->edges().data();
  solpsb(*solid, *solid);
  EXPECT_EQ(Words(firstRunOf(solid).begin(), firstRunOf(solid).end()), (Words{1, -2, 3, 4}));
  // Each run becomes its length followed by its vertex numbers, so two runs of four take 2 * (1 +
  // 4) = 10 words.
  Words lists(10);
  ASSERT_EQ(sofpt1(loop, edges, lists.data(), error), 0);
  EXPECT_EQ(lists, (Words{4, 1, 2, 3, 4, 4, 5, 6, 7, 8}));
  soldpb(*solid);

  Vec3 points[4], inward;
  ASSERT_EQ(ordfac(loop.runs().nth(1), edges, solid->vertices().data(), points, error), 0);
  EXPECT_TRUE(std::equal(points, points + 4, solid->vertices().begin()));
  ASSERT_EQ(sovmat(2, *solid, *solid, solid->unitOf(&loop), inward, error), 0);
  // Edge 2 lies at x = 4 with the material on its left. The vector is as long as the edge, 4, and
  // is not a unit vector.
  EXPECT_TRUE(isNear(inward, {-4, 0, 0}));

  Words pairs(12);
  // Twelve words are three 8-byte units: one for the head, whose fourth word is the count, and two
  // for four pairs of two words each. The first call fills them exactly.
  PairListRoom room{3, 0};
  const auto appendRun = [&] {
    return phcont(firstRunOf(solid).data(), 4, edges, nullptr, *reinterpret_cast<PairList*>(pairs.data()), room, error);
  };
  ASSERT_EQ(appendRun(), 0);
  EXPECT_EQ(pairs, (Words{0, 0, 0, 4, 1, 1, 2, 2, 3, 3, 4, 4}));

  // This call finds the list full and reports 256. Setting the count back to 0 gets the next call
  // past that check, and edge 7, a side of the hole, then breaks the chain of the run, which gives
  // 400. The three calls after it meet the same broken run, and the last leaves 186 in the error
  // word although its report carries 1.
  appendRun();
  pairs[3] = 0;
  firstRunOf(solid)[3] = 7;
  appendRun();
  sovmat(3, *solid, *solid, solid->unitOf(&loop), inward, error);
  ordfac(loop.runs().nth(1), edges, solid->vertices().data(), points, error);
  sofpt1(loop, edges, lists.data(), error);
  EXPECT_EQ(error, 186);
  EXPECT_EQ(takeReports(), (Reports{{256, icodText(1, "PHCONT")},
                                    {400, icodText(2, "PHCONT")},
                                    {5, "SOVMAT"},
                                    {1, icodText(1, "ORDFAC")},
                                    {1, icodText(1, "SOFPT1")}}));
}

TEST_F(FacetToolkit, APairListNeverCountsPastTheFormat) {
  OwnedPolySolid solid = frame();
  // Room enough for 32770 pairs, which a 16-bit count cannot hold.
  std::vector<std::uint64_t> units(16386);
  auto& pairs = *reinterpret_cast<PairList*>(units.data());
  pairs.count = 32766;
  PairListRoom room{16386, 0};
  // 32766 + 4 pairs would pass 32767, the largest 16-bit count. The refusal must leave both the
  // count and the used room as they were.
  EXPECT_EQ(phcont(firstRunOf(solid).data(), 4, solid->edges().data(), nullptr, pairs, room, error), 1);
  EXPECT_EQ(std::tuple(error, pairs.count, room.used), std::tuple(527, 32766, 0));
  pairs.count = 32763;
  // 32763 + 4 is exactly 32767, which is let in. The pairs take 65534 words, rounded up to 16384
  // units, and the head one more, so 16385 are used.
  EXPECT_EQ(phcont(firstRunOf(solid).data(), 4, solid->edges().data(), nullptr, pairs, room, error), 0);
  EXPECT_EQ(std::tuple(pairs.count, room.used), std::tuple(32767, 16385));
  EXPECT_EQ(takeReports(), (Reports{{527, icodText(1, "PHCONT")}}));
}

TEST_F(FacetToolkit, ASquareIsDividedAlongADiagonalThatIsAlreadyAnEdge) {
  // A square 1-2-3-4 cut along its diagonal 1-3, which a second loop already uses as an edge.
  Facets facets;
  for (Vec3 corner : {Vec3{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {3, -1, 0}}) facets.vertex(corner);
  facets.rings = {{1, 2, 3, 4}, {1, 5, 3}};
  OwnedPolySolid solid = facets.solid();
  const PolyLoop& square = firstLoopOf(solid);  // the pieces take less than twice as much, with their heads
  // One flag for each vertex from 1 to 5. Vertices 1 and 3 lie on the plane with 2 and 4 on
  // opposite sides, so the cut runs along 1-3.
  const std::array<SideFlag, 5> vertexSides{PlaneSide::OnPlane, PlaneSide::Negative, PlaneSide::OnPlane,
                                            PlaneSide::Positive, PlaneSide::Negative};
  // Each edge starts as Crossing, so the OnPlane found for the diagonal later has been written by
  // the call. Flags are stored from index 0, with edge n at n - 1.
  std::vector<SideFlag> edgeSides(solid->edgeCount + 1, PlaneSide::Crossing);

  const auto divide = [&](PackedPolySolid& record, std::vector<std::uint64_t>& area) {
    EdgeTableState state{record.edgeCount, 0};
    auto& pieces = *reinterpret_cast<PieceArea*>(area.data());
    pieces.capacity = static_cast<std::int16_t>(area.size());
    phface(record.vertices().data(), record.vertexCount, vertexSides.data(), record.edges().data(), state,
           edgeSides.data(), record.faces().nth(1).loops().nth(1), record.faces().nth(1).loops().nth(1), {}, pieces,
           pieces, error);
    return std::pair(state.count, static_cast<int>(pieces.count));
  };
  std::vector<std::uint64_t> area(8 * square.units);
  const int edges = solid->edgeCount;
  standin::failAllocation(1);  // a loop of one short run asks the host for nothing
  // An unchanged edge count means that the diagonal was found in the table and not added again.
  // The two pieces are the halves of the square on either side of it.
  EXPECT_EQ(divide(*solid, area), std::pair(edges, 2));
  EXPECT_FALSE(standin::allocationFailed());
  standin::failAllocation(0);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(edgeSides[edges - 1], PlaneSide::OnPlane);  // the diagonal is the last edge that the writer made

  // Without the second loop the chord is new, and there is no room behind the table for it.
  facets.rings.pop_back();
  OwnedPolySolid alone = facets.solid();
  // The area still holds what the first call wrote, and only the edge count is compared here. The
  // failure is reported twice, first by PHFAC1 and then by PHFACE.
  EXPECT_EQ(divide(*alone, area).first, alone->edgeCount);
  EXPECT_EQ(error, 250);
  EXPECT_EQ(takeReports(), (Reports{{250, icodText(1, "PHFAC1")}, {250, icodText(4, "PHFACE")}}));
}

TEST_F(FacetToolkit, AnEdgeIsFoundInRunsAndAfterThem) {
  OwnedPolySolid solid = frame();
  *firstLoopOf(solid).runs().nth(2).edges().end() = -6;
  LoopPlace places[2];
  EdgeUse uses[2];
  int count = 0;
  sofapr(6, *solid, count, places, uses);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::tuple(places[0].face, places[0].loop, uses[0].faceUnit, uses[0].loopUnit), std::tuple(1, 1, 30, 32));
  // The second run has its length in word 22 and its edges 5 to 8 in words 23 to 26, so edge 6 is
  // at 24. Word 27 is the one behind the run, set to -6 above: it is found in spite of its sign,
  // and its run word is 0 because it belongs to no run.
  EXPECT_EQ(std::tuple(uses[0].runWord, uses[0].edgeWord, uses[1].runWord, uses[1].edgeWord),
            std::tuple(22, 24, 0, 27));
}

TEST_F(FacetToolkit, AnEdgeIsAddedOnlyOnce) {
  PolyEdge edges[3] = {{1, 3, 1}, {3, 5, 1}};
  int count = 2, edge = 0;
  // An edge is found whichever way round its ends are given: 5-3 is edge 2, stored as 3-5. The
  // pair 1-5 is new and takes the one free place of the array, and 5-1 then finds it there.
  for (auto [a, b, expected] : {std::array{5, 3, 2}, {1, 5, 3}, {5, 1, 3}}) {
    ASSERT_EQ(phcreb(edges, count, a, b, edge, error), 0);
    EXPECT_EQ(edge, expected);
  }
  EXPECT_EQ(count, 3);
  phcreb(edges, count, 3, 3, edge, error);
  EXPECT_EQ(error, 3999);
}

TEST_F(FacetToolkit, PointsArePlacedAgainstALoopAndItsHole) {
  OwnedPolySolid solid = frame();
  const Words lists{4, 1, 2, 3, 4, 4, 5, 6, 7, 8};
  // The expected position is 1 outside the material, which includes the hole, 0 on a side and -1
  // within the material. The hole starts at x = 1, so 1.0005 is on its side by the tolerance of
  // 0.001. For toptes, points on a side count as inside.
  for (auto [x, expected] : {std::pair{-1.0, 1}, {0.0, 0}, {0.5, -1}, {1.0005, 0}, {2.0, 1}, {3.5, -1}}) {
    TracePoint trace{{x, 2, 0}, 0, 0};
    int position = 9;
    facpoz(trace.point, 2, lists.data(), solid->vertices().data(), nullptr, 0.001, position, error);
    Vec3 work[8];
    toptes(&trace, 1, firstLoopOf(solid), solid->vertices().data(), solid->edges().data(), work, work);
    EXPECT_EQ(std::pair(position, trace.insideCount), std::pair(expected, int{expected < 1})) << x;
  }
}

TEST_F(FacetToolkit, PointsOnALineAreSortedAlongIt) {
  std::vector<TracePoint> points;
  for (int k : {3, 1, 4, 0, 2}) points.push_back({k * Vec3{1, -3, 2}, k, 0});
  ASSERT_EQ(triopt(points.data(), 5, error), 0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(points[k].vertex, 4 - k);

  // Three calls that must fail, each at its own step: a single point, a point moved off the line,
  // and two points in the same place.
  triopt(points.data(), 1, error);
  points[2].point.x += 1;
  triopt(points.data(), 5, error);
  points[1] = points[0];
  triopt(points.data(), 2, error);
  EXPECT_EQ(takeReports(),
            (Reports{{1, icodText(1, "TRIOPT")}, {2, icodText(2, "TRIOPT")}, {3, icodText(3, "TRIOPT")}}));
}

TEST_F(FacetToolkit, ALoopsNormalIsRefittedOnItsOwnSide) {
  const auto refit = [&](OwnedPolySolid solid, const Vec3& present) {
    // The solid is taken by value, so the changed normal stays in this copy and the caller's solid
    // can be used again.
    PolyLoop& loop = firstLoopOf(solid);
    loop.normal = present;
    Vec3 n;
    phmoy(solid->vertices().data(), 0, solid->edges().data(), 0, loop, loop, n.x, n.y, n.z, nullptr, error);
    return n;
  };
  // The present normal leans towards -z, with a z component of -0.8, so the fitted normal of the
  // plane is given on that side.
  EXPECT_TRUE(isNear(refit(frame(), {0.6, 0, -0.8}), {0, 0, -1}));
  // For a triangle the order of the corners decides. They run counterclockwise, so the result is
  // +z even though the present normal is -z.
  EXPECT_TRUE(isNear(refit(PlanarPolygon{{{{0, 0}, {1, 0}, {0, 1}}}}.asSolid(), {0, 0, -1}), {0, 0, 1}));
  EXPECT_EQ(error, 0);

  OwnedPolySolid warped = frame();
  warped->vertices()[1].z = 0.01;
  EXPECT_TRUE(isNear(refit(warped, {0, 0, 1}), {0, 0, 1}, 0.01));
  // Four corners on a line span no plane. In the call after it the present normal lies in the
  // plane of the loop, so it favours neither side.
  refit(PlanarPolygon{{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}}.asSolid(), {0, 0, 1});
  refit(frame(), {1, 0, 0});

  // Seven edges in two runs, padded to ten words: the points do not fit the seven of the built-in array.
  const OwnedPolySolid notched = PlanarPolygon{{{{0, 0}, {6, 0}, {0, 6}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}}}.asSolid();
  standin::failAllocation(1);
  refit(notched, {0, 0, 1});
  EXPECT_TRUE(standin::allocationFailed());
  EXPECT_EQ(takeReports(), (Reports{{-2, icodText(3, "SOLPMF")},
                                    {-2, icodText(6, "SOLPMF")},
                                    {23, icodText(4, "SOLPMF")},
                                    {23, icodText(2, "PHMOYL")},
                                    {36, icodText(1, "PHMOYL")}}));
}

TEST_F(FacetToolkit, ProjectionsDropTheLargestComponents) {
  const auto fields = [](const AxisProjection& p) { return std::array{p.u, p.v, p.dropped, p.sign}; };
  const auto best = [&](const Vec3& normal) {
    AxisProjection p;
    phaxis(normal, p.u, p.v, p.dropped, p.sign, error);
    return fields(p);
  };
  EXPECT_EQ(best({0, 0, -2}), (std::array{1, 2, 3, -1}));
  // Components 1 and 2 are equally large and the first is dropped. The two axes kept follow the
  // dropped one in cyclic order, here 2 and 3.
  EXPECT_EQ(best({1, 1, 0}), (std::array{2, 3, 1, 1}));
  EXPECT_EQ(best({}), (std::array{0, 0, 0, 0}));
  EXPECT_EQ(error, 3999);

  AxisProjection all[3];
  phaxi3({0.1, -3, 2}, all);
  // The three projections come in falling order of the component dropped: -3, then 2, then 0.1.
  // The sign is that of the dropped component.
  EXPECT_EQ(fields(all[0]), (std::array{3, 1, 2, -1}));
  EXPECT_EQ(fields(all[1]), (std::array{1, 2, 3, 1}));
  EXPECT_EQ(fields(all[2]), (std::array{2, 3, 1, 1}));
}

TEST_F(FacetToolkit, TwoCornersOfABoxTellWhatAllEightWould) {
  int pattern = 0;
  for (auto [vector, expected] : {std::pair{Vec3{0, 0, 5}, 1}, {{0, 2, -3}, 4}, {{1e-9, 1, 1}, 3}, {{-1, 2, 3}, 13}}) {
    tespos(vector, pattern);
    EXPECT_EQ(pattern, expected);
  }
  // The code counts through all 27 vectors with components -1, 0 and 1, each with the nine offsets
  // from -4 to 4. Code 0 is the vector (-1, -1, -1) with offset -4. Values at the corners stay
  // within -7 and 7, inside the starting bounds 9 and -9.
  for (int code = 0; code < 27 * 9; ++code) {
    const Vec3 n(code % 3 - 1, code / 3 % 3 - 1, code / 9 % 3 - 1);
    const double plane[] = {n.x, n.y, n.z, code / 27 - 4.0};
    double lowest = 9, highest = -9;
    for (const Vec3& corner : cubeFacets().vertices) {
      lowest = std::min(lowest, dot(n, corner) + plane[3]);
      highest = std::max(highest, dot(n, corner) + plane[3]);
    }
    int side = 9;
    tespos(n, pattern);
    coupln({0, 1, 0, 1, 0, 1}, pattern, plane, side);
    // The answer is 2 or -2 when the box is clear of the plane, 1 or -1 when it touches from that
    // side, 0 when it is cut and 5 when all corners lie in the plane. For the vector (1, 0, 0)
    // with offset -1 the values run from -1 to 0, which gives -1.
    const int expected = lowest > 0 ? 2 : highest < 0 ? -2 : lowest == highest ? 5 : (lowest == 0) - (highest == 0);
    EXPECT_EQ(side, expected) << n << plane[3];
  }
}

TEST_F(FacetToolkit, AreaVectorsAndConvexity) {
  std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Vec3 area;
  const auto convexity = [&](int count, int wanted) {
    ysaevd(count, points.data(), area, wanted, error);
    int against = -1;
    ysaevx(count, points.data(), {0, 0, 1}, 0.001, against);
    return std::pair(wanted, against);
  };
  EXPECT_EQ(convexity(4, 1), std::pair(1, 1));
  // The area vector has twice the area of the polygon as its length, so the unit square gives 2.
  EXPECT_EQ(area, (Vec3{0, 0, 2}));
  EXPECT_EQ(convexity(4, 2), std::pair(0, 1));
  // The corner moves across the diagonal x + y = 1, since 0.4 + 0.4 is less than 1, and the
  // polygon is no longer convex.
  points[2] = {0.4, 0.4, 0};
  EXPECT_EQ(convexity(4, 1), std::pair(0, 0));

  points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  convexity(3, 0);
  convexity(4, 0);
  EXPECT_EQ(takeReports(), (Reports{{142, "ICOD =           2 ;"}}));
}

TEST_F(FacetToolkit, AChainGivesItsVerticesAndNormal) {
  OwnedPolySolid solid = frame();
  Words numbers(5);
  yscevd(ChainOutput::OpenNumbers, 4, Words{2, 1, 4, 3}.data(), solid->edges().data(), nullptr, numbers.data(), nullptr,
         error);
  // An open list has one number more than there are edges. Walked as 2, 1, 4, 3 the square starts
  // and ends at vertex 3, which is therefore given twice.
  EXPECT_EQ(numbers, (Words{3, 2, 1, 4, 3}));

  const auto normalOf = [&](const samples::Outline& outline) {
    // The outline is laid into the plane of the axes (0, 0.6, 0.8) and (1, 0, 0). Their cross
    // product is (0, 0.8, -0.6), the normal expected for a counterclockwise outline.
    solid = PlanarPolygon{{outline}, {0, 0.6, 0.8}, {1, 0, 0}}.asSolid();
    Vec3 normal;
    ysnevd(firstRunOf(solid).size(), firstRunOf(solid).data(), solid->edges().data(), solid->vertices().data(), normal,
           error);
    return normal;
  };
  for (int sides : {3, 4, 99, 100}) {
    EXPECT_TRUE(isNear(normalOf(samples::regularOutline({5, 5}, 9, sides)), {0, 0.8, -0.6}));
    EXPECT_TRUE(isNear(normalOf(samples::reversed(samples::regularOutline({5, 5}, 9, sides))), {0, -0.8, 0.6}));
  }
  normalOf({{0, 0}, {0, 1}, {0, 2}});
  Vec3 normal;
  ysnevd(0, nullptr, nullptr, nullptr, normal, error);
  EXPECT_EQ(takeReports(), (Reports{{4778, icodText(3, "YSNEVD")}, {1, "YSCEVD;"}, {4772, icodText(2, "YSNEVD")}}));
}

TEST_F(FacetToolkit, EdgesAreOrderedIntoChains) {
  using Chains = std::vector<std::pair<int, int>>;
  const auto ordered = [&](const std::vector<PolyEdge>& edges) {
    std::vector<ChainedEdge> list;
    for (int edge : oneTo(static_cast<int>(edges.size()))) list.push_back({edge, 0});
    sorbo2(edges.data(), static_cast<int>(list.size()), list.data(), error);
    Chains result;
    for (const auto [edge, chain] : list) result.emplace_back(edge, chain);
    return result;
  };
  EXPECT_EQ(ordered({{2, 3, 0}, {1, 2, 0}, {3, 4, 0}}), (Chains{{2, 1}, {1, 1}, {3, 1}}));
  // A negative chain number means that the edge is travelled from its second vertex to its first:
  // 1-2 goes forward, then 3-2 and 4-3 are walked from 2 to 3 to 4.
  EXPECT_EQ(ordered({{1, 2, 0}, {3, 2, 0}, {4, 3, 0}}), (Chains{{1, 1}, {2, -1}, {3, -1}}));
  // The second chain grows at its start, and stays in one piece.
  EXPECT_EQ(ordered({{8, 9, 0}, {2, 3, 0}, {2, 1, 0}}), (Chains{{1, 1}, {3, -2}, {2, 2}}));
  // Edge 2 is moved behind edge 3 when edge 4 is taken, so edge 3 starts the next chain.
  EXPECT_EQ(ordered({{1, 2, 0}, {5, 6, 0}, {7, 8, 0}, {2, 3, 0}}), (Chains{{1, 1}, {4, 1}, {3, 2}, {2, 3}}));
  ordered({});
  EXPECT_EQ(takeReports(), (Reports{{3999, icodText(1, "SOLCHR")}}));
}

/// The ordering into chains, by plain scans of the list: the pair to come next is looked for from the next place on.
std::vector<ChainedEdge> chainsByScans(const std::vector<PolyEdge>& edges) {
  std::vector<ChainedEdge> list;
  for (int edge : oneTo(static_cast<int>(edges.size()))) list.push_back({edge, 0});
  const auto at = [&](std::size_t place) { return edges[list[place].edge - 1]; };

  // Places before `next` are settled, the current chain begins at `chainStart`, and `start` and
  // `end` are its two free vertices. The list must not be empty, since its first edge opens chain
  // 1.
  std::size_t chainStart = 0;
  int start = at(0).a, end = at(0).b, chain = 1;
  list[0].chain = 1;
  for (std::size_t next = 1; next < list.size(); ++next) {
    std::size_t fit = next;
    bool ahead = at(next).a == end;
    for (std::size_t j = next; !ahead && j < list.size(); ++j) {
      const PolyEdge edge = at(j);
      // The first fitting place in the list wins, whichever end of the chain it fits. An edge that
      // touches both ends closes the chain and is added at its end.
      if ((j > next && edge.a == end) || edge.b == end || edge.touches(start)) {
        fit = j;
        ahead = !edge.touches(start) || edge.touches(end);
        break;
      }
    }
    // The displaced edge goes to the place the fitting one left, and the edges between stay put.
    // This exchange decides which edge opens a later chain.
    std::swap(list[next], list[fit]);
    const PolyEdge edge = at(next);
    if (ahead) {
      end = edge.otherEnd(end);
    } else if (edge.touches(start)) {
      start = edge.otherEnd(start);
      // The new edge moves to the front of its chain, and the chain's other edges each move one
      // place on in unchanged order.
      std::rotate(list.begin() + chainStart, list.begin() + next, list.begin() + next + 1);
    } else {
      chainStart = next;
      start = edge.a;
      end = edge.b;
      ++chain;
    }
    list[ahead ? next : chainStart].chain = chain;
  }
  // Signs are set once the order is final. An edge is backward if the next one in its chain does
  // not touch its second vertex, and the last edge if the one before does not touch its first. The
  // edge before may already be negative, hence std::abs. A chain of one edge stays positive.
  for (std::size_t k = 0; k < list.size(); ++k) {
    const int chainOf = list[k].chain;
    if (k + 1 < list.size() && list[k + 1].chain == chainOf) {
      if (!at(k + 1).touches(at(k).b)) list[k].chain = -chainOf;
    } else if (k > 0 && std::abs(list[k - 1].chain) == chainOf && !at(k - 1).touches(at(k).a)) {
      list[k].chain = -chainOf;
    }
  }
  return list;
}

/// What any ordering into chains must give, whichever edge it picks: every edge once, and chains numbered 1, 2, ... in
/// list order. Where no two edges join the same two vertices, as in a solid, the signs say the way of travel: within a
/// chain each edge starts where the one before it ended, and no edge of a later chain touches either end of an earlier
/// one, or that chain would have taken it. (The signs compare each edge with its neighbour alone, so two edges between
/// the same vertices may be given one way.)
void expectChainsHold(const std::vector<PolyEdge>& edges, const std::vector<ChainedEdge>& list) {
  std::vector<int> seen;
  for (const ChainedEdge& entry : list) seen.push_back(entry.edge);
  std::ranges::sort(seen);
  std::vector<int> all(edges.size());
  std::iota(all.begin(), all.end(), 1);
  ASSERT_EQ(seen, all);

  std::set<std::pair<int, int>> ends;
  // std::minmax returns references to the two converted numbers, which last until the end of this
  // statement; insert copies them in time.
  for (const PolyEdge& edge : edges) ends.insert(std::minmax<int>(edge.a, edge.b));
  const bool simple = ends.size() == edges.size();

  const auto from = [&](const ChainedEdge& entry) {
    const PolyEdge& edge = edges[entry.edge - 1];
    return entry.chain > 0 ? edge.a : edge.b;
  };
  const auto to = [&](const ChainedEdge& entry) { return edges[entry.edge - 1].otherEnd(from(entry)); };
  for (std::size_t first = 0, last = 0; first < list.size(); first = last) {
    const int chain = std::abs(list[first].chain);
    // Each chain must be numbered one above the chain before it, so a gap or a number used again
    // further down fails here.
    ASSERT_EQ(chain, first == 0 ? 1 : std::abs(list[first - 1].chain) + 1);
    for (last = first + 1; last < list.size() && std::abs(list[last].chain) == chain; ++last)
      if (simple) {
        ASSERT_EQ(from(list[last]), to(list[last - 1])) << "chain " << chain;
      }
    if (!simple) continue;
    const int start = from(list[first]), end = to(list[last - 1]);
    for (std::size_t later = last; later < list.size(); ++later) {
      const PolyEdge& edge = edges[list[later].edge - 1];
      ASSERT_FALSE(edge.touches(start) || edge.touches(end)) << "chain " << chain;
    }
  }
}

TEST_F(FacetToolkit, EdgesAreChainedAsPlainScansWould) {
  std::mt19937 random{3};
  for (int trial = 0; trial < 3000; ++trial) {
    const int vertices = 2 + random() % 8;
    std::vector<PolyEdge> edges(1 + random() % 9);
    for (PolyEdge& edge : edges) {
      edge.a = static_cast<std::int16_t>(1 + random() % vertices);
      // The second vertex is 1 to vertices - 1 steps past the first, wrapped round, so no edge
      // joins a vertex to itself. With 4 vertices and a = 3 the sums 4, 5 and 6 become 4, 1 and 2.
      edge.b = static_cast<std::int16_t>(edge.a % vertices + 1 + random() % (vertices - 1));
      if (edge.b > vertices) edge.b = static_cast<std::int16_t>(edge.b - vertices);
    }
    std::vector<ChainedEdge> list;
    for (int edge : oneTo(static_cast<int>(edges.size()))) list.push_back({edge, 0});
    sorbo2(edges.data(), static_cast<int>(list.size()), list.data(), error);
    // An ASSERT that fails in the helper leaves the helper alone, and this loop goes on to compare
    // the same list with the scans.
    expectChainsHold(edges, list);
    const std::vector<ChainedEdge> expected = chainsByScans(edges);
    for (std::size_t k = 0; k < list.size(); ++k)
      ASSERT_EQ(std::pair(list[k].edge, list[k].chain), std::pair(expected[k].edge, expected[k].chain)) << trial;
  }
}

TEST_F(FacetToolkit, TheDiagnosticHooksOnlyClearTheirErrorWords) {
  OwnedPolySolid cube = cubeFacets().solid();
  const Words before = wordsOf(cube);
  std::array<int, 4> errors{5, 5, 5, 5};
  chtest(1, *cube, 1, errors[0]);
  chdunf(nullptr, nullptr, nullptr, nullptr, nullptr, errors[1]);
  ystdun(nullptr, errors[2]);
  ystdut(nullptr, nullptr, nullptr, errors[3]);
  for (void (*hook)() : {chdump, chucod, chufac, jfdum1, jfdum2, jfdump}) hook();
  EXPECT_EQ(errors, (std::array{0, 0, 0, 0}));
  EXPECT_EQ(wordsOf(cube), before);
  EXPECT_EQ(takeReports(), Reports{});
}

}  // namespace
}  // namespace yelt
