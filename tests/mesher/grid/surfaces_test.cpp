// Whole surfaces through the grid tessellator, judged against their closed forms.
#include <cmath>

#include "mesher/grid/patchwork.h"
#include "mesher/grid/refinement.h"
#include "mesher/grid/tessellator.h"
#include "mesher/options.h"
#include "mesher/output/normals.h"
#include "platform/surface_grids.h"
#include "samples/shapes.h"
#include "samples/solids.h"
#include "standin/geometry/surface.h"
#include "tests/mesher/grid/grid_fixture.h"
#include "visual/display/table_strips.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;

// A surface with its closed form. Both functions take a point in space, not parameters, so they
// can also judge points inside a flat triangle that lie slightly off the surface. The type given
// to make decides the route through the tessellator: 5 gives a patchwork that can be refined, 47 a
// single grid.
struct KnownSurface {
  const char* name;
  Element (*make)(int type);
  Vec3 (*normalAt)(const Vec3&);
  double (*distanceFrom)(const Vec3&);
};

// The normal of z = f(x, y) is (-fx, -fy, 1). Central differences over 2h give the slopes, and
// scaling the whole vector by 2h saves the divisions.
Vec3 freeFormNormal(const Vec3& p) {
  constexpr double h = 1e-4;
  const auto height = samples::freeFormHeight;
  return normalized({height(p.x - h, p.y) - height(p.x + h, p.y), height(p.x, p.y - h) - height(p.x, p.y + h), 2 * h});
}

// Tests pick entries by index, 0 for the free form and 1 for the half sphere, so the order
// matters. The free form's distance is the vertical gap times the z part of the normal, a close
// estimate for small gaps: on a slope of 45 degrees a gap of 0.1 counts as 0.07.
const KnownSurface kSurfaces[] = {
    {"free form", [](int type) { return samples::freeFormSurface(3, 2, {}, type); }, freeFormNormal,
     [](const Vec3& p) { return std::abs(p.z - samples::freeFormHeight(p.x, p.y)) * freeFormNormal(p).z; }},
    {"half sphere", halfSphere, [](const Vec3& p) { return normalized(p); },
     [](const Vec3& p) { return std::abs(length(p) - 10); }},
    {"cone",
     [](int type) {
       return standin::createSurface(samples::roundWall({}, 10, 0, 10, {0, 3}), type);
     },
     [](const Vec3& p) {
       // The wall falls at 45 degrees, so its normal leans equally outwards and upwards. On the
       // axis the outward part has no direction, and callers must not rely on the result there.
       return normalized(normalized(Vec3{p.x, p.y, 0}) + Vec3{0, 0, 1});
     },
     [](const Vec3& p) { return std::abs(std::hypot(p.x, p.y) + p.z - 10) / std::sqrt(2); }}};

// Samples each triangle at 36 evenly spread points, its corners and sides included, and returns
// the largest distance found. The true maximum may lie between samples, so this is a lower bound
// of it.
double worstDeviation(const Result& result, const KnownSurface& surface) {
  constexpr int kParts = 7;
  const TriangleMesh mesh = result.mesh();
  double worst = 0;
  for (const Triangle& triangle : mesh.triangles) {
    const auto [a, b, c] = mesh.corners(triangle);
    for (int i = 0; i <= kParts; ++i)
      for (int j = 0; i + j <= kParts; ++j)
        worst = std::max(worst, surface.distanceFrom((i * a + j * b + (kParts - i - j) * c) / kParts));
  }
  return worst;
}

/// A sewn disc of triangles on the surface, each with its own normal, which points as the surface's does.
void expectFaithful(const Result& result, const KnownSurface& surface) {
  result.expectSewn();
  // Euler's formula for a disc, points - bars + cells = 1. A square cut in two gives 4 - 5 + 2 =
  // 1. A hole, a second piece or a point that no cell uses changes the sum.
  EXPECT_EQ(result.points.size() - result.bars.size() + result.header.cellCount, 1);
  // The corners lie on the surface itself, so the sag is used up only between them.
  for (const Vec3& point : result.points) ASSERT_LT(surface.distanceFrom(point), 1e-7);
  for (const Polygon& cell : result.cells) {
    ASSERT_EQ(cell.corners.size(), 3u);
    const Vec3 a = result.points[cell.corners[0]], b = result.points[cell.corners[1]],
               c = result.points[cell.corners[2]];
    ASSERT_TRUE(isNear(cell.normal, normalized(cross(b - a, c - a)), 1e-7));
    // A dot product above 0.5 allows up to 60 degrees between the two normals, which leaves room
    // for coarse meshes but not for a turned triangle.
    ASSERT_GT(dot(cell.normal, surface.normalAt((a + b + c) / 3)), 0.5);
  }
}

using GridSurfaces = GridTest;

TEST_F(GridSurfaces, TrianglesKeepWithinTheSagAndNormalsAreTheSurfaces) {
  for (const KnownSurface& surface : kSurfaces)
    for (double sag : {0.5, 0.1, 0.01}) {
      SCOPED_TRACE(testing::Message() << surface.name << " at " << sag);
      const int table = triangulate(tessellate(surface.make(5), sag));
      ASSERT_EQ(ysynrm(table, error), 0);
      const Result result{table};
      expectFaithful(result, surface);
      EXPECT_LE(worstDeviation(result, surface), sag);
      // The lower bound catches a mesh that keeps the sag only by being far too fine.
      EXPECT_GE(worstDeviation(result, surface), sag / 10);
      ASSERT_EQ(result.normals.size(), result.points.size());
      for (int point : result.points.numbers()) {
        const Vec3 at = result.points[point];
        EXPECT_NEAR(length(result.normals[point]), 1, 1e-12);
        // At the cone's apex the closed form has no normal, so near the z axis only the unit
        // length is checked.
        if (std::hypot(at.x, at.y) > 1e-6) {
          ASSERT_TRUE(isNear(result.normals[point], surface.normalAt(at), 1e-6));
        }
      }
    }
}

TEST_F(GridSurfaces, RefinementReachesTheValueAskedFor) {
  for (const KnownSurface& surface : kSurfaces)
    for (const auto& [sag, value] : {std::pair{0.5, 0.2}, {2.0, 0.05}, {0.1, 0.03}, {0.1, 0.007}, {1.0, 0.01}}) {
      SCOPED_TRACE(testing::Message() << surface.name << " from " << sag << " to " << value);
      const Element element = surface.make(5);
      const int table = triangulate(tessellate(element, sag));
      // The second handle starts at -1, so that the 0 expected below must have been written by the
      // call and cannot be left over.
      int refined = 0, again = -1;
      ASSERT_EQ(yszraf(element, value, table, refined, error), 0);
      ASSERT_NE(refined, 0);
      const Result result{refined};
      expectFaithful(result, surface);
      EXPECT_LE(worstDeviation(result, surface), value);
      EXPECT_EQ(yszraf(element, value, refined, again, error), 0);
      EXPECT_EQ(again, 0) << "no triangle was left waiting";
      // Refinement makes a new table, and the one it started from must still be whole.
      Result{table}.expectSewn();
    }
}

// Here a triangle has to split a bar that it shares with a good triangle of an earlier patch.
TEST_F(GridSurfaces, RefinementCrossesPatchBorders) {
  const Element element = kSurfaces[0].make(5);
  int refined = 0, again = -1;
  ASSERT_EQ(yszraf(element, 0.0025, triangulate(tessellate(element, 0.1)), refined, error), 0);
  Result{refined}.expectSewn();
  EXPECT_EQ(yszraf(element, 0.0025, refined, again, error), 0);
  EXPECT_EQ(again, 0);
}

TEST_F(GridSurfaces, APassThatOutgrowsItsRoomStopsAndLeavesItsSourceUsable) {
  const Element element = halfSphere();
  const int table = triangulate(tessellate(element, 0.5));
  const TessResultTable& source = *locateResult(table, error);
  std::vector<BarTriangles> adjacency(source.barCount);
  int fresh = 0, goOn = -1, stop = 0, nextRecords = 0;
  // The room offered is just the bars and cells the source already has, so a pass at 0.01 over a
  // mesh made at 0.5 runs out of it. That is no error: the call returns 0 and tells of it through
  // stop.
  ASSERT_EQ(yszrf1(table, patchDataOf(element), 0.01, adjacency.data(), {source.barCount, source.cellCount}, fresh,
                   goOn, stop, nextRecords, error),
            0);
  EXPECT_EQ(stop, -1);
  EXPECT_LE(locateResult(fresh, error)->cellCount, source.cellCount);
  ASSERT_EQ(yszrf0(table, error), 0);
  ASSERT_EQ(ysynrm(table, error), 0);
  expectFaithful(Result{table}, kSurfaces[1]);
}

// The free form spans 60 by 40, so 12 by 10 patches measure 5 by 4 each.
TEST_F(GridSurfaces, CellsAreListedByPatchWithTheirBoxes) {
  const int table = tessellate(samples::freeFormSurface(12, 10), 0.5, 2, 0);
  const Result result{table};
  EXPECT_EQ(result.header.element, 77);
  EXPECT_EQ(result.header.normals, 0);
  for (const TessBar& bar : result.bars) ASSERT_LE(distance(result.points[bar.start], result.points[bar.end]), 2);
  for (const Polygon& cell : result.cells) {
    // Opposite corners of a four-sided cell give a centre well inside its patch, away from the
    // borders where the division could round either way. A centre at x = 12.3 belongs to column 1
    // + 2 = 3.
    const Vec3 centre = between(result.points[cell.corners[0]], result.points[cell.corners[2]], 0.5);
    ASSERT_EQ(cell.column, 1 + static_cast<int>(centre.x / 5));
    ASSERT_EQ(cell.row, 1 + static_cast<int>(centre.y / 4));
  }
  for (const TessNode& patch : locateTable(result.header.patches, error).as<TessNode>()) {
    EXPECT_NEAR(patch.box.xMin, 5 * (patch.column - 1), 1e-4);
    EXPECT_NEAR(patch.box.yMax, 4 * patch.row, 1e-4);
  }
  EXPECT_EQ(locateTable(result.header.groups, error).record<TessNode>()->box, result.header.box);
  EXPECT_NEAR(result.header.box.xMax, 60, 1e-4);
}

TEST_F(GridSurfaces, ASplineSurfaceGetsOneGridFromTheHostsCounts) {
  const KnownSurface& surface = kSurfaces[0];
  const Element element = surface.make(47);
  // At the reference sag, 0.03, every patch gets one point more than the host asks for.
  int width = 1;
  // One grid serves the whole surface, so a column takes the largest count among its rows, and
  // neighbouring columns share a line of points. Largest counts of 4, 3 and 5 would give a width
  // of 1 + 12 = 13.
  for (int column : oneTo(3)) {
    int most = 0;
    for (int row : oneTo(2)) {
      int patch[] = {column, row}, counts[2];
      ASSERT_EQ(platform::yprndi(element, patch, 1, counts, error), 0);
      most = std::max(most, counts[0]);
    }
    width += most;
  }
  const int table = triangulate(tessellate(element, 0.03));
  ASSERT_EQ(ysynrm(table, error), 0);
  const Result result{table};
  // Points are numbered along x first, so the point numbered width ends the first row, at x = 60
  // and y = 0.
  EXPECT_TRUE(isNear(result.points[width], {60, 0, samples::freeFormHeight(60, 0)}));
  EXPECT_EQ(result.header.sag, 0.03);
  expectFaithful(result, surface);
  EXPECT_LE(worstDeviation(result, surface), 0.03);
  for (int point : result.points.numbers()) {
    const TessParameter& where = result.parameters[point];
    // Each of the three columns is 20 wide: column 2 with fraction 0.5 lies at x = 30.
    ASSERT_NEAR(result.points[point].x, 20 * (where.column - 1 + where.fraction.x), 1e-9);
    ASSERT_TRUE(isNear(result.normals[point], surface.normalAt(result.points[point]), 1e-6));
  }

  // A grid of this type is not refined: even for a much finer value the call succeeds and gives
  // the handle 0.
  int refined = -1;
  EXPECT_EQ(yszraf(element, 0.001, table, refined, error), 0);
  EXPECT_EQ(refined, 0);
  Vec3 lowest, highest;
  ASSERT_EQ(platform::ysrxyz(halfSphere(47), lowest, highest, error), 0);
  EXPECT_TRUE(isNear(lowest, {-10, 0, -10}, 1e-6) && isNear(highest, {10, 10, 10}, 1e-6));
}

TEST_F(GridSurfaces, ASurfaceWithoutNormalsFailsOnlyOnTheGridRoute) {
  // The patch maps (u, v) to (u + v, 0, 0). Both derivatives are (1, 0, 0), their cross product is
  // zero, and no normal exists anywhere.
  const standin::SurfaceShape line{1, 1, {{2, 2, {{}, {1, 0, 0}, {1, 0, 0}, {}}}}, standin::SurfaceKind::General, {}};
  // The loop binds to a member of the temporary Result, which keeps the whole Result alive until
  // the loop ends.
  for (const Vec3& normal : Result{tessellate(standin::createSurface(line, 47), 0.1)}.normals)
    EXPECT_EQ(normal, (Vec3{1, 0, 0}));
  int table = 0;
  EXPECT_EQ(yszbcv(standin::createSurface(line, 5), 0, 0.1, 1, 0.1, 1, 1, table, error), 1);
  expectReport(4710, 13, "YSZBCV");
}

TEST_F(GridSurfaces, Refusals) {
  const Element surface = samples::freeFormSurface();
  const struct {
    Element element;
    double sag, step;
    int status, reportedStep;
  } cases[] = {{surface, 0.0004, 1, 4773, 2},
               {surface, 0.1, 0.0009, 186, 4775},
               {surface, 0.1, 0.001, 36, 10},  // billions of points
               {samples::freeFormBlock().faces.back(), 0.1, 1, 4772, 6}};
  for (const auto& [element, sag, step, status, reportedStep] : cases) {
    int table = -1;
    EXPECT_EQ(yszbcv(element, 0, sag, step, sag, step, 1, table, error), 1);
    EXPECT_EQ(table, 0);
    expectReport(status, reportedStep, "YSZBCV");
  }

  int refined = 0;
  EXPECT_EQ(yszraf(surface, 0.01, tessellate(surface, 0.0005), refined, error), 1);
  // Here the first report is compared, the one from the routine that found the error, and not the
  // last as in expectReport.
  EXPECT_EQ(takeReports().at(0), (standin::SentReport{4775, icodText(2, "YSZRFI")}));
}

TEST_F(GridSurfaces, TheMesherGivesOneTableWhoseStripsCoverIt) {
  for (const auto& [type, ratio] : {std::pair{5, 1.0f}, {5, 0.99f}, {5, 0.4f}, {47, 0.4f}}) {
    const KnownSurface& surface = kSurfaces[type == 5 ? 1 : 0];
    const Element element = surface.make(type);
    ysyohl(0, 0, error);
    setOptions({{Option::PointData, PointBit::All}});
    setRatio(Option::RefinementRatio, ratio);
    MeshRun run{element, 0.1, 0, {element}};
    ASSERT_EQ(run.error, 0);
    const FaceResult entry = run.out4.table<FaceResult>()[1];
    EXPECT_EQ(entry.face, element);
    const Result result{entry.result};
    EXPECT_EQ(result.header.complete, 1);
    expectFaithful(result, surface);
    // The ratio scales the sag only where refinement takes place: type 5 at 0.4 must keep within
    // 0.04, type 47 still within 0.1.
    EXPECT_LE(worstDeviation(result, surface), type == 5 ? ratio * 0.1 : 0.1);
    ASSERT_EQ(result.normals.size(), result.points.size());
    for (int point : result.points.numbers())
      ASSERT_TRUE(isNear(result.normals[point], surface.normalAt(result.points[point]), 1e-4));

    ScopedDescriptor vertices{EntryKind::Bits64}, normals{EntryKind::Bits64}, strips;
    ASSERT_EQ(yszfan(1, {}, entry.result, 0, platform::data, vertices, platform::data, normals, platform::data, strips,
                     error),
              0);
    TriangleMesh mesh = result.mesh();
    // Measured before the triangles are cleared. The points stay, and the triangles are then
    // rebuilt from the strips alone.
    const Measures expected = measure(mesh);
    mesh.triangles.clear();
    // The table is a run of records of varying length, each a head followed by head.count point
    // numbers. With a count of 5 the next head begins 5 words after the end of this one. The
    // numbers start at 1, hence the - 1.
    for (const int* word = strips.table<int>().begin(); word != strips.table<int>().end();) {
      const auto& head = *reinterpret_cast<const display::StripGroupHead*>(word);
      word += head.kWords;
      for (const auto& [a, b, c] : expandRecord(head.kind, head.count))
        mesh.triangles.push_back({{word[a] - 1, word[b] - 1, word[c] - 1}, {}, 0});
      word += head.count;
    }
    EXPECT_EQ(mesh.triangles.size(), result.cells.size());
    // The number of triangles alone would not notice one drawn twice in place of another; the
    // volume and the free edges do.
    EXPECT_NEAR(measure(mesh).volume, expected.volume, 1e-6);
    EXPECT_EQ(measure(mesh).freeEdges, expected.freeEdges);
  }
}

/// What a result holds, to compare two results by.
struct Contents {
  std::vector<Vec3> points, normals;
  std::vector<int> bars, corners;

  // Copies everything out, because a Result only refers to its tables and these are deleted before
  // the comparison. Values are compared exactly, without a tolerance.
  explicit Contents(const Result& result)
      : points(result.points.begin(), result.points.end()), normals(result.normals.begin(), result.normals.end()) {
    for (const TessBar& bar : result.bars) bars.insert(bars.end(), {bar.start, bar.end, bar.kind});
    for (const Polygon& cell : result.cells) corners.insert(corners.end(), cell.corners.begin(), cell.corners.end());
  }
  bool operator==(const Contents&) const = default;
};

// A store may move every table whenever it makes, grows or deletes one; the results are then those of a store that
// keeps its tables in place.
TEST_F(GridSurfaces, AStoreThatMovesItsTablesGivesTheSameResults) {
  for (const KnownSurface& surface : kSurfaces)
    for (int type : {5, 47}) {
      SCOPED_TRACE(testing::Message() << surface.name << " of type " << type);
      const Element element = surface.make(type);
      std::vector<Contents> kept;
      for (bool moving : {false, true}) {
        standin::edgeAnswers().tablesMoveWithTheStore = moving;
        const int grid = tessellate(element, 0.5);
        const int triangles = triangulate(grid);
        int refined = 0;  // only a patchwork is refined
        ASSERT_EQ(yszraf(element, 0.2, triangles, refined, error), 0);
        ASSERT_EQ(refined != 0, type == 5);
        std::vector<int> tables{grid, triangles};
        if (refined != 0) tables.push_back(refined);
        // Read only once the last table has been made, since each call before may have moved the
        // earlier ones.
        for (int table : tables) kept.push_back(Contents{Result{table}});
        for (int& table : tables) {
          EXPECT_EQ(yszend(table, error), 0);
          EXPECT_EQ(table, 0);
        }
      }
      ASSERT_EQ(kept.size() % 2, 0u);
      EXPECT_FALSE(kept[0].normals.empty());
      // The first half comes from the store that keeps its tables in place, the second from the
      // one that moves them. Type 5 leaves three tables a pass, so 0 is compared with 3, 1 with 4
      // and 2 with 5; type 47 leaves two.
      for (std::size_t k = 0; k < kept.size() / 2; ++k)
        EXPECT_TRUE(kept[k] == kept[k + kept.size() / 2]) << "table " << k + 1;
    }
}

// The mesher's own route for a whole surface, refined and given its normals again, reads each table afresh after a
// call that may move it.
TEST_F(GridSurfaces, AWholeSurfaceIsMeshedAlikeByAStoreThatMovesItsTables) {
  ysyohl(0, 0, error);
  setOptions({{Option::PointData, PointBit::All}});
  setRatio(Option::RefinementRatio, 0.3f);
  const Element surface = halfSphere(5);
  std::vector<Contents> made;
  for (bool moving : {false, true}) {
    standin::edgeAnswers().tablesMoveWithTheStore = moving;
    MeshRun run{surface, 0.3, 0, {surface}};
    ASSERT_EQ(run.error, 0);
    // The handle is copied because yszend sets its argument to 0, and the contents must be taken
    // before that call.
    int table = run.out4.table<FaceResult>()[1].result;
    const Result result{table};
    EXPECT_EQ(result.normals.size(), result.points.size());
    result.expectSewn();
    made.push_back(Contents{result});
    EXPECT_EQ(yszend(table, error), 0);
  }
  EXPECT_FALSE(made[0].normals.empty());
  EXPECT_TRUE(made[0] == made[1]);
}

using GridMemory = HostTest;

// Based on HostTest, because GridTest would open the scope in its constructor. Here the opening
// belongs to the run whose allocations fail.
TEST_F(GridMemory, EveryAllocationMayFail) {
  ysyohl(0, 0, error);
  setOptions({{Option::PointData, PointBit::All}});
  setRatio(Option::RefinementRatio, 0.3f);
  for (int type : {5, 47}) {
    const Element surface = halfSphere(type);
    failEachAllocation([&] {
      // If the scope did not open, there is nothing to close, so ysyvou is skipped.
      if (ysyvin(ScopeMode::Outermost, error) != 0) return;
      {
        // The inner block destroys the run before ysyvou closes the scope.
        MeshRun run{surface, 0.3, 0, {surface}};
        EXPECT_TRUE(run.error == 0 || standin::allocationFailed());
        int table = run.error == 0 ? run.out4.table<FaceResult>()[1].result : 0;
        if (table != 0) Result{table}.expectSewn();
        // After a failed run the handle is 0, and deleting that must succeed as well.
        EXPECT_EQ(yszend(table, error), 0);
      }
      ysyvou(error);
    });
  }
  takeReports();
}

}  // namespace
}  // namespace yelt::meshtest
