/*
 * Reads a tessellator result back through its handles into plain polygons, and wraps the
 * tessellator calls so that a test can chain them. A handle from tessellate or unitGrid goes to
 * triangulate or straight into a Result. Result refers to the tables in place and copies only the
 * cells, so it must not be used after a call that moves or deletes those tables.
 */
#include "tests/mesher/grid/grid_fixture.h"

#include <map>

#include "mesher/grid/bar_chains.h"
#include "mesher/grid/cell_triangles.h"
#include "mesher/grid/patch_grid.h"
#include "mesher/grid/tessellator.h"
#include "samples/shapes.h"
#include "standin/geometry/surface.h"

namespace yelt::meshtest {

using namespace mesher;

namespace {

BlockView tableOf(int handle) {
  int error = 0;
  return locateTable(handle, error);
}

}  // namespace

// The header is bound first because every other member takes its handle and count from it; this
// relies on the declaration order in the struct. Parameters have no count of their own and are
// read with the point count, one for each point.
Result::Result(int handle)
    : header(*tableOf(handle).record<TessResultTable>()),
      points(tableOf(header.points).table<Vec3>(0, header.pointCount)),
      normals(tableOf(header.normals).table<Vec3>(0, header.normalCount)),
      parameters(tableOf(header.parameters).table<TessParameter>(0, header.pointCount)),
      bars(tableOf(header.bars).table<TessBar>(0, header.barCount)) {
  // Cells are reached through their patch, since the column and row stand only in the patch
  // record.
  forEachLinked<TessNode>(tableOf(header.patches), 1, [&](const TessNode& patch) {
    forEachLinked<TessCell>(tableOf(header.cells), patch.first, [&](const TessCell& cell) {
      const Table<const int> loop = cell.outerBars();
      Polygon polygon{{loop.begin(), loop.end()}, std::vector<int>(loop.size()), cell.normal, patch.column, patch.row};
      int error = 0;
      EXPECT_GE(cell.loopCount, 1);
      EXPECT_EQ(yszmas(ChainOutput::Numbers, loop.size(), loop.data(), bars.data(), points.data(),
                       polygon.corners.data(), nullptr, error),
                0);
      cells.push_back(polygon);
    });
  });
  // A cell that hangs in no patch's list, or in two, shows up here as a wrong total.
  EXPECT_EQ(static_cast<int>(cells.size()), header.cellCount);
}

TriangleMesh Result::mesh() const {
  TriangleMesh mesh;
  mesh.points.assign(points.begin(), points.end());
  // Corners 4, 5, 6, 7 give the triangles (3, 4, 5) and (3, 5, 6): table numbers start at 1, mesh
  // indices at 0.
  for (const Polygon& cell : cells)
    for (std::size_t k = 2; k < cell.corners.size(); ++k)
      mesh.triangles.push_back({{cell.corners[0] - 1, cell.corners[k - 1] - 1, cell.corners[k] - 1}, {}, 0});
  return mesh;
}

void Result::expectSewn() const {
  std::map<int, std::vector<int>> startsOfBar;
  for (const Polygon& cell : cells)
    for (std::size_t k = 0; k < cell.bars.size(); ++k) {
      ASSERT_TRUE(bars[cell.bars[k]].touches(cell.corners[k]));
      // Bar k must lead from corner k to corner k + 1, and the last bar back to corner 0.
      ASSERT_EQ(bars[cell.bars[k]].otherEnd(cell.corners[k]), cell.corners[(k + 1) % cell.bars.size()]);
      startsOfBar[cell.bars[k]].push_back(cell.corners[k]);
    }
  for (const auto& [bar, starts] : startsOfBar) {
    const bool onBorder = bars[bar].kind == BarKind::Border;
    ASSERT_EQ(starts.size(), onBorder ? 1u : 2u) << "bar " << bar;
    // Two cells that wind alike pass their common bar in opposite directions, so they start it at
    // different ends. Equal starts mean that one cell is turned over.
    ASSERT_TRUE(onBorder || starts[0] != starts[1]) << "bar " << bar;
  }
}

int GridTest::tessellate(Element surface, double sag, double step, int withNormals) {
  int table = 0;
  EXPECT_EQ(yszbcv(surface, 77, sag, step, sag, step, withNormals, table, error), 0) << error;
  return table;
}

int GridTest::triangulate(int table) {
  int copy = 0;
  EXPECT_EQ(yszetr(table, copy, error), 0) << error;
  return copy;
}

int GridTest::unitGrid(int nu, int nv) {
  // The vectors are the coefficients of 1, u, v and uv, so (u, v) maps to (nu * u, nv * v, 0).
  const standin::PatchShape flat{2, 2, {{}, {1.0 * nu, 0, 0}, {0, 1.0 * nv, 0}, {}}};
  const Element surface = standin::createSurface({1, 1, {flat}, standin::SurfaceKind::General, {}});
  int divisions = 0, table = 0;
  GridWindow window;
  EXPECT_EQ(yszpav(surface, window, window, error), 0);
  EXPECT_EQ(yszfon(surface, window, {0.1, 1}, divisions, table, error), 0);
  return table;
}

void GridTest::expectReport(int status, int step, const char* routine) {
  EXPECT_EQ(error, status);
  const Reports reports = takeReports();
  ASSERT_FALSE(reports.empty());
  // Only the last report is compared; routines further down may have sent others before it.
  EXPECT_EQ(reports.back(), (standin::SentReport{status, icodText(step, routine)}));
}

Element halfSphere(int type) {
  using namespace samples;
  // Angles count quarter turns: half a circle from pole to pole, swept through half a turn.
  const SpaceCurve meridian = arc({}, 10, {0, 2}, {0, 0, -1}, {1, 0, 0});
  return standin::createSurface(revolved(meridian, {}, {0, 2}, SurfaceKind::Sphere), type);
}

}  // namespace yelt::meshtest
