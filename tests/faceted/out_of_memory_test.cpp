// What the faceted toolkit answers when its own lists cannot grow. It replaces the global allocator, which is why it is
// a program of its own: the others keep the sanitizers' checks of new and delete.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "faceted/cut/planar_cycles.h"
#include "faceted/edge_chains.h"
#include "faceted/triangulation/bridge_checks.h"
#include "faceted/triangulation/display_triangles.h"
#include "faceted/triangulation/hole_bridges.h"
#include "faceted/triangulation/split_loop.h"
#include "samples/polygons.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"
#include "tests/faceted/shapes.h"
#include "tests/fixture.h"
#include "tests/refused_allocations.h"

namespace yelt {
namespace {

using FacetedOutOfMemory = HostTest;

TEST_F(FacetedOutOfMemory, HoleBridgesEndWithTheStatusOfTablesNotObtained) {
  // Sixteen holes of 64 sides: the bridges' lists of corners are far longer than the refused length.
  samples::PlanarPolygon polygon{samples::perforatedSquare(4, 64)};
  const int corners = polygon.cornerCount(), holes = polygon.runs[0] - 1;
  const int merged = corners + 2 * holes;

  int refusals = 0;
  for (int granted = 0;; ++granted) {
    SCOPED_TRACE("with " + std::to_string(granted) + " long arrays granted");
    std::vector<std::int32_t> words(4 + 2 * merged);
    auto& boundary = *reinterpret_cast<DisplayContour*>(words.data());
    boundary.count = polygon.runs[1];
    std::copy_n(polygon.contour().entries().begin(), boundary.count, boundary.entries().begin());
    RetryTolerance closest{1e-6};
    takeReports();

    refusals::largeAllocationsBeforeRefusal = granted;
    ystccm(polygon.vertices.data(), corners, corners, polygon.runs.data(), polygon.contour(), boundary, closest, 1e-9,
           1, 1, 2, error);
    const bool refused = refusals::largeAllocationsBeforeRefusal < 0;
    refusals::largeAllocationsBeforeRefusal = -1;
    if (!refused) {
      EXPECT_EQ(std::pair(error, static_cast<int>(boundary.count)), std::pair(0, merged));
      break;
    }
    ++refusals;
    EXPECT_EQ(error, Status::NoMemory);
    EXPECT_EQ(takeReports(), (Reports{{Status::NoMemory, "ICOD =           1   (YSYCCM);"}}));
  }
  EXPECT_GT(refusals, 0);
}

// The ears of a polygon of 300 corners are cut in lists that are refused one after another; each time the polygon gets
// no triangles, and the solid stays as it was. The host's tables may be refused too, at their own steps, unless the
// host keeps them in a pool from the first run.
TEST_F(FacetedOutOfMemory, TriangulatorsEndWithTheStatusOfListsNotObtained) {
  constexpr int kCorners = 300;
  samples::PlanarPolygon polygon{{samples::regularOutline({0, 0}, 10, kCorners)}};
  const auto refusing = [](int granted, auto attempt) {
    refusals::largeAllocationsBeforeRefusal = granted;
    attempt();
    return std::exchange(refusals::largeAllocationsBeforeRefusal, -1) < 0;
  };

  const auto display = [&] {
    ScopedDescriptor table, clip;
    ystact(polygon.vertices.data(), kCorners, kCorners, polygon.normal, 0, polygon.contour(), polygon.runs.data(),
           platform::data, platform::data, table, clip, error);
    return error == 0 ? table.table<DisplayTriangleTable>(Origin::OneBelow)[1].count : 0;
  };
  ASSERT_EQ(display(), kCorners - 2);
  int granted = 0, ours = 0;
  for (int drawn = 0; refusing(granted, [&] { drawn = display(); }); ++granted) {
    SCOPED_TRACE("with " + std::to_string(granted) + " long arrays granted");
    EXPECT_EQ(std::pair(error, drawn), std::pair(Status::NoMemory, 0));
    const Reports reports = takeReports();
    if (reports.size() == 1) {
      EXPECT_TRUE(reports[0] == (standin::SentReport{Status::NoMemory, icodText(1, "YSTACT")}) ||
                  reports[0] == (standin::SentReport{Status::NoMemory, icodText(2, "YSTACT")}));
      continue;
    }
    ++ours;
    EXPECT_EQ(reports,
              (Reports{{Status::NoMemory, icodText(0, "YSTCTR")}, {Status::NoMemory, icodText(36, "YSTACT")}}));
  }
  EXPECT_GT(ours, 0);
  EXPECT_EQ(error, 0);

  OwnedPolySolid before = polygon.asSolid();
  const auto split = [&](OwnedPolySolid& solid) {
    std::int64_t start = 1;
    int handle = 0, capacity = solid.capacity(), total = 0, count = 0;
    const int faceUnit = solid->unitOf(&solid->faces().nth(1));
    int loopUnit = faceUnit + PolyFace::kHeadUnits;
    scatr0(&*solid, &*solid, start, handle, capacity, loopUnit, faceUnit, total, count, error);
    std::int64_t wide = handle;
    platform::detes64(wide);
    return count;
  };
  OwnedPolySolid warm = before;
  ASSERT_EQ(split(warm), kCorners - 2);
  takeReports();
  granted = 0;
  int count = 0;
  for (OwnedPolySolid solid = before; refusing(granted, [&] { count = split(solid); }); ++granted) {
    SCOPED_TRACE("with " + std::to_string(granted) + " long arrays granted");
    EXPECT_EQ(std::pair(error, count), std::pair(Status::NoMemory, 1));
    EXPECT_EQ(takeReports(), (Reports{{Status::NoMemory, icodText(7, "SCATR0")}}));
    EXPECT_EQ(wordsOf(solid), wordsOf(before));
    solid = before;
  }
  EXPECT_EQ(std::pair(error, count), std::pair(0, kCorners - 2));
  EXPECT_GT(granted, 0);
}

// A square with 300 square holes: its fans, its walk and its nesting each keep lists long enough to be refused. Each
// refusal is reported at the step of its phase, and the edges keep their marks.
TEST_F(FacetedOutOfMemory, PlanarCyclesEndWithTheStatusOfListsNotObtained) {
  std::vector<Vec3> vertices;
  std::vector<PolyEdge> edges;
  const auto addSquare = [&](Vec2 low, double side) {
    const int first = static_cast<int>(vertices.size()) + 1;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{side, 0}, Vec2{side, side}, Vec2{0, side}})
      vertices.push_back({low.x + corner.x, low.y + corner.y, 0});
    for (int i = 0; i < 4; ++i) edges.push_back({word(first + i), word(first + (i + 1) % 4), 3});
  };
  constexpr int kHoles = 300;
  addSquare({0, 0}, 100);
  for (int hole = 0; hole < kHoles; ++hole) addSquare({1.0 + 5 * (hole % 19), 1.0 + 5 * (hole / 19)}, 2);
  const int cycles = kHoles + 1, edgeCount = static_cast<int>(edges.size());

  std::vector<std::uint64_t> list(PlanarEdgeList::unitsFor(edgeCount, cycles)),
      fans(VertexFanTable::unitsFor(static_cast<int>(vertices.size()), 2 * edgeCount)),
      walks(EdgeCycleTable::unitsFor(cycles, edgeCount)), nesting(CycleNestingTable::unitsFor(cycles)),
      polygons(CyclePolygonTable::unitsFor(cycles, edgeCount));
  const auto runCounts = [&]() -> std::vector<int> {
    auto& head = *reinterpret_cast<PlanarEdgeList*>(list.data());
    std::fill(list.begin(), list.end(), 0);
    head.count = word(edgeCount);
    for (int n = 1; n <= edgeCount; ++n) head.edges()[n] = word(n);
    if (solfa0(0, vertices.data(), edges.data(), {0, 0, 1}, head, *reinterpret_cast<VertexFanTable*>(fans.data()),
               *reinterpret_cast<EdgeCycleTable*>(walks.data()), *reinterpret_cast<CycleNestingTable*>(nesting.data()),
               *reinterpret_cast<CyclePolygonTable*>(polygons.data()), error) != 0)
      return {};
    std::vector<int> counts;
    for (const PolyLoop& loop : head.loops()) counts.push_back(loop.runCount);
    return counts;
  };

  std::set<int> steps;
  for (int granted = 0;; ++granted) {
    SCOPED_TRACE("with " + std::to_string(granted) + " long lists granted");
    takeReports();
    refusals::largeAllocationsBeforeRefusal = granted;
    const std::vector<int> counts = runCounts();
    const bool refused = std::exchange(refusals::largeAllocationsBeforeRefusal, -1) < 0;
    EXPECT_TRUE(std::all_of(edges.begin(), edges.end(), [](const PolyEdge& edge) { return edge.mark == 3; }));
    if (!refused) {
      EXPECT_EQ(counts, std::vector{cycles});
      break;
    }
    EXPECT_EQ(error, Status::NoMemory);
    const Reports reports = takeReports();
    ASSERT_EQ(reports.size(), 2u);
    const int step = reports[1].text == icodText(1, "SOLFA0") ? 1 : reports[1].text == icodText(2, "SOLFA0") ? 2 : 3;
    const char* phases[] = {"SOLF01", "SOLF02", "SOLF04"};
    EXPECT_EQ(reports, (Reports{{Status::NoMemory, icodText(0, phases[step - 1])},
                                {Status::NoMemory, icodText(step, "SOLFA0")}}));
    steps.insert(step);
  }
  EXPECT_EQ(steps, (std::set{1, 2, 3}));
}

// A bridge is tested against the sides of 196 holes where they lie, with no list of them that could be refused.
TEST_F(FacetedOutOfMemory, BridgeTestsTakeNoMemory) {
  samples::PlanarPolygon polygon{samples::perforatedSquare(14, 4)};
  std::vector<std::int32_t> words(4 + 2 * polygon.runs[1]);
  auto& boundary = *reinterpret_cast<DisplayContour*>(words.data());
  boundary.count = polygon.runs[1];
  std::copy_n(polygon.contour().entries().begin(), boundary.count, boundary.entries().begin());
  const std::vector<int> connected(polygon.runs[0], 0);
  const auto crosses = [&](int holeVertex) {
    int hit = -1;
    refusals::largeAllocationsBeforeRefusal = 0;
    ystiba(1, holeVertex, polygon.vertices.data(), polygon.runs.data(), connected.data(), polygon.contour(), boundary,
           1e-9, 1, 2, hit, error);
    EXPECT_EQ(std::exchange(refusals::largeAllocationsBeforeRefusal, -1), 0);
    return std::pair(error, hit);
  };
  // From the corner at the origin to the nearest corner of the first hole, then across the square to the last.
  EXPECT_EQ(crosses(5), std::pair(0, 0));
  EXPECT_EQ(crosses(static_cast<int>(polygon.vertices.size())), std::pair(0, 1));
}

TEST_F(FacetedOutOfMemory, ChainsKeepTheListAsItWas) {
  // One path of edges k -> k + 1, listed from its far end: every edge but the last extends the chain before its start.
  constexpr int kEdges = 1000;
  static_assert(2 * kEdges * sizeof(int) >= refusals::kLargeBytes, "only long lists are refused");
  std::vector<PolyEdge> edges;
  std::vector<ChainedEdge> given;
  for (int k = 1; k <= kEdges; ++k) {
    edges.push_back({word(k), word(k + 1), 0});
    given.insert(given.begin(), {k, 0});
  }

  for (int granted = 0;; ++granted) {
    SCOPED_TRACE(::testing::Message() << granted << " long lists granted");
    std::vector<ChainedEdge> list = given;
    refusals::largeAllocationsBeforeRefusal = granted;
    const int result = sorbo2(edges.data(), kEdges, list.data(), error);
    const bool refused = std::exchange(refusals::largeAllocationsBeforeRefusal, -1) < 0;
    if (!refused) {
      ASSERT_EQ(result, 0);
      for (int k = 1; k <= kEdges; ++k) EXPECT_EQ(std::pair(list[k - 1].edge, list[k - 1].chain), std::pair(k, 1));
      EXPECT_GT(granted, 0);
      break;
    }
    EXPECT_EQ(std::pair(result, error), std::pair(1, Status::NoMemory));
    EXPECT_EQ(takeReports(), (Reports{{Status::NoMemory, icodText(0, "SOLCHR")}}));
    for (int k = 0; k < kEdges; ++k) EXPECT_EQ(std::pair(list[k].edge, list[k].chain), std::pair(given[k].edge, 0));
  }
}

}  // namespace
}  // namespace yelt
