// The steps of the grid tessellator, on tables small enough to work out by hand.
#include <algorithm>

#include "mesher/grid/bar_chains.h"
#include "mesher/grid/boxes.h"
#include "mesher/grid/cell_triangles.h"
#include "mesher/grid/merging.h"
#include "mesher/grid/patch_grid.h"
#include "mesher/grid/point_normals.h"
#include "mesher/grid/point_order.h"
#include "mesher/grid/split_bars.h"
#include "mesher/grid/tessellator.h"
#include "mesher/input.h"
#include "mesher/options.h"
#include "mesher/output/edge_chains.h"
#include "mesher/output/normals.h"
#include "mesher/pass_driver.h"
#include "samples/solids.h"
#include "standin/geometry/surface.h"
#include "tests/mesher/grid/grid_fixture.h"
#include "tests/mesher/patch/trimmed_faces.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;
using Ints = std::vector<int>;

class GridTables : public GridTest {
 protected:
  // The count starts at -1, so a call that reports success without writing it still fails the
  // caller's comparison.
  int merge(int table, int skippedKind = -1) {
    int merged = -1;
    EXPECT_EQ(yszbar(table, skippedKind, merged, error), 0) << error;
    return merged;
  }

  /// The mesher's tables of some faces, with flat polygons kept whole.
  Ints faceTables(const samples::Sample& sample, const std::vector<Element>& faces) {
    ysyohl(0, 0, error);
    setOptions({{Option::PointData, PointBit::All}});
    MeshRun run{sample.solid, 0.1, 0, faces};
    // The table numbers are copied out because the run owns out4 and drops it on return, while the
    // callers go on using the tables themselves.
    Ints tables;
    for (const FaceResult& entry : run.out4.table<FaceResult>()) tables.push_back(entry.result);
    return tables;
  }
};

Ints wordsOf(const TessBar& bar) { return {bar.start, bar.end, bar.kind}; }

TEST_F(GridTables, OneCellGivesTwoTrianglesAndItsSourceCanBeReleased) {
  int table = unitGrid(1, 1);
  // The number is kept in a second variable because yszend sets the one it is given to zero, and
  // the released header is looked at afterwards.
  const int header = table, copy = triangulate(table);
  EXPECT_EQ(Result{table}.cells[0].bars, (Ints{1, 4, 2, 3}));
  EXPECT_EQ(yszend(table, error), 0);
  EXPECT_EQ(table, 0);
  EXPECT_EQ(locateResult(header, error)->points, 0);
  // Releasing zero is accepted, so a caller may release the same variable twice.
  EXPECT_EQ(yszend(table, error), 0);

  const Result result{copy};
  // The four sides keep their numbers and the diagonal from 1 to 4 is added as bar 5, of kind 2.
  // The first triangle runs 1, 2, 4 and returns along bar 5 against its stored direction; the
  // second runs 4, 3, 1 and takes it forwards.
  const Ints bars[] = {{1, 2, 0}, {4, 3, 0}, {3, 1, 0}, {2, 4, 0}, {1, 4, 2}};
  ASSERT_EQ(result.bars.size(), 5);
  for (int bar : oneTo(5)) EXPECT_EQ(wordsOf(result.bars[bar]), bars[bar - 1]);
  EXPECT_EQ(result.cells.at(0).bars, (Ints{1, 4, 5}));
  EXPECT_EQ(result.cells.at(1).bars, (Ints{2, 3, 5}));
  EXPECT_EQ(result.header.triangulatedBarCount, 5);
}

TEST_F(GridTables, CountsOfAGridAndOfItsTriangles) {
  const int table = unitGrid(8, 4);
  EXPECT_EQ(merge(table), 0);
  const Result grid{table}, triangles{triangulate(table)};
  // For 8 by 4 cells: 9 * 5 = 45 points, 32 cells, and 8 * 5 + 4 * 9 = 76 bars. Cutting each cell
  // in two gives 64 triangles and one diagonal a cell, so 76 + 32 = 108 bars.
  EXPECT_EQ((Ints{grid.points.size(), grid.header.cellCount, grid.bars.size()}), (Ints{45, 32, 76}));
  EXPECT_EQ((Ints{triangles.header.cellCount, triangles.bars.size()}), (Ints{64, 108}));
  // Points are numbered from 1 along the rows, nine to a row here, so point 11 is the second point
  // of the second row.
  EXPECT_EQ(grid.points[11], (Vec3{1, 1, 0}));
  triangles.expectSewn();
}

TEST_F(GridTables, APoleMergesAndItsNormalsFollow) {
  const int table = unitGrid(4, 4);
  const Result grid{table};
  // The whole top row, points 21 to 25, is drawn together at one place, which makes its four bars
  // zero long.
  for (int point : Numbers{21, 25}) grid.points[point] = {2, 4, 0};
  // The table holds 75 doubles, three for each of the 25 points. Each normal carries its point's
  // number in x, so that the one surviving the merge can be told.
  const Table<Vec3> normals = makeTable(8, 75, grid.header.normals, error).as<Vec3>();
  grid.header.normalCount = 25;
  for (int point : oneTo(25)) normals[point].x = point;

  EXPECT_EQ(merge(table), 1);
  const Result result{triangulate(table)};
  // Five points become one, leaving 25 - 4 = 21, and the normals shrink with them. The four cells
  // under the pole have three sides left and give one triangle each, the other twelve give two: 4
  // + 24 = 28.
  EXPECT_EQ((Ints{result.points.size(), result.normals.size(), result.header.cellCount}), (Ints{21, 21, 28}));
  // The top bars run right to left, so the last point is the one that stays.
  EXPECT_EQ(result.normals[21].x, 25);
  // The parameters are renumbered along with the points: the pole has those of the old point 25,
  // the far corner of the grid.
  EXPECT_EQ(result.parameters[21].fraction, (Vec2{1, 1}));
  result.expectSewn();
}

TEST_F(GridTables, WhichBarsMerge) {
  // A bar of 0.002 still merges and one of 0.00201 does not. Kinds 8 and 9999 merge at length 1,
  // whatever their length says. In the last case the bar has no length, but its kind is the
  // skipped one, so it stays.
  const struct {
    double length;
    int kind, skipped, merged;
  } cases[] = {{0.002, 0, -1, 1}, {0.00201, 0, -1, 0}, {1, 8, -1, 1}, {1, 9999, -1, 1}, {0, 0, 0, 0}};
  for (const auto& [length, kind, skipped, merged] : cases) {
    const int table = unitGrid(1, 1);
    const Result grid{table};
    // Point 2 is the far end of bar 1, so its x is the length of that bar; the opposite side, from
    // 4 to 3, keeps length 1.
    grid.points[2].x = length;
    grid.bars[1].kind = kind;
    EXPECT_EQ(merge(table, skipped), merged) << length;
    EXPECT_EQ(Result{table}.cells.at(0).bars.size(), 4u - merged);
  }
}

TEST_F(GridTables, ACollapsedColumnOfCellsIsSewnShut) {
  for (int column : oneTo(3)) {
    const int table = unitGrid(3, 2);
    // The comparison counts as 1 for the points to the right of the column's middle, which moves
    // them one unit left. For column 2, the x values 0, 1, 2, 3 become 0, 1, 1, 2.
    for (Vec3& point : Result{table}.points) point.x -= point.x > column - 0.5;
    EXPECT_EQ(merge(table), 1);
    const Result result{table};
    // Two of the six cells vanish and the three points of one line fall onto their neighbours: 12
    // - 3 = 9 points and 4 cells, as in a grid of 2 by 2.
    EXPECT_EQ((Ints{result.points.size(), result.header.cellCount}), (Ints{9, 4}));
    result.expectSewn();
  }

  // With a single column the same collapse would leave no cell at all, and that is an error, not
  // an empty table.
  const int table = unitGrid(1, 2);
  for (Vec3& point : Result{table}.points) point.x = 0;
  int merged = 0;
  EXPECT_EQ(yszbar(table, -1, merged, error), 1);
  expectReport(23, 7, "YSZBAR");
}

TEST_F(GridTables, PatchesShareTheFinestDivisionOfTheirRowAndColumn) {
  const GridWindow window{{{2, 3}, {0.1, 0}}, {{3, 3}, {0.7, 1}}};
  int divisions = 0, parameters = 0, nu = 0, nv = 0;
  const Table<PatchDivision> records = makeTable(sizeof(PatchDivision), 2, divisions, error).as<PatchDivision>();
  // Patch 2 asks for 4 by 5 points and patch 3 for 6 by 3. They lie in one row, so both take the
  // finer 5 across it, while each keeps its own count along it.
  records[1] = {{4, 5}, {0.1, 0}, {1, 1}};
  records[2] = {{6, 3}, {0, 0}, {0.7, 1}};
  ASSERT_EQ(yszsuv(divisions, window, window, parameters, nu, nv, error), 0);
  // Neighbours share their border points, so the divisions add up, not the points: 3 + 5 = 8 along
  // the row and 5 - 1 = 4 across it. That makes 9 * 5 = 45 parameters.
  EXPECT_EQ((Ints{nu, nv, records[2].points[1]}), (Ints{8, 4, 5}));

  const Table<TessParameter> table = locateTable(parameters, error).as<TessParameter>();
  ASSERT_EQ(table.size(), 45);
  // The shared border point is entry 4 and belongs to patch 2, at fraction 1. Entry 5 is the first
  // inside patch 3, whose window ends at 0.7: 0.7 / 5 = 0.14.
  EXPECT_EQ((Ints{table[4].column, table[5].column, table[5].row}), (Ints{2, 3, 3}));
  EXPECT_EQ(table[4].fraction, (Vec2{1, 0}));
  EXPECT_DOUBLE_EQ(table[5].fraction.x, 0.14);
  // Entry 18 ends the second line of nine, one quarter of the way across the row.
  EXPECT_EQ(table[18].fraction, (Vec2{0.7, 0.25}));
}

TEST_F(GridTables, TheWindowOfAFaceEndsInsideItsLastPatch) {
  const samples::Sample block = samples::freeFormBlock(3, 2);
  GridWindow window;
  ASSERT_EQ(yszpav(block.faces.back(), window, window, error), 0);
  EXPECT_EQ((Ints{window.first.patch[0], window.first.patch[1], window.last.patch[0], window.last.patch[1]}),
            (Ints{1, 1, 3, 2}));
  // The far end is fraction 1 of patch 3, 2, not fraction 0 of a patch after it, which would not
  // exist.
  EXPECT_EQ(window.last.fraction, (Vec2{1, 1}));
  // A solid in place of a face is refused.
  EXPECT_EQ(yszpav(block.solid, window, window, error), 1);
  expectReport(4776, 3, "YSZPAV");
}

TEST_F(GridTables, ChainsListTheirPointsAndNormals) {
  const Vec3 points[] = {{0, 0, 0}, {2, 0, 0}, {0.5, 0.5, 0}, {0, 2, 0}};
  // Bars may be stored against the direction of the chain. Bars 1 and 2 share point 2, so the walk
  // starts at the other end of bar 1, point 1, and gives 1, 2, 3, 4 and point 1 again to close.
  const TessBar bars[] = {{2, 1, 0}, {2, 3, 0}, {4, 3, 0}, {4, 1, 0}};
  const int chain[] = {1, 2, 3, 4}, backwards[] = {4, 3, 2, 1}, broken[] = {1, 0};
  Ints numbers(5);
  Vec3 out[6];
  ASSERT_EQ(yszmas(2, 4, chain, bars, points, numbers.data(), nullptr, error), 0);
  EXPECT_EQ(numbers, (Ints{1, 2, 3, 4, 1}));
  ASSERT_EQ(yszmas(113, 4, chain, bars, points, numbers.data(), out, error), 0);
  EXPECT_EQ(numbers[0], 0) << "the dart is not convex";
  // In this mode the first point is repeated at out[4] and the normal follows it. Its length of 2
  // is twice the dart's area of 1.
  EXPECT_EQ(out[4], points[0]);
  EXPECT_TRUE(isNear(out[5], {0, 0, 2}));
  // Here the normal comes straight after the four points and has unit length. The reversed chain
  // runs 1, 4, 3, 2, clockwise seen from above, so it points down.
  ASSERT_EQ(yszmas(21, 4, backwards, bars, points, nullptr, out, error), 0);
  EXPECT_TRUE(isNear(out[4], {0, 0, -1}));
  ASSERT_EQ(yszmas(2, 1, chain, bars, points, numbers.data(), nullptr, error), 0);
  // A single bar has no neighbour to give it a direction, so its ends come as stored.
  EXPECT_EQ((Ints{numbers[0], numbers[1]}), (Ints{2, 1}));

  yszmas(0, 0, chain, bars, points, numbers.data(), nullptr, error);
  expectReport(4772, 1, "YSZMAS");
  // The count is valid here, but the second entry of the chain is 0, which is no bar number.
  yszmas(0, 2, broken, bars, points, numbers.data(), nullptr, error);
  expectReport(4776, 4, "YSZMAS");
}

TEST_F(GridTables, SplitBarsGiveTheirPieces) {
  // A negative kind names the first of two consecutive pieces. Bar 2 is split into 4 and 5, and
  // bar 4 again into 6 and 7, so the pieces have to be followed down: 2 becomes 6, 7, 5.
  const TessBar bars[] = {{1, 2, 0}, {2, 3, -4}, {3, 1, 0}, {2, 4, -6}, {4, 3, 0}, {2, 5, 0}, {5, 4, 0}};
  const int loop[] = {1, 2, 3};
  Ints list(6);
  ASSERT_EQ(yszta4(3, loop, bars, list.data(), error), 0);
  // The first word is the number of bars that follow it.
  EXPECT_EQ(list, (Ints{5, 1, 6, 7, 5, 3}));
  failEachAllocation([&] {
    const int failed = yszta4(3, loop, bars, list.data(), error);
    EXPECT_EQ(failed, standin::allocationFailed());
  });

  int first = 0;
  // The two inputs differ in their third word alone: with -1 there the call is refused, with 0 it
  // gives the first word.
  const int good[] = {5, 0, 0}, guarded[] = {5, 0, -1};
  EXPECT_EQ(ysznus(0, good, first, error), 0);
  EXPECT_EQ(first, 5);
  ysznus(0, guarded, first, error);
  expectReport(4777, 1, "YSZNUS");
}

// After both passes a patch holds its grid nodes and the points of its border; numbering them puts every node in its
// place of the grid and keeps each other point once, so that numbering them again changes nothing.
TEST_F(GridTables, PointsOfAPatchAreNumberedGridNodesFirst) {
  const Element surface = samples::freeFormSurface(2, 1);
  const Element face = trimmedFace(surface, {polygonOnPatches(surface, {{1.2, 1.1}, {2.7, 1.3}, {1.9, 1.8}})});
  presetDisplay();
  const MeshRun takesTheTolerances{face, 0.05};
  MesherRunArrays arrays;
  ASSERT_EQ(ysyt01(face, 0, nullptr, error), 0);
  for (int pass : {1, 2}) ASSERT_EQ(ysyne1(pass, arrays, error), 0);

  // The count is read from the printed dump, so a label must match its text exactly, blanks
  // included.
  const auto dumped = [&](const std::string& label) {
    ::testing::internal::CaptureStdout();
    ysysio(ContextMode::Dump, 1, error);
    const std::string dump = ::testing::internal::GetCapturedStdout();
    return std::stoi(dump.substr(dump.find(label) + label.size()));
  };
  const int before = dumped("NBXSOM =");
  ASSERT_EQ(ysysio(ContextMode::Load, 1, error), 0);
  ASSERT_EQ(yszft1(error), 0);
  const int numbered = dumped("NBXSOM =");
  // Each grid node has a place of its own, which sets the lower bound. The upper bound is reached
  // if no point held before coincides with a node.
  EXPECT_GE(numbered, dumped("NIU  =") * dumped("NIV  ="));
  EXPECT_LE(numbered, dumped("NIU  =") * dumped("NIV  =") + before);
  ASSERT_EQ(yszft1(error), 0);
  EXPECT_EQ(dumped("NBXSOM ="), numbered);

  // These steps were called one by one, so the work areas and the kept state are released by hand.
  for (WorkAreaDescriptor& area : arrays.areas) platform::detes64(area.handle);
  ysysi2(SpareMode::Release, error);
  ysyt03();
}

TEST_F(GridTables, ACellWithAHoleIsTriangulatedInItsOwnWinding) {
  const samples::Sample plate =
      samples::prism({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}}, 5);
  for (int table : faceTables(plate, {plate.faces[0], plate.faces[1]})) {
    const Result source{table}, result{triangulate(table)};
    ASSERT_EQ(source.header.cellCount, 1);
    // Four outer and four inner corners with one hole give 8 + 2 - 2 = 8 triangles. Their 24 sides
    // are the 8 bars of the contours, used once, and 8 inner bars, used twice: 16 bars.
    EXPECT_EQ((Ints{result.header.cellCount, result.bars.size()}), (Ints{8, 16}));
    EXPECT_NEAR(measure(result.mesh()).area, 9600, 1e-9);
    // The volume under a face tells its winding once it is lifted off z = 0.
    const auto liftedVolume = [](TriangleMesh mesh) {
      for (Vec3& point : mesh.points) point.z = 3;
      return measure(mesh).volume;
    };
    // At z = 3 the signed volume towards the origin equals the signed area. The source mesh covers
    // the hole, so the ratio is 9600 / 10000 = 0.96, and a reversed winding would change the sign.
    EXPECT_NEAR(liftedVolume(result.mesh()), 0.96 * liftedVolume(source.mesh()), 1e-6);
    EXPECT_EQ(measure(result.mesh()).freeEdges, 8);
  }
}

TEST_F(GridTables, ACellThatFailsFromEveryEdgeLeavesNoCopy) {
  const samples::Sample plate = samples::prism({{{0, 0}, {40, 0}, {50, 20}, {20, 40}, {-10, 20}}}, 5);
  const int table = faceTables(plate, {plate.faces[0]}).at(0);
  const Result source{table};
  const Ints& corners = source.cells.at(0).corners;
  // Exchanging the places of two neighbouring corners of a convex outline makes it cross itself,
  // while its bars still join up by number.
  std::swap(source.points[corners[0]], source.points[corners[1]]);
  int copy = -1;
  EXPECT_EQ(yszetr(table, copy, error), 1);
  EXPECT_EQ(copy, 0);
  expectReport(4775, 17, "YSZETR");
}

TEST_F(GridTables, ContoursAreRenumberedAndBoxed) {
  const samples::Sample box = samples::cuboid({40, 30, 20});
  const int table = faceTables(box, {box.faces[5]}).at(0);
  const Result result{table};
  const BlockView contours = locateTable(result.header.contours, error);
  ASSERT_EQ(yszblv(table, error), 0);
  // The box lists the smallest and largest value of each axis in turn; the top face is flat, so
  // both z values are 20.
  EXPECT_EQ(contours.record<TessContour>(sizeof(TessContourList))->box, (FloatBox{0, 40, 0, 30, 20, 20}));

  // The contours hold bar numbers in a table of their own, so removing bar 1 must also rewrite
  // them. The four chains then list three bars, numbered 1 to 3 without a gap.
  result.bars[1].kind = BarKind::Degenerate;
  EXPECT_EQ(merge(table), 1);
  Ints listed;
  for (int k = 0; k < 4; ++k)
    for (int bar : contours.record<TessChain>(TessChain::byteOffsetAt(1) + 8 * k * TessChain::unitsFor(1))->bars())
      listed.push_back(bar);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (Ints{1, 2, 3}));
}

TEST_F(GridTables, APlaneHasOneNormalAndATableIsRemadeOnlyWhenTooSmall) {
  const Element plane = standin::createPlane({});
  int normals = 0;
  ASSERT_EQ(ysznor(plane, 3, 0, 1, normals, error), 0);
  const int first = normals, tables = standin::live().tables;
  ASSERT_EQ(ysznor(plane, 2, 0, 1, normals, error), 0);
  EXPECT_EQ(normals, first);
  // Four normals do not fit the table made for three. The number of live tables stays the same, so
  // the old one is released when the new one is made.
  ASSERT_EQ(ysznor(plane, 4, 0, -1, normals, error), 0);
  EXPECT_EQ(standin::live().tables, tables);
  const Table<Vec3> values = locateTable(normals, error).as<Vec3>();
  EXPECT_EQ(std::count(values.begin(), values.end(), Vec3{0, 0, -1}), 4);
}

TEST_F(GridTables, PointNormalsFailAtTheStepOfAPlaneWithoutNormalOrOfANewTableNotFound) {
  // The two directions are parallel, so their cross product is zero and gives no normal.
  const Element plane = standin::createPlane({.x = {1, 0, 0}, .y = {2, 0, 0}, .origin = {}});
  int normals = 0;
  EXPECT_EQ(ysynor(plane, 3, 0, 1, normals, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{27, icodText(10, "YSYNOR")}}));

  // A new table that the store makes, then cannot find.
  normals = 0;
  ASSERT_TRUE(standin::failCallOf("yuttab", 1, 27));
  EXPECT_EQ(ysynor(standin::createPlane({}), 3, 0, 1, normals, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{27, icodText(4, "YSYNOR")}}));
}

TEST_F(GridTables, CellNormalsTakeAHostArrayOnlyForAHundredBarsOrMore) {
  for (const auto& [columns, rows] : {std::pair{4, 5}, {10, 10}}) {
    const int table = unitGrid(columns, rows);
    // The two grids lie on either side of the limit: 4 * 6 + 5 * 5 = 49 bars and 10 * 11 + 10 * 11
    // = 220.
    const int bars = columns * (rows + 1) + rows * (columns + 1);
    standin::failAllocation(1);
    EXPECT_EQ(ysynrm(table, error), bars >= 100 ? 1 : 0) << bars;
    // For the small grid the refusal is still waiting after the call, which shows that no
    // allocation was asked for; it is then disarmed before the next call.
    EXPECT_EQ(standin::allocationFailed(), bars >= 100);
    standin::failAllocation(0);
    const Reports refused{{36, "ICOD =           7 ;"}};
    EXPECT_EQ(takeReports(), bars >= 100 ? refused : Reports{});
    ASSERT_EQ(ysynrm(table, error), 0);
    for (const Polygon& cell : Result{table}.cells) EXPECT_TRUE(isNear(cell.normal, {0, 0, 1}, 1e-12));
  }
}

TEST_F(GridTables, ADamagedTableIsRefused) {
  const int table = unitGrid(2, 2);
  int copy = 0;
  // The grid has 9 points, so 10 is the first number out of range. The three routines each refuse
  // it with a status or step of their own.
  Result{table}.bars[3].end = 10;
  EXPECT_EQ(yszetr(table, copy, error), 1);
  expectReport(4771, 1, "YSZETR");
  EXPECT_EQ(yszblv(table, error), 1);
  expectReport(4776, 1, "YSZBLV");
  EXPECT_EQ(ysynrm(table, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{4776, "ICOD =           3 ;"}}));
}

}  // namespace
}  // namespace yelt::meshtest
