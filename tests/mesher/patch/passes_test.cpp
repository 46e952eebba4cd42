// The cells of the two passes tile a trimmed face, however its boundary meets the grid.
#include <algorithm>
#include <cmath>
#include <random>

#include "mesher/input.h"
#include "mesher/options.h"
#include "mesher/pass_driver.h"
#include "standin/control.h"
#include "standin/entities/model.h"
#include "standin/topology/face.h"
#include "support/elements.h"
#include "support/status.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/mesher/patch/trimmed_faces.h"

namespace yelt::meshtest {
namespace {

using samples::Polygon;

const Polygon kSquare{{0, 0}, {24, 0}, {24, 24}, {0, 24}};

Polygon squareHole(Vec2 centre, double radius) {
  return {centre + Vec2{radius, radius}, centre + Vec2{radius, -radius}, centre - Vec2{radius, radius},
          centre + Vec2{-radius, radius}};
}
Polygon diamondHole(Vec2 centre, double radius) {
  return {centre + Vec2{radius, 0}, centre - Vec2{0, radius}, centre - Vec2{radius, 0}, centre + Vec2{0, radius}};
}

/// The step that cuts 24 units into that many intervals.
double stepFor(int intervals) { return 1.001 * std::sqrt(2.0) * 24 / intervals; }

Element flatFace(const std::vector<Polygon>& rings) {
  std::vector<Outline> loops;
  for (const Polygon& ring : rings) loops.push_back(polygonOnPlane(ring));
  return trimmedFace(standin::createPlane({}), loops);
}

double areaOfAll(const std::vector<Polygon>& rings) {
  double area = 0;
  for (const Polygon& ring : rings) area += areaOf(ring);
  return area;
}

/// The parameter is the option that leaves the borders as they were sampled.
class PatchPasses : public HostTest, public ::testing::WithParamInterface<int> {
 protected:
  PatchPasses() {
    presetDisplay();
    using namespace mesher::Option;
    setOptions({{RawBorders, GetParam()}, {TolerateFailures, 0}, {PointData, mesher::PointBit::Coordinates}});
  }

  /// Seen from above, the triangles all face up, and cover `area` once with that many holes.
  static TriangleMesh expectTiled(Element face, double sag, double step, double area, int holes, double slack = 1e-9) {
    MeshRun run{face, sag, step};
    EXPECT_EQ(run.error, 0) << ::testing::PrintToString(takeReports());
    if (run.error != 0) return {};

    const TriangleMesh mesh = trianglesOf(run);
    double up = 0, down = 0;
    for (const Triangle& triangle : mesh.triangles) {
      const auto [a, b, c] = mesh.corners(triangle);
      const double signedArea = cross(b - a, c - a).z / 2;
      (signedArea > 0 ? up : down) += signedArea;
    }
    EXPECT_NEAR(up, area, slack);
    EXPECT_NEAR(down, 0, slack / 10);
    const Measures found = measure(mesh);
    EXPECT_EQ(found.overusedEdges, 0);
    EXPECT_EQ(found.eulerNumber, 1 - holes);
    return mesh;
  }
};

TEST_P(PatchPasses, TileAFlatFaceWhereverItsBoundaryMeetsTheGrid) {
  const Polygon comb{{0, 0}, {24, 0}, {24, 24}, {9, 24}, {9, 3}, {6, 3}, {6, 24}, {0, 24}};
  const struct {
    const char* name;
    int intervals;
    std::vector<Polygon> rings;
  } cases[] = {
      {"one cell, one contour", 1, {kSquare}},
      {"one cell with two holes", 1, {kSquare, squareHole({6, 6}, 2), diamondHole({16, 16}, 3)}},
      {"a hole within a whole cell", 3, {kSquare, squareHole({12, 12}, 2)}},
      {"a hole that is a cell", 3, {kSquare, squareHole({12, 12}, 4)}},
      {"a hole about a node", 2, {kSquare, squareHole({12, 12}, 2)}},
      {"a hole that touches a line", 3, {kSquare, diamondHole({10, 12}, 2)}},
      {"a hole that touches all sides of its cell", 3, {kSquare, diamondHole({12, 12}, 4)}},
      {"a hole through nodes", 6, {kSquare, diamondHole({12, 12}, 8)}},
      {"a slope through nodes", 6, {{{0, 0}, {24, 0}, {0, 24}}}},
      {"steps along lines", 3, {{{0, 0}, {24, 0}, {24, 8}, {16, 8}, {16, 16}, {8, 16}, {8, 24}, {0, 24}}}},
      {"a cell in two regions", 2, {comb}},
      {"a hole in each of them", 2, {comb, squareHole({3, 18}, 1), squareHole({10.5, 18}, 1)}},
  };
  for (const auto& [name, intervals, rings] : cases) {
    SCOPED_TRACE(name);
    expectTiled(flatFace(rings), 0.01, stepFor(intervals), areaOfAll(rings), static_cast<int>(rings.size()) - 1);
    EXPECT_EQ(takeReports(), Reports{});
  }
}

/// A star with up to four holes. Its corners lie on a lattice, as the grid's lines do, but for `jitter`.
std::vector<Polygon> randomRings(std::mt19937& random, double jitter) {
  const auto pick = [&](int least, int most) { return least + static_cast<int>(random() % (most - least + 1)); };
  const auto shake = [&] { return jitter / 1000 * Vec2{1.0 * pick(-1000, 1000), 1.0 * pick(-1000, 1000)}; };

  std::vector<Polygon> rings(1);
  Vec2 rays[] = {{2, 0}, {2, 1}, {2, 2}, {1, 2}};
  for (int quarter = 0; quarter < 4; ++quarter)
    for (Vec2& ray : rays) {
      rings[0].push_back(Vec2{12, 12} + pick(4, 6) * ray + shake());
      ray = {-ray.y, ray.x};
    }
  for (const Vec2 centre : {Vec2{9, 9}, Vec2{15, 9}, Vec2{9, 15}, Vec2{15, 15}})
    if (const int shape = pick(0, 2))
      rings.push_back((shape == 1 ? squareHole : diamondHole)(centre + shake(), pick(1, 2)));
  return rings;
}

TEST_P(PatchPasses, TileRandomFacesThatNearlyMeetTheGrid) {
  std::mt19937 random{7};
  for (const double jitter : {0.0, 1e-12, 0.002, 0.02, 0.3})
    for (const int intervals : {1, 2, 3, 4, 6, 8, 12, 24}) {
      SCOPED_TRACE("jitter " + std::to_string(jitter) + ", " + std::to_string(intervals) + " intervals");
      const std::vector<Polygon> rings = randomRings(random, jitter);
      // A point within the merge distance of a line is moved onto it.
      expectTiled(flatFace(rings), 0.01, stepFor(intervals), areaOfAll(rings), static_cast<int>(rings.size()) - 1, 0.2);
    }
}

// The columns and rows get different numbers of lines, so a node taken with a neighbour's spacing would lie elsewhere.
TEST_P(PatchPasses, TileATrimmedSurfaceOfSeveralPatchesWithPointsOnIt) {
  std::mt19937 random{11};
  for (const auto& [columns, rows] : {std::pair{1, 1}, {3, 2}, {2, 5}, {12, 8}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows) + " patches");
    const Element surface = samples::freeFormSurface(columns, rows);
    const std::vector<Polygon> rings = randomRings(random, 0);
    std::vector<Outline> loops;
    for (Polygon ring : rings) {
      for (Vec2& corner : ring) corner = {1 + corner.x / 24 * columns, 1 + corner.y / 24 * rows};
      loops.push_back(polygonOnPatches(surface, ring));
    }

    const double area = areaOfAll(rings) * (60.0 / 24) * (40.0 / 24);
    const TriangleMesh mesh =
        expectTiled(trimmedFace(surface, loops), 0.02, 0, area, static_cast<int>(rings.size()) - 1, 1);
    const auto gapAt = [](const Vec3& point) { return std::abs(point.z - samples::freeFormHeight(point.x, point.y)); };
    for (const Triangle& triangle : mesh.triangles) {
      const auto [a, b, c] = mesh.corners(triangle);
      ASSERT_LT(gapAt(a), 1e-6);
      ASSERT_LT(gapAt((a + b + c) / 3), 1.5 * 0.02);
    }
  }
}

TEST_P(PatchPasses, KeepARoundBoundaryWithinTheSag) {
  // A corner may merge with a crossing 0.01 along its chord, which is 0.045 radians off the tangent.
  constexpr double kDeviation = 0.01 + 0.01 * 0.045;
  for (const double step : {0.0, 3.0}) {
    const Element washer =
        trimmedFace(standin::createPlane({}), {circleIn({}, {0, 0}, 10), circleIn({}, {0, 0}, -9.8)});
    const TriangleMesh mesh = expectTiled(washer, 0.01, step, kPi * (100 - 9.8 * 9.8), 1, 2 * kPi * 10 * 0.01);
    for (const Triangle& triangle : mesh.triangles) {
      const auto [a, b, c] = mesh.corners(triangle);
      for (const Vec3& probe : {a, (a + b) / 2, (b + c) / 2, (c + a) / 2})
        ASSERT_NEAR(length(probe), 9.9, 0.1 + kDeviation);
    }
  }
}

TEST_P(PatchPasses, CloseOverAHoleThatShrinksOntoALine) {
  const Polygon slit{{12, 5}, {11.9998, 6}, {12, 7}, {12.0002, 6}};
  MeshRun run{flatFace({kSquare, slit}), 0.5, stepFor(2)};
  ASSERT_EQ(run.error, 0);
  EXPECT_NEAR(measure(trianglesOf(run)).area, 24 * 24, 0.05);
}

/// A face of rings drawn on 24 by 24, stretched over the free-form surface of 60 by 40 in that many patches.
Element onFreeForm(const std::vector<Polygon>& rings, int columns = 3, int rows = 2) {
  const Element surface = samples::freeFormSurface(columns, rows);
  std::vector<Outline> loops;
  for (Polygon ring : rings) {
    for (Vec2& corner : ring) corner = {1 + corner.x / 24 * columns, 1 + corner.y / 24 * rows};
    loops.push_back(polygonOnPatches(surface, ring));
  }
  return trimmedFace(surface, loops);
}
constexpr double kFreeFormStretch = (60.0 / 24) * (40.0 / 24);

// At a sag of 0.3 a cell of the grid is a whole patch, which is far from flat.
TEST_P(PatchPasses, TileCoarseCellsOfACurvedSurfaceAroundHolesThatNearlyMeetTheirSides) {
  const struct {
    const char* name;
    std::vector<Polygon> rings;
  } cases[] = {
      // The diamond at (15, 9) touches the left side of its cell, and comes within the sag of the right one, beyond
      // which it lies once the cell is laid flat. Joined to the cell at the point they share, it would only be parted
      // from it there again; joined where it nearly meets the right side, it cuts the cell in two.
      {"a hole that touches one side of its cell",
       {{{21.99246, 11.99294},
         {23.99156, 17.99559},
         {24.00109, 23.99987},
         {15.99178, 20.00046},
         {12.00374, 20.00989},
         {7.0055, 21.99351},
         {0.00701, 23.99683},
         {3.99659, 16.00949},
         {2.00987, 12.00303},
         {-0.00929, 5.99011},
         {2.00144, 2.00898},
         {7.00855, 2.00544},
         {11.99916, 0.00373},
         {16.00882, 3.99616},
         {22.00636, 2.0041},
         {19.99998, 7.99133}},
        {{10.99941, 11.00059}, {10.99941, 7.00059}, {6.99941, 7.00059}, {6.99941, 11.00059}},
        {{15.99494, 8.9965}, {14.99494, 7.9965}, {13.99494, 8.9965}, {14.99494, 9.9965}},
        {{10.9905, 14.99141}, {8.9905, 12.99141}, {6.9905, 14.99141}, {8.9905, 16.99141}}}},
      // Laid flat, a cell beside one of the holes passes over itself; cut into triangles there, it would cover part of
      // the hole.
      {"a cell that folds over beside a hole",
       {{{23.99567, 12.00056},
         {21.99185, 17.00056},
         {24.00849, 23.99205},
         {18.00388, 24.00099},
         {11.9963, 22.00948},
         {6.00884, 24.00732},
         {4.00694, 19.99959},
         {1.99143, 17.00684},
         {3.99287, 11.99611},
         {3.99509, 8.00064},
         {4.0096, 3.99538},
         {5.99095, -0.0039},
         {11.99469, 3.99055},
         {17.99364, 0.00422},
         {23.99093, 0.00863},
         {20.0001, 7.99256}},
        {{10.99409, 8.99487}, {8.99409, 6.99487}, {6.99409, 8.99487}, {8.99409, 10.99487}},
        {{15.99319, 10.00726}, {15.99319, 8.00726}, {13.99319, 8.00726}, {13.99319, 10.00726}},
        {{10.00927, 14.99735}, {9.00927, 13.99735}, {8.00927, 14.99735}, {9.00927, 15.99735}}}},
  };
  for (const auto& [name, rings] : cases) {
    SCOPED_TRACE(name);
    expectTiled(onFreeForm(rings), 0.3, 0, areaOfAll(rings) * kFreeFormStretch, static_cast<int>(rings.size()) - 1, 1);
  }
}

// Beside a corner that nearly meets one of the grid's lines, a coarse cell folds over when laid flat, or the passes
// leave a sliver of three points between the line and the boundary that turns the wrong way. Either would give a
// triangle that runs backwards over the surface: the first four faces split a loop by a fixed pattern, the last two
// keep a lone triangle.
TEST_P(PatchPasses, TileCoarseCellsBesideACornerThatNearlyMeetsALine) {
  const struct {
    unsigned seed;
    int draws;  ///< the face is the last of that many drawn from the seed
  } cases[] = {{47, 6}, {101, 4}, {39, 24}, {122, 17}, {11, 11}, {45, 23}};
  for (const auto& [seed, draws] : cases) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", draw " + std::to_string(draws));
    std::mt19937 random{seed};
    std::vector<Polygon> rings;
    for (int draw = 0; draw < draws; ++draw) rings = randomRings(random, 0.02);
    const TriangleMesh mesh = expectTiled(onFreeForm(rings, 2, 5), 0.3, 0, areaOfAll(rings) * kFreeFormStretch,
                                          static_cast<int>(rings.size()) - 1, 1);
    // The surface is a height over x and y, so seen from above even a sliver faces up.
    for (const Triangle& triangle : mesh.triangles) {
      const auto [a, b, c] = mesh.corners(triangle);
      EXPECT_GT(cross(b - a, c - a).z, 0) << a << b << c;
    }
  }
}

TEST_P(PatchPasses, KeepThePiecesThatAHoleCutsOffWithinOneCell) {
  const auto lens = [](double y) { return Polygon{{0, y}, {12, y + 1}, {24, y}, {12, y - 1}}; };
  const Polygon outline{{0, 0}, {24, 0}, {24, 8}, {24, 16}, {24, 24}, {0, 24}, {0, 16}, {0, 8}};
  const std::vector<Polygon> rings{outline, lens(8), lens(16), squareHole({12, 20}, 1), squareHole({12, 4}, 1)};
  expectTiled(flatFace(rings), 0.01, 0, areaOfAll(rings), 4);
  EXPECT_EQ(takeReports(), Reports{});
}

Polygon slot(double left, double right, double low, double high) {
  return {{left, low}, {left, high}, {right, high}, {right, low}};
}

// At a sag of 0.5, points within 0.05 of a line are moved onto it, unless that would tangle the boundary.

TEST_P(PatchPasses, DoNotShutASlotOrTheTipOfANotch) {
  const Polygon notched{{0, 0}, {24, 0}, {24, 24}, {7, 24}, {6, 11.6}, {6, 24}, {0, 24}};
  const std::vector<Polygon> faces[] = {{kSquare, slot(11.96, 12.04, 3, 9)}, {notched}};
  for (const std::vector<Polygon>& rings : faces)
    for (const int intervals : {2, 6})
      expectTiled(flatFace(rings), 0.5, stepFor(intervals), areaOfAll(rings), static_cast<int>(rings.size()) - 1);
}

TEST_P(PatchPasses, CloseTheCellsBesideAThinWallOnALine) {
  const std::vector<Polygon> rings{kSquare, slot(11, 11.98, 1, 23), slot(12.02, 15, 5, 19)};
  MeshRun run{flatFace(rings), 0.5, stepFor(6)};
  ASSERT_EQ(run.error, 0);
  EXPECT_NEAR(measure(trianglesOf(run)).area, areaOfAll(rings), 0.04 * 22);
}

TEST_P(PatchPasses, TileAFaceWithCellsSmallerThanTheUsualMergeDistance) {
  std::mt19937 random{3};
  for (const int intervals : {8, 24, 48}) {
    constexpr double kScale = 0.05;
    std::vector<Polygon> rings = randomRings(random, 0);
    for (Polygon& ring : rings)
      for (Vec2& corner : ring) corner = kScale * corner;
    expectTiled(flatFace(rings), 0.5, kScale * stepFor(intervals), areaOfAll(rings), static_cast<int>(rings.size()) - 1,
                0.02);
  }
}

TEST_P(PatchPasses, RefuseALoopOutsideTheFirst) {
  const MeshRun run{flatFace({kSquare, squareHole({30, 12}, 2)}), 0.1};
  EXPECT_NE(run.error, 0);
  const Reports reports = takeReports();
  EXPECT_EQ(reports.at(0), (standin::SentReport{23, icodText(4, "YSYFR5")}));
  EXPECT_EQ(reports.at(1), (standin::SentReport{23, icodText(21, "YSYF22")}));
}

// With no grid piece in the patch, the host is asked whether each further loop lies in the first.
TEST_P(PatchPasses, StopWhereTheHostCannotTellWhetherALoopLiesInTheFirst) {
  const Element face = flatFace({kSquare, squareHole({12, 12}, 2)});
  ASSERT_TRUE(standin::failCallOf("coninc", 1, 77));
  EXPECT_EQ(MeshRun(face, 0.1).error, 77);
  EXPECT_TRUE(standin::callFailed());
  const Reports reports = takeReports();
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports[0], (standin::SentReport{77, icodText(3, "YSYFR5")}));
  EXPECT_EQ(reports[1], (standin::SentReport{77, icodText(21, "YSYF22")}));
}

// The nodes that the second pass puts inside a plane's patch are evaluated there: a host that cannot evaluate one ends
// the pass with its error word.
TEST_P(PatchPasses, StopWhereTheHostCannotPlaceAGridNodeOnThePlane) {
  const Element face = flatFace({kSquare});
  int inSecondPass = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("with evaluation " + std::to_string(n) + " failing");
    ASSERT_TRUE(standin::failCallOf("ypreva", n, 77));
    const int error = MeshRun(face, 0.1, 6).error;
    if (!standin::callFailed()) break;
    EXPECT_EQ(error, 77);
    const Reports reports = takeReports();
    ASSERT_GE(reports.size(), 2u);
    if (reports[0].text != "YSYF98;") continue;
    EXPECT_EQ(reports[0].code, 5077);
    EXPECT_EQ(reports[1], (standin::SentReport{77, icodText(15, "YSYF22")}));
    ++inSecondPass;
  }
  standin::failCall(0);
  EXPECT_GT(inSecondPass, 0);
}

TEST_P(PatchPasses, RefuseASurfaceWithoutTheLengthsOfAllItsPatches) {
  const Element surface = samples::freeFormSurface(2, 2);
  const Element face = trimmedFace(surface, {polygonOnPatches(surface, {{1, 1}, {3, 1}, {3, 3}})});
  standin::entity(surface).blocks[Block::Lengths].pop_back();
  const MeshRun run{face, 0.1};
  EXPECT_NE(run.error, 0);
  const Reports reports = takeReports();
  EXPECT_EQ(reports.at(0), (standin::SentReport{27, icodText(2, "YSYFA3")}));
  EXPECT_EQ(reports.at(1), (standin::SentReport{27, icodText(12, "YSYF21")}));
}

// A side along the strip crosses 299 lines, more than the crossing list holds without the host.
TEST_P(PatchPasses, ReportACrossingListThatCannotGrow) {
  const Element face = flatFace({{{0, 0}, {24, 0}, {24, 0.05}, {0, 0.05}}});
  const double step = stepFor(300);
  const std::int64_t before = standin::allocationCount();
  expectTiled(face, 0.01, step, 24 * 0.05, 0);
  const std::int64_t allocations = standin::allocationCount() - before;

  bool reported = false;
  for (std::int64_t n = 1; n <= allocations && !reported; ++n) {
    standin::failAllocation(static_cast<int>(n));
    const MeshRun run{face, 0.01, step};
    standin::failAllocation(0);
    const Reports reports = takeReports();
    reported = std::ranges::find(reports, standin::SentReport{36, icodText(8, "YSYFA7")}) != reports.end();
    if (reported) {
      EXPECT_EQ(reports.at(1), (standin::SentReport{36, icodText(15, "YSYF21")}));
    }
  }
  EXPECT_TRUE(reported);
}

INSTANTIATE_TEST_SUITE_P(RawBorders, PatchPasses, ::testing::Values(0, 1));

class SubPatchPasses : public HostTest {};

TEST_F(SubPatchPasses, KeepTheBoundaryThatTheSplitMade) {
  const Element surface = samples::freeFormSurface(1, 1);
  const Element face = trimmedFace(surface, {polygonOnPatches(surface, {{1, 1}, {2, 1}, {2, 2}, {1, 2}})});
  presetDisplay();
  setOptions({{mesher::Option::RepeatPasses, 1}});
  const MeshRun takesTheTolerances{face, 0.01};

  mesher::MesherRunArrays arrays;
  ASSERT_EQ(ysyt01(face, 0, nullptr, error), 0);
  for (int pass : {1, 2}) ASSERT_EQ(ysyne1(pass, arrays, error), 0);
  constexpr int kSubPatch = 2;
  for (int pass : {1, 2}) {
    ysyne2(pass, kSubPatch, arrays, error);
    EXPECT_EQ(error, 0);
  }

  ::testing::internal::CaptureStdout();
  ysysio(mesher::ContextMode::Dump, kSubPatch, error);
  const std::string dump = ::testing::internal::GetCapturedStdout();
  const auto valueOf = [&](const std::string& label) {
    return std::stoi(dump.substr(dump.find(label) + label.size()));
  };
  // The sub-patch is the whole surface: its boundary runs round the grid, whose edges lie within.
  const int columns = valueOf("NIU  ="), rows = valueOf("NIV  =");
  EXPECT_GT(columns * rows, 4);
  EXPECT_EQ(valueOf("NBXSOM =") - columns * rows - 10, 2 * (columns - 1) + 2 * (rows - 1));

  for (WorkAreaDescriptor& area : arrays.areas) platform::detes64(area.handle);
  ysysi2(mesher::SpareMode::Release, error);
  ysyt03();
}

// A refusal of the host that fails the pass is reported with the step that met it, but in the making of the exact-size
// copies at the end, which are its last two allocations and are not reported.
class BoundaryPass : public HostTest {};

TEST_F(BoundaryPass, ReportsEachRefusedAllocationThatFailsIt) {
  const Element face = flatFace({kSquare, squareHole({12, 12}, 5)});
  presetDisplay();
  const MeshRun takesTheTolerances{face, 0.01, stepFor(4)};
  takeReports();

  const auto passOne = [&](int failing) {
    mesher::MesherRunArrays arrays;
    EXPECT_EQ(ysyt01(face, 0, nullptr, error), 0);
    standin::failAllocation(failing);
    const std::int64_t before = standin::allocationCount();
    ysyne2(1, 1, arrays, error);
    const bool failed = error != 0;
    const std::int64_t made = standin::allocationCount() - before;
    standin::failAllocation(0);
    for (WorkAreaDescriptor& area : arrays.areas) platform::detes64(area.handle);
    ysysi2(mesher::SpareMode::Release, error);
    ysyt03();
    return failed ? -1 : made;
  };
  const std::int64_t allocations = passOne(0);
  ASSERT_GT(allocations, 2);
  ASSERT_EQ(takeReports(), Reports{});
  for (int n = 1; n <= allocations - 2; ++n) {
    const bool failed = passOne(n) < 0;
    const Reports reports = takeReports();
    EXPECT_TRUE(!failed || std::ranges::any_of(reports,
                                               [](const standin::SentReport& report) {
                                                 return report.code == Status::NoMemory &&
                                                        report.text.find("YSYF21") != std::string::npos;
                                               }))
        << "allocation " << n << ": " << ::testing::PrintToString(reports);
  }
}

// The patch's sides along u have no length, so its size along u is taken from its middle curve along v, whose 23
// coefficients need more room than a curve usually does.
TEST_F(BoundaryPass, ReportsAMiddleCurveThatFindsNoRoom) {
  standin::PatchShape patch{2, 23, std::vector<Vec3>(46)};
  patch.coefficients[1] = {10, 0, 0};
  patch.coefficients[2] = {0, 10, 0};
  standin::SurfaceShape shape;
  shape.columns = shape.rows = 1;
  shape.patches = {patch};
  const Element surface = standin::createSurface(shape);
  standin::setBlock(surface, Block::Lengths, std::vector<platform::PatchSideLengths>{{{}, 10, 10, 0, 0}});
  const Element face = trimmedFace(surface, {polygonOnPatches(surface, {{1, 1}, {2, 1}, {2, 2}, {1, 2}})});
  presetDisplay();
  setOptions({{mesher::Option::TolerateFailures, 0}});

  bool reported = false;
  failEachAllocation([&] {
    const MeshRun run{face, 0.1};
    const Reports reports = takeReports();
    reported = reported || std::ranges::find(reports, standin::SentReport{36, icodText(11, "YSYFA3")}) != reports.end();
  });
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace yelt::meshtest
