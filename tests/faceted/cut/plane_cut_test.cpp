#include "faceted/cut/plane_cut.h"

#include <cstring>
#include <random>

#include "faceted/checks/validity.h"
#include "faceted/cut/crossings.h"
#include "faceted/cut/planar_cycles.h"
#include "faceted/cut/split_edge.h"
#include "faceted/cut/subsets.h"
#include "faceted/inertia.h"
#include "faceted/loose_array.h"
#include "platform/commons.h"
#include "samples/polygons.h"
#include "samples/polyhedra.h"
#include "samples/solids.h"
#include "support/elements.h"
#include "support/status.h"
#include "tests/faceted/shapes.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

OwnedPolySolid copyOf(const PackedPolySolid& solid, int spareUnits = 0) {
  OwnedPolySolid copy{solid.units() + spareUnits};
  std::memcpy(copy.block().data(), &solid, solid.units() * kUnitBytes);
  return copy;
}

OwnedPolySolid recordOf(const samples::Sample& sample) {
  return copyOf(*PackedPolySolid::in(blockOf(sample.pieces[0], Block::Header)));
}

double areaOf(const PackedPolySolid& solid) {
  InertiaSums sums;
  int error = 0;
  EXPECT_EQ(inepol(solid, solid, {}, sums, error), 0);
  return sums.measure;
}

/// A copy of a solid, cut by normal . p = distance.
class Cut {
 public:
  Cut(const PackedPolySolid& whole, const Vec3& normal, double distance) {
    if (!array().reserve(whole.units())) return;
    std::memcpy(array().data(), &whole, whole.units() * kUnitBytes);
    platform::PlaneData plane;
    platform::eparmp(normal.x, normal.y, normal.z, -distance, plane);
    std::int64_t vertexFlags = 0, edgeFlags = 0, faceFlags = 0;
    solco2(plane, platform::data, nullptr, platform::data, capacity_, start_, handle_, platform::data, sectionStart_,
           sectionHandle_, sectionEdges, platform::data, vertexFlags, edgeFlags, loopFlags_, faceFlags, flagHandle_,
           loops, error);
  }
  ~Cut() {
    for (int* handle : {&handle_, &sectionHandle_, &flagHandle_}) releaseLooseArray(*handle);
  }

  PackedPolySolid& solid() { return array().solid(); }
  int capacity() const { return capacity_; }

  OwnedPolySolid part(SideFlag side) {
    OwnedPolySolid part{solid().units()};
    int units = 0;
    soelfc(solid(), entryAt<SideFlag>(platform::data, loopFlags_), side, *part, units, error);
    return part;
  }

  /// Whether an even number of the section's edges meet at every vertex.
  bool outlineIsClosed() {
    std::vector<int> ends(solid().vertexCount + 1);
    for (int edge : Table<std::int16_t>{entryAt<std::int16_t>(platform::data, sectionStart_), sectionEdges})
      for (int vertex : {solid().edges()[edge].a, solid().edges()[edge].b}) ++ends[vertex];
    return std::all_of(ends.begin(), ends.end(), [](int count) { return count % 2 == 0; });
  }

  int error = 36;
  int loops = 0;
  int sectionEdges = 0;

 private:
  SolidArray array() { return {platform::data, start_, handle_, capacity_}; }

  std::int64_t start_ = 1, sectionStart_ = 0, loopFlags_ = 0;
  int handle_ = 0, capacity_ = 0, sectionHandle_ = 0, flagHandle_ = 0;
};

/// Each part is well formed and keeps to its side, and together they have the area of the whole.
void expectCleanCut(const PackedPolySolid& whole, const Vec3& direction, double distance, double areaTolerance = 1e-9) {
  SCOPED_TRACE(::testing::Message() << "plane " << direction << " at " << distance);
  Cut cut{whole, direction, distance};
  if (cut.error == kWhollyOnOneSide) return;
  ASSERT_EQ(cut.error, 0) << ::testing::PrintToString(takeReports());

  double area = 0;
  for (SideFlag side : {PlaneSide::OnPlane, PlaneSide::Negative, PlaneSide::Positive}) {
    OwnedPolySolid part = cut.part(side);
    ASSERT_NE(PackedPolySolid::in(part.block()), nullptr);
    area += areaOf(*part);
    for (const Vec3& vertex : part->vertices()) {
      const double height = (dot(direction, vertex) - distance) / length(direction);
      EXPECT_TRUE(side == PlaneSide::Positive || height < 1e-9);
      EXPECT_TRUE(side == PlaneSide::Negative || height > -1e-9);
    }
  }
  EXPECT_NEAR(area, areaOf(whole), areaTolerance);
  EXPECT_TRUE(cut.outlineIsClosed() || areaOf(*cut.part(PlaneSide::OnPlane)) > 0);

  OwnedPolySolid compact = copyOf(cut.solid());
  std::vector<int> numbers(compact->edgeCount + compact->vertexCount);
  soelba(numbers.data(), *compact, *compact);
  soelpt(numbers.data(), *compact, *compact, *compact);
  EXPECT_EQ(verdictOn(*compact, CheckLevel::ClosedSolid, CheckMode::Quick), 0);
}

using PlaneCut = HostTest;

TEST_F(PlaneCut, PassesThroughTheVeryCornerOfAHole) {
  const OwnedPolySolid frame = samples::prismPolyhedron(
      {samples::rectangleRing({-6, -5}, {7, 6}), samples::rectangleRing({-4, 0}, {0, 2})}, 0, 1);
  expectCleanCut(*frame, {1, -0.1, 0}, -0.0015);
}

TEST_F(PlaneCut, DividesACube) {
  struct Case {
    Vec3 normal;
    double distance;
    int vertices, edges, loops, sectionEdges;
  };
  for (const Case& c : {Case{{0, 0, 1}, 0.5, 12, 20, 10, 4}, Case{{1, 1, 1}, 1.5, 14, 24, 12, 6},
                        Case{{1, -1, 0}, 0, 8, 14, 8, 4}, Case{{1, 1, 1}, 1, 8, 15, 9, 3}}) {
    SCOPED_TRACE(c.normal);
    Cut cut{*cubeFacets().solid(), c.normal, c.distance};
    ASSERT_EQ(cut.error, 0);
    EXPECT_EQ((std::vector<int>{cut.solid().vertexCount, cut.solid().edgeCount, cut.loops, cut.sectionEdges}),
              (std::vector{c.vertices, c.edges, c.loops, c.sectionEdges}));
    EXPECT_EQ(verdictOn(cut.solid()), 0);
  }
}

TEST_F(PlaneCut, OnlyMarksASolidThatItMisses) {
  for (const auto& [distance, mark] : {std::pair{-1.0, 4096}, {0.0005, 4096}, {0.9995, 0}, {2.0, 0}}) {
    Cut cut{*cubeFacets().solid(), {0, 0, 1}, distance};
    EXPECT_EQ(cut.error, 6);
    for (const PolyFace& face : cut.solid().faces()) EXPECT_EQ(face.mark, mark);
  }
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(PlaneCut, KeepsASheetThatLiesInThePlane) {
  Cut cut{*Facets{{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}, {{1, 2, 3}}}.solid(), {0, 0, 1}, 2};
  EXPECT_EQ(std::pair(cut.error, cut.solid().faces().nth(1).mark), std::pair(6, 4096));
}

TEST_F(PlaneCut, ListsTwiceAnEdgeThatTouchesThePlaneFromWithin) {
  // The plane meets the bottom of a notch. The outline has two edges in each cap and one in each side.
  const samples::Polygon notched{{0, 0}, {4, 0}, {4, 2}, {2, 1}, {0, 2}};
  EXPECT_EQ(Cut(*recordOf(samples::facetedPrism({notched}, 1)), {0, 1, 0}, 1).sectionEdges, 6 + 2);
  // Here it meets the tip of a tooth instead, and crosses the wall beside it.
  const samples::Polygon toothed{{0, 0}, {4, 0}, {3, 2}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  EXPECT_EQ(Cut(*recordOf(samples::facetedPrism({toothed}, 1)), {0, 1, 0}, 2).sectionEdges, 4);
}

TEST_F(PlaneCut, PassesThroughAnyThreeCornersOfAPlateWithHoles) {
  const OwnedPolySolid plate =
      recordOf(samples::facetedPrism({{{0, 0}, {12, 0}, {12, 12}, {10, 12}, {9, 9}, {8, 12}, {4, 12}, {4, 10}, {0, 10}},
                                      {{1, 1}, {3, 1}, {3, 3}, {1, 3}},
                                      {{5, 2}, {6, 1}, {7, 2}, {6, 3}},
                                      {{5, 5}, {7, 5}, {7, 7}, {6, 6}, {5, 7}},
                                      {{9, 5}, {11, 6}, {9, 7}}},
                                     2));
  std::mt19937 random{1};
  const auto anyCorner = [&] { return plate->vertices()[1 + random() % plate->vertexCount]; };
  for (int trial = 0; trial < 300 && !HasFailure(); ++trial) {
    const Vec3 a = anyCorner(), b = anyCorner();
    const Vec3 normal = cross(b - a, trial % 2 ? Vec3{0, 0, 1} : anyCorner() - a);
    if (normal != Vec3{}) expectCleanCut(*plate, normal, dot(normal, a));
  }
}

TEST_F(PlaneCut, ThePartsAddUpForAnyPlane) {
  const samples::Polygon u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  const samples::Polygon square{{0, 0}, {3, 0}, {3, 3}, {0, 3}};
  const auto diamond = [](double x, double y) {
    return samples::Polygon{{x - 0.5, y}, {x, y - 0.5}, {x + 0.5, y}, {x, y + 0.5}};
  };

  std::mt19937 random{7};
  const auto within = [&](double low, double high) { return low + (high - low) * random() / random.max(); };
  for (const OwnedPolySolid& solid :
       {cubeFacets().solid(), recordOf(samples::facetedPrism({u}, 2)),
        recordOf(samples::facetedPrism({square, diamond(1, 1), diamond(2, 2), diamond(2.25, 0.75)}, 2))}) {
    for (int trial = 0; trial < 300 && !HasFailure(); ++trial) {
      const Vec3 normal{within(-1, 1), within(-1, 1), within(-1, 1)};
      // A vertex within the tolerance moves onto the plane, and takes a little area with it.
      expectCleanCut(*solid, normal, dot(normal, {within(0, 3), within(0, 3), within(0, 2)}), 1e-2);
    }
    // Through vertices, along edges and in the planes of faces.
    for (const Vec3& normal :
         {Vec3{1, 0, 0}, Vec3{0, -1, 0}, Vec3{1, 1, 0}, Vec3{1, -1, 0}, Vec3{0, 1, 1}, Vec3{1, 1, 1}, Vec3{-1, 2, 1}})
      for (const Vec3& vertex : solid->vertices()) expectCleanCut(*solid, normal, dot(normal, vertex));
  }
}

TEST_F(PlaneCut, TriangulatesAPieceThatIsNotFlat) {
  const samples::Polygon hexagon{{0, 0}, {2, -1}, {4, 0}, {4, 2}, {2, 3}, {0, 2}};
  OwnedPolySolid prism = recordOf(samples::facetedPrism({hexagon}, 1));
  for (Vec3& vertex : prism->vertices())
    if (vertex.x == 2 && vertex.y == 3) vertex.z += 0.01;
  prism->box.zMax += 0.01f;

  expectCleanCut(*prism, {1, 0, 0}, 0.5, 1e-3);
  EXPECT_EQ(takeReports().back(), (standin::SentReport{-2, "PHFAC0T;"}));
}

TEST_F(PlaneCut, MergesTheNewVerticesOfASliver) {
  // The two long edges from the apex to the short side of the base meet the plane 0.0005 apart.
  const OwnedPolySolid spike =
      Facets{{{0, 0, 0}, {0.005, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {{3, 2, 1}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}}}.solid();
  Cut cut{*spike, {0, 0, 1}, 9};
  ASSERT_EQ(cut.error, 0) << ::testing::PrintToString(takeReports());
  const OwnedPolySolid base = cut.part(PlaneSide::Negative);
  EXPECT_EQ(std::pair(int{base->vertexCount}, int{base->edgeCount}), std::pair(5, 7));
}

TEST_F(PlaneCut, MendsAJunctionOnAnOverlappingEdge) {
  // Vertex 5 splits the edge from 1 to 2 in the front face only; a face without area closes the gap.
  const OwnedPolySolid solid = Facets{{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {1, 0, 0}},
                                      {{3, 2, 1}, {1, 5, 2, 4}, {2, 3, 4}, {3, 1, 4}, {1, 2, 5}}}
                                   .solid();
  OwnedPolySolid mended = copyOf(*solid, 10);
  int stub = 0, overlapping = 0;
  for (int n : mended->edges().numbers()) {
    const PolyEdge& edge = mended->edges()[n];
    if (edge.touches(1) && edge.touches(5)) stub = n;
    if (edge.touches(1) && edge.touches(2)) overlapping = n;
  }

  CrossingRecord crossing{5, static_cast<std::int16_t>(stub), static_cast<std::int16_t>(stub)};
  std::vector<SideFlag> edgeSides(mended->edgeCount, PlaneSide::Negative), loopSides(5), faceSides(5),
      candidates(mended->edgeCount);
  const SideFlag vertexSides[] = {1, 2, 1, 1, 0};
  ASSERT_EQ(soprg2(4, *mended, *mended, mended->vertices().data(), &crossing, candidates.data(), edgeSides.data(),
                   vertexSides, loopSides.data(), faceSides.data(), error),
            0);

  EXPECT_TRUE(mended->edges()[overlapping].touches(5) && mended->edges()[overlapping].touches(2));
  EXPECT_EQ(edgeSides[overlapping - 1], PlaneSide::Positive);
  EXPECT_EQ(mended->faces().nth(1).loops().nth(1).runs().nth(1).edgeCount, 4);
  EXPECT_NEAR(areaOf(*mended), areaOf(*solid), 1e-12);
}

TEST_F(PlaneCut, LeavesTheSmoothEdgesOfUncutLoopsSmooth) {
  OwnedPolySolid cube = cubeFacets().solid();
  somrbr(0, 1, cube->edgeCount, cube->edges().data());
  Cut cut{*cube, {1, 1, 1}, 0.5};
  for (const PolyEdge& edge : cut.solid().edges()) {
    const bool atFarCorner =
        cut.solid().vertices()[edge.a] == Vec3{1, 1, 1} || cut.solid().vertices()[edge.b] == Vec3{1, 1, 1};
    EXPECT_EQ(edge.mark, atFarCorner ? 1 : 0);
  }
}

TEST_F(PlaneCut, FailsCleanlyWithoutMemory) {
  const OwnedPolySolid prism =
      recordOf(samples::facetedPrism({{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}, 2));
  failEachAllocation([&] {
    const Cut cut{*prism, {0, 1, 0}, 2};
    EXPECT_TRUE(cut.error != 0 ? standin::allocationFailed() : cut.sectionEdges == 8);
  });
}

TEST_F(PlaneCut, ReservesRoomByItsCrossings) {
  // Four crossing edges beside one corner of a prism with 202 faces: the reserve is 18 * 4 + 2 * 16 + 42 / 4 - 21.
  samples::Polygon outline;
  for (Vec2 point : samples::regularOutline({0, 0}, 1000, 200)) outline.push_back(point);
  const OwnedPolySolid prism = recordOf(samples::facetedPrism({outline}, 1));
  standin::failAllocation(5);  // the split records, after the copy, the flags, the growth and the flags again
  const Cut cut{*prism, {1, 0, 0}, 999.99};
  EXPECT_EQ(takeReports().back(), (standin::SentReport{Status::NoMemory, icodText(9, "SOLCO2")}));
  EXPECT_EQ(cut.capacity(), prism->units() + 93);
}

TEST_F(PlaneCut, MergingFailsCleanlyWithoutMemory) {
  const OwnedPolySolid spike =
      Facets{{{0, 0, 0}, {0.005, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {{3, 2, 1}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}}}.solid();
  int mergeRefusals = 0;
  failEachAllocation([&] {
    Cut cut{*spike, {0, 0, 1}, 9};
    const Reports reports = takeReports();
    if (cut.error == 0) {
      const OwnedPolySolid base = cut.part(PlaneSide::Negative);
      if (!standin::allocationFailed()) {
        EXPECT_EQ(std::pair(int{base->vertexCount}, int{base->edgeCount}), std::pair(5, 7));
      }
      return;
    }
    EXPECT_EQ(cut.error, Status::NoMemory);
    EXPECT_TRUE(standin::allocationFailed());
    mergeRefusals += std::find(reports.begin(), reports.end(),
                               standin::SentReport{Status::NoMemory, icodText(5, "SOPRG1")}) != reports.end();
  });
  // The group, the first member's edges, the other member's edges and those that it brings.
  EXPECT_GE(mergeRefusals, 4);
}

TEST_F(PlaneCut, SplitsAnEdgeOnlyAtAPointOnIt) {
  const OwnedPolySolid cube = cubeFacets().solid();
  const Vec3 a = cube->vertices()[cube->edges()[1].a], b = cube->vertices()[cube->edges()[1].b];
  struct Case {
    Vec3 point;
    int error, edge;
  };
  for (const Case& c : {Case{between(a, b, 0.5), 0, 13}, Case{between(a, b, 0.0005), 0, 1},
                        Case{{0.5, 0.5, 0.5}, 102, 1}, Case{between(a, b, 1.5), 103, 1}}) {
    OwnedPolySolid found = copyOf(*cube, kUnitsPerSplit), told = found;
    int edge = 1;
    LoopPlace loops[2]{};
    plyapt(*found, *found, edge, c.point, loops, error);
    EXPECT_EQ(std::pair(error, edge), std::pair(c.error, c.edge));
    EXPECT_EQ(verdictOn(*found, CheckLevel::ClosedSolid, CheckMode::Quick), 0);
    if (edge == 1) continue;

    std::uint64_t values[13] = {42};
    edge = 1;
    ASSERT_EQ(plyap2(*told, *told, edge, c.point, loops, values, error), 0);
    EXPECT_EQ(values[12], 42u);
    EXPECT_EQ(std::memcmp(&*found, &*told, found->units() * kUnitBytes), 0);

    // Told the loops, the other entries make the same split; only the first of them still tests the point.
    for (const bool tests : {true, false}) {
      OwnedPolySolid split = copyOf(*cube, kUnitsPerSplit);
      edge = 1;
      if (tests)
        plyap1(*split, *split, edge, {0.5, 0.5, 0.5}, loops, error);
      else
        plyap4(*split, *split, edge, nullptr, nullptr, c.point, loops, error);
      EXPECT_EQ(std::pair(error, edge), tests ? std::pair(102, 1) : std::pair(0, 13));
      if (tests) plyap1(*split, *split, edge, c.point, loops, error);
      EXPECT_EQ(std::memcmp(&*found, &*split, found->units() * kUnitBytes), 0);
    }
    takeReports();

    // Without the vertex, which its caller adds, the edges and loops are those of the full split.
    OwnedPolySolid bare = copyOf(*cube, kUnitsPerSplit);
    edge = 1;
    ASSERT_EQ(plyap3(*bare, *bare, edge, nullptr, nullptr, loops, error), 0);
    EXPECT_EQ(std::tuple(edge, int{bare->vertexCount}, bare->edgeTableUnit), std::tuple(13, 8, cube->edgeTableUnit));
    EXPECT_EQ(std::memcmp(bare->edges().data(), found->edges().data(), found->edgeCount * sizeof(PolyEdge)), 0);
    EXPECT_EQ(std::memcmp(&bare->faces().nth(1), &found->faces().nth(1),
                          (bare->edgeTableUnit - bare->firstFaceUnit()) * kUnitBytes),
              0);
  }
}

// An edge that a broken record names more often than in two loops has its uses listed in a work array: without one, a
// split in the loops that are given fails with 36.
TEST_F(PlaneCut, ListsTheManyUsesOfAnEdgeOnlyWithRoomForThem) {
  OwnedPolySolid cube = cubeFacets().solid();
  LoopPlace loops[2]{};
  int edge = 1;
  const Vec3 middle = between(cube->vertices()[cube->edges()[1].a], cube->vertices()[cube->edges()[1].b], 0.5);
  OwnedPolySolid found = copyOf(*cube, kUnitsPerSplit);
  ASSERT_EQ(plyapt(*found, *found, edge, middle, loops, error), 0);

  // The bottom's run fills words 17 to 21 of its six units; the three after it name the edge too.
  PolyLoop& bottom = firstLoopOf(cube);
  ASSERT_EQ(std::pair(int{bottom.units}, int{bottom.runs().nth(1).edgeCount}), std::pair(6, 4));
  std::fill_n(reinterpret_cast<std::int16_t*>(&bottom) + 21, 3, std::int16_t{1});
  const int failures = failEachAllocation([&] {
    OwnedPolySolid split = copyOf(*cube, kUnitsPerSplit);
    edge = 1;
    plyap1(*split, *split, edge, middle, loops, error);
    if (standin::allocationFailed()) {
      EXPECT_EQ(error, Status::NoMemory);
      EXPECT_EQ(takeReports(), (Reports{{Status::NoMemory, icodText(0, "PLYAPT")}}));
    } else {
      EXPECT_EQ(std::pair(error, edge), std::pair(0, 13));
      const auto run = [](OwnedPolySolid& solid) {
        const Table<std::int16_t> edges = firstRunOf(solid);
        return std::vector<int>(edges.begin(), edges.end());
      };
      EXPECT_EQ(run(split), run(found));
    }
  });
  EXPECT_EQ(failures, 2);
}

class PlanarCycles : public HostTest {
 protected:
  using Loops = std::vector<std::vector<std::vector<int>>>;

  void addSquare(double low, double high) {
    const auto first = static_cast<std::int16_t>(vertices.size() + 1);
    vertices.insert(vertices.end(), {{low, low, 0}, {high, low, 0}, {high, high, 0}, {low, high, 0}});
    for (int i = 0; i < 4; ++i)
      edges.push_back({static_cast<std::int16_t>(first + i), static_cast<std::int16_t>(first + (i + 1) % 4), 3});
  }

  Loops loopsOf(const std::vector<std::int16_t>& numbers, int mode = 0, const Vec3& normal = {0, 0, 1}) {
    std::vector<std::vector<std::uint64_t>> areas(5, std::vector<std::uint64_t>(200));
    auto& list = *reinterpret_cast<PlanarEdgeList*>(areas[0].data());
    list.count = static_cast<std::int16_t>(numbers.size());
    std::copy(numbers.begin(), numbers.end(), list.edges().begin());
    Loops loops;
    if (solfa0(mode, vertices.data(), edges.data(), normal, list, *reinterpret_cast<VertexFanTable*>(areas[1].data()),
               *reinterpret_cast<EdgeCycleTable*>(areas[2].data()),
               *reinterpret_cast<CycleNestingTable*>(areas[3].data()),
               *reinterpret_cast<CyclePolygonTable*>(areas[4].data()), error) != 0)
      return loops;
    for (const PolyLoop& loop : list.loops()) {
      loops.emplace_back();
      for (const PolyRun& run : loop.runs()) loops.back().emplace_back(run.edges().begin(), run.edges().end());
    }
    return loops;
  }

  std::vector<Vec3> vertices;
  std::vector<PolyEdge> edges;
};

TEST_F(PlanarCycles, FormLoopsWithHolesAndIslands) {
  for (double inset : {0, 1, 2}) addSquare(inset, 6 - inset);
  edges.push_back({1, 3, 0});
  EXPECT_EQ(loopsOf({1, 2, 3, 4, 13, 13}), (Loops{{{1, 2, 13}}, {{13, 3, 4}}}));
  EXPECT_EQ(loopsOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), (Loops{{{1, 2, 3, 4}, {8, 7, 6, 5}}, {{9, 10, 11, 12}}}));

  loopsOf({1, 2, 3, 4, 13});
  EXPECT_EQ(takeReports(), (Reports{{89, icodText(1, "SOLF01")}, {89, icodText(1, "SOLFA0")}}));
}

TEST_F(PlanarCycles, TurnRunsByTheNormalsSideAndRefuseWhatTheModeForbids) {
  addSquare(0, 6);
  addSquare(1, 5);
  // Seen from below, the outer boundary is written against its walk and the hole along it.
  EXPECT_EQ(loopsOf({1, 2, 3, 4, 5, 6, 7, 8}, 0, {0, 0, -1}), (Loops{{{4, 3, 2, 1}, {5, 6, 7, 8}}}));

  // An edge from vertex 1 to itself: a cycle of its own only where the mode allows one.
  edges.push_back({1, 1, 3});
  EXPECT_EQ(loopsOf({9}, CycleMode::AllowSingleEdge), (Loops{{{9}}}));
  EXPECT_EQ(takeReports(), Reports{});
  EXPECT_EQ(loopsOf({9}), Loops{});
  EXPECT_EQ(takeReports(),
            (Reports{{89, icodText(2, "SOLFA2")}, {89, icodText(3, "SOLF02")}, {89, icodText(2, "SOLFA0")}}));
  // Beside the square's two edges at that vertex it has no angle to be sorted by.
  EXPECT_EQ(loopsOf({1, 2, 3, 4, 9}, CycleMode::AllowSingleEdge), Loops{});
  EXPECT_EQ(takeReports(),
            (Reports{{89, icodText(2, "SOLFA2")}, {89, icodText(2, "SOLF01")}, {89, icodText(1, "SOLFA0")}}));
  EXPECT_TRUE(std::all_of(edges.begin(), edges.end(), [](const PolyEdge& edge) { return edge.mark == 3; }));

  // A triangle whose first side lies along the square's bottom cannot be placed inside or outside it.
  const auto first = static_cast<std::int16_t>(vertices.size() + 1);
  vertices.insert(vertices.end(), {{2, 0, 0}, {4, 0, 0}, {3, 2, 0}});
  for (int i = 0; i < 3; ++i)
    edges.push_back({static_cast<std::int16_t>(first + i), static_cast<std::int16_t>(first + (i + 1) % 3), 3});
  EXPECT_EQ(loopsOf({1, 2, 3, 4, 10, 11, 12}), Loops{});
  EXPECT_EQ(takeReports(), (Reports{{89, icodText(1, "SOLF04")}, {89, icodText(3, "SOLFA0")}}));
  EXPECT_EQ(loopsOf({1, 2, 3, 4, 10, 11, 12}, CycleMode::LeaveMarksAlone | CycleMode::AllowSingleEdge), Loops{});
  EXPECT_EQ(takeReports(), (Reports{{89, icodText(1, "SOLF04")}, {89, icodText(3, "SOLFA0")}}));
}

// At a vertex of four entries, an exit followed by two unused copies of one edge turns the walk back along the first
// of them; a second such turn in one cycle is a fault. The triangle 1 (0, 0), 2 (2, 0), 3 (1, 1) with one side listed
// three times shows both.
TEST_F(PlanarCycles, TurnBackAlongACopyOfAnEdgeOncePerCycle) {
  vertices = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}};
  edges = {{1, 2, 3}, {1, 3, 3}, {2, 3, 3}};

  // The bottom three times: at 2 the walk turns back along another copy to 1, a cycle of two copies of one edge,
  // which the marks forbid.
  EXPECT_EQ(loopsOf({1, 1, 1, 2, 3}, CycleMode::LeaveMarksAlone), (Loops{{{1, 1}}, {{1, 3, 2}}}));
  EXPECT_EQ(takeReports(), Reports{});
  EXPECT_EQ(loopsOf({1, 1, 1, 2, 3}), Loops{});
  EXPECT_EQ(error, 257);
  EXPECT_EQ(takeReports(), (Reports{{257, icodText(2, "SOLF02")}, {257, icodText(2, "SOLFA0")}}));

  // The right side three times: the walk turns at 2 towards 3, and at 3 would turn again.
  for (int mode : {0, CycleMode::LeaveMarksAlone}) {
    EXPECT_EQ(loopsOf({1, 2, 3, 3, 3}, mode), Loops{});
    EXPECT_EQ(takeReports(), (Reports{{89, icodText(6, "SOLF02")}, {89, icodText(2, "SOLFA0")}}));
  }
  EXPECT_TRUE(std::all_of(edges.begin(), edges.end(), [](const PolyEdge& edge) { return edge.mark == 3; }));
}

TEST_F(PlanarCycles, AFailedWalkKeepsTheDisplayCodes) {
  addSquare(0, 1);
  loopsOf({1, 1});
  EXPECT_EQ(error, 257);
  EXPECT_EQ(edges[0].mark, 3);
}

}  // namespace
}  // namespace yelt
