// The operators and passes of the assembled mesh, run one at a time on a flat face and judged by its faceted record.
#include <algorithm>
#include <string>
#include <tuple>

#include "mesher/assembly/assembly.h"
#include "mesher/assembly/final_loops.h"
#include "mesher/assembly/loop_operators.h"
#include "mesher/assembly/untangling.h"
#include "mesher/failures.h"
#include "mesher/input.h"
#include "mesher/options.h"
#include "mesher/output/face_tables.h"
#include "mesher/output/faceted_record.h"
#include "mesher/pass_driver.h"
#include "mesher/result_table.h"
#include "mesher/triangulation.h"
#include "platform/system.h"
#include "standin/geometry/surface.h"
#include "support/scope_exit.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/mesher/patch/trimmed_faces.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;
using samples::Polygon;

constexpr double kBound = 0.05;

const Polygon kSquare = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};

Polygon reversed(Polygon ring) {
  std::reverse(ring.begin(), ring.end());
  return ring;
}

Polygon holeAt(Vec2 corner, double size) {
  return {corner, corner + Vec2{0, size}, corner + Vec2{size, size}, corner + Vec2{size, 0}};
}

/// Two triangles of area 100 that meet at (20, 20).
Polygon hourglass(double neck) {
  return {{10, 10}, {30, 10}, {20 + neck / 2, 20}, {30, 30}, {10, 30}, {20 - neck / 2, 20}};
}

/// A frame whose two tips nearly meet at (28, 20). Its outline holds 380, and its opening 115.
Polygon horseshoe(double gap) {
  return {{10, 10}, {30, 10}, {28, 20 - gap / 2}, {25, 15}, {15, 15},
          {15, 25}, {25, 25}, {28, 20 + gap / 2}, {30, 30}, {10, 30}};
}

class MeshOperators : public HostTest {
 protected:
  ~MeshOperators() override {
    ysyt03();
    ysysi2(SpareMode::Release, error);
    for (WorkAreaDescriptor& area : arrays.areas) platform::detes64(area.handle);
  }

  /// Brings a face in the xy plane as far as its pending loops.
  void assemble(const std::vector<Polygon>& rings, double step = 0) {
    assembleRegions(rings, step);
    ASSERT_EQ(ysymm5(error), 0);
  }

  /// The same, with its input edges not yet paired.
  void assembleRegions(const std::vector<Polygon>& rings, double step = 0) {
    std::vector<Outline> outlines;
    for (const Polygon& ring : rings) outlines.push_back(polygonOnPlane(ring));
    face = trimmedFace(standin::createPlane({}), outlines);

    // Only a whole run sets the sag and the step.
    ysysi2(SpareMode::Release, error);
    setOptions({{Option::Reset, 0}, {Option::Mode, 4}, {Option::Polygons, Polygons::Always}});
    ASSERT_EQ(MeshRun(face, 0.1, step).error, 0);
    ASSERT_EQ(ysyt01(face, 0, nullptr, error), 0);
    for (int pass : {1, 2}) ASSERT_EQ(ysyne1(pass, arrays, error), 0);
    ASSERT_EQ(ysymm3(1, error), 0);
  }

  const PackedPolySolid& record() {
    int units = 0;
    if (ysym14(0, 1, 1, arrays.areas, units, error) != 0) throw std::runtime_error{"the mesh cannot be written"};
    void* first = contentsOf<double>(arrays.areas[0]);
    EXPECT_TRUE(PackedPolySolid::in({first, units * kUnitBytes}));
    return PackedPolySolid::at(first);
  }

  /// For each region, the rounded areas of its rings, largest first; those of holes are negative. No two regions may
  /// have an edge in common.
  std::vector<std::vector<int>> regions() {
    const PackedPolySolid& solid = record();
    std::vector<std::vector<int>> found;
    for (const PolyLoop& loop : solid.faces().nth(1).loops()) {
      std::vector<int>& areas = found.emplace_back();
      for (const PolyRun& ring : loop.runs()) {
        double area = 0;
        for (int edge : ring.edges())
          area += cross(solid.vertices()[solid.edges()[edge].a], solid.vertices()[solid.edges()[edge].b]).z / 2;
        areas.push_back(static_cast<int>(std::lround(area)));
      }
      std::sort(areas.rbegin(), areas.rend());
    }
    std::sort(found.rbegin(), found.rend());
    return found;
  }

  using Regions = std::vector<std::vector<int>>;

  MesherRunArrays arrays;
  Element face = 0;
  int flag = 7;
};

TEST_F(MeshOperators, NarrowPlaceIsCutIntoRegionsAndHolesByWhatEnclosesWhat) {
  const struct {
    const char* name;
    std::vector<Polygon> rings;
    Regions expected;
  } cases[] = {
      {"each half keeps its own hole",
       {hourglass(0.02), holeAt({19, 26}, 2), holeAt({18, 11}, 3), holeAt({15, 28}, 1)},
       {{100, -1, -4}, {100, -9}}},
      {"a frame closes around a hole", {horseshoe(0.02)}, {{380, -115}}},
      {"a hole parts into two holes", {kSquare, reversed(hourglass(0.02))}, {{1600, -100, -100}}},
      {"a hole closes around an island",
       {kSquare, reversed(horseshoe(0.02)), holeAt({18, 18}, 2), holeAt({2, 2}, 3)},
       {{1600, -9, -380}, {115, -4}}},
  };
  for (const auto& [name, rings, expected] : cases) {
    SCOPED_TRACE(name);
    assemble(rings);
    EXPECT_EQ(ysymm6(kBound, flag, error), 0);
    EXPECT_EQ(flag, kFalse);
    EXPECT_EQ(regions(), expected);
  }
}

TEST_F(MeshOperators, CutStopsWhenTheRingKeptHasNoPlane) {
  assemble({hourglass(0.02)});
  takeReports();
  standin::edgeAnswers().meanPlaneRefused = true;
  EXPECT_EQ(ysymm6(kBound, flag, error), 1);
  // The fit gives no error word of its own.
  EXPECT_EQ(error, 0);
  EXPECT_EQ(takeReports(), (Reports{{0, icodText(6, "YSYM16")}, {0, icodText(3, "YSYMM6")}}));
}

TEST_F(MeshOperators, LoopsThatNeverTriangulateEndTheRunPastTheLastLevel) {
  assemble({kSquare});
  standin::edgeAnswers().meanPlaneRefused = true;
  takeReports();
  EXPECT_EQ(MeshRun(face, 0.1).error, 186);
  EXPECT_EQ(takeReports().at(0), (standin::SentReport{186, icodText(9, "YSYMM4")}));
}

TEST_F(MeshOperators, PairingWithoutRoomForItsListsFailsWithNoMemory) {
  assembleRegions({kSquare});
  takeReports();
  standin::failAllocation(1);
  EXPECT_EQ(ysymm5(error), 1);
  EXPECT_EQ(error, 36);
  EXPECT_EQ(takeReports(), (Reports{{36, icodText(1, "YSYMM5")}}));
  EXPECT_EQ(ysymm5(error), 0);
  EXPECT_EQ(regions(), (Regions{{1600}}));
}

TEST_F(MeshOperators, FacetedWriterStopsWhereAnEdgeCannotBeFound) {
  assemble({kSquare});
  takeReports();
  ASSERT_TRUE(standin::failCallOf("giucnz", 1, 77));
  int units = 0;
  EXPECT_EQ(ysym14(0, 1, 1, arrays.areas, units, error), 1);
  EXPECT_TRUE(standin::callFailed());
  EXPECT_EQ(error, 77);
  EXPECT_EQ(takeReports(), (Reports{{77, "ICOD =           1 ;"}, {77, icodText(1, "YSYM14")}}));
}

TEST_F(MeshOperators, WiderNeckIsOnlyCutUnderALimitAboveIt) {
  assemble({hourglass(0.08)});
  ysymm6(kBound, flag, error);
  EXPECT_EQ(flag, kTrue);
  ysym66(arrays, 0.07, kBound, flag, error);
  EXPECT_EQ(flag, kTrue);
  ysym66(arrays, 0.12, kBound, flag, error);
  EXPECT_EQ(flag, kFalse);
  EXPECT_EQ(regions().size(), 2u);
  EXPECT_EQ(record().vertexCount, 5);
}

TEST_F(MeshOperators, NearHoleIsBroughtToTouchItsOuterLoopAndThenJoinedToIt) {
  assemble({{{0, 0}, {40, 0}, {40, 40}, {30, 30}, {0, 30}}, {{10, 20}, {15, 29.94}, {20, 20}}});
  ysym66(arrays, 0.12, kBound, flag, error);
  EXPECT_EQ(regions(), (Regions{{1249, -50}}));
  EXPECT_EQ(record().vertexCount, 8);
  EXPECT_EQ(record().edgeCount, 9);

  EXPECT_EQ(ysym21(flag, error), 0);
  EXPECT_EQ(flag, kFalse);
  EXPECT_EQ(regions(), (Regions{{1199}}));
  ysym22(1, flag, error);
  EXPECT_EQ(flag, kTrue);
  EXPECT_EQ(regions(), (Regions{{1249, -50}}));
}

TEST_F(MeshOperators, LongSidesAreSplitOnlyInGroupsWithHoles) {
  assemble({kSquare});
  ysym67(arrays, kBound, flag, error);
  EXPECT_EQ(flag, kTrue);

  // Pieces are sag² / 0.001 = 10 long: four to each outer side, and two to each side of 15.
  assemble({kSquare, holeAt({10, 10}, 15)});
  ysym67(arrays, kBound, flag, error);
  EXPECT_EQ(flag, kFalse);
  EXPECT_EQ(record().vertexCount, 16 + 8);
  EXPECT_EQ(regions(), (Regions{{1600, -225}}));
}

TEST_F(MeshOperators, CollapseUndoesASplitAndRemovesLoopsThatItFlattens) {
  assemble({kSquare, {{10, 10}, {10, 10.03}, {25, 12}}});
  ChangedLoops changed;
  ASSERT_EQ(ysym01(1, 1, 0.001, changed, error), 0);
  EXPECT_EQ(record().vertexCount, 8);

  EXPECT_EQ(ysymm7(kBound, flag, error), 0);
  EXPECT_EQ(flag, kTrue);
  // The corner outranks the new point, and so has not moved.
  for (const Vec3& corner : record().vertices()) EXPECT_NEAR(std::abs((corner.x - 20) * (corner.y - 20)), 400, 1e-9);
  EXPECT_EQ(regions(), (Regions{{1600}}));
}

TEST_F(MeshOperators, CutRefusesHalfEdgesOfTwoLoops) {
  assemble({kSquare, holeAt({10, 10}, 15)});
  ChangedLoops changed;
  takeReports();
  EXPECT_EQ(ysym16(1, 1, 6, Contact::Inside, 0.5, changed, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{3999, icodText(9, "YSYM16")}}));
  EXPECT_EQ(regions(), (Regions{{1600, -225}}));
}

TEST_F(MeshOperators, WarningOfASettledGroupNamesAFaceOfThisRun) {
  ASSERT_NO_FATAL_FAILURE(assemble({kSquare}));
  ysyt03();
  ASSERT_EQ(MeshRun(samples::cuboid().solid, 0.1).error, 0);

  assemble({kSquare});
  ASSERT_EQ(ysytr0(1, 4, 0, kFalse, kFalse, error), 0);
  EXPECT_EQ(ysymm7(kBound, flag, error), 0);
  EXPECT_EQ(takeReports(), (Reports{{face, "ICONT=          1 ( YSYMM7  );"}}));
}

// A face's table that fails partway stays in the store for the caller: each of its tables as it was made, cleared, and
// what was written until then, the box of the face being written grown by every point that its cells met.
TEST_F(MeshOperators, FaceTableThatFailsKeepsClearTablesAndTheBoxOfThePointsMet) {
  assemble({kSquare});
  ASSERT_EQ(platform::yutres(0, error), 0);
  const auto wordsOf = [&](int handle) { return locateTable(handle, error).as<const int>(); };
  const auto isClear = [](const int* first, const int* end) {
    return std::all_of(first, end, [](int word) { return word == 0; });
  };

  // The writer starts from points and half-edges without numbers: measuring the patch clears them, and its table is
  // then refused.
  const auto clearNumbers = [&] {
    FaceResult pair{};
    ASSERT_TRUE(standin::failCallOf("yutinis", 1, 36));
    ASSERT_EQ(ysymi1(arrays, 1, pair, nullptr, 0, error), 1);
    takeReports();
  };
  clearNumbers();

  // No room for a third bar: the square's cell holds two, and the face's box the start points of both.
  int table = 0;
  EXPECT_EQ(ysymi9(1, 1, 100, 2, 0.1, 0.0, table, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{Status::OutOfOrder, icodText(16, "YSYMI9")}}));
  const TessResultTable& cut = *locateResult(table, error);
  const Table<const int> cells = wordsOf(cut.cells);
  EXPECT_EQ(cells[11], 2);  // of its four sides
  EXPECT_TRUE(isClear(cells.begin() + 13, cells.end()));
  // Two neighbouring corners of the square, not widened, the face being unfinished.
  const FloatBox& box = locateTable(cut.patches, error).as<TessNode>()[1].box;
  for (int axis : {0, 1})
    for (float bound : {box.low(axis), box.high(axis)}) EXPECT_TRUE(bound == 0 || bound == 40) << bound;
  EXPECT_EQ(box.xMax - box.xMin + box.yMax - box.yMin, 40);
  EXPECT_EQ(box.lowCorner().z, 0);
  EXPECT_EQ(box.highCorner().z, 0);

  // Refused tables and look-ups: a cell table that was made and not written holds nothing but zeros.
  int cleared = 0;
  for (const char* routine : {"yutinis", "yuttab"})
    for (int call = 1;; ++call) {
      SCOPED_TRACE(std::string{routine} + " " + std::to_string(call));
      clearNumbers();
      ASSERT_TRUE(standin::failCallOf(routine, call, 36));
      const int result = ysymi9(1, 1, 100, 100, 0.1, 0.0, table, error);
      if (!standin::callFailed()) {
        EXPECT_EQ(result, 0);
        break;
      }
      EXPECT_EQ(result, 1);
      // A table that cannot be found once made cannot be cleared either.
      const bool lost = takeReports().back().text == icodText(9, "YSYMI9");
      const TessResultTable* header = locateResult(table, error);
      if (lost || !header || header->cells == 0 || header->cellCount != 0) continue;
      ++cleared;
      const Table<const int> made = wordsOf(header->cells);
      EXPECT_EQ(made.size(), 200);
      EXPECT_TRUE(isClear(made.begin(), made.end()));
    }
  EXPECT_GT(cleared, 0);
  platform::yutioss();
}

TEST_F(MeshOperators, RecordBoundsAllowTwoTrianglesToAVertex) {
  const struct {
    const char* name;
    std::vector<Polygon> rings;
    int faces;
  } cases[] = {
      {"a square", {kSquare}, 1},
      {"a square with a hole", {kSquare, holeAt({10, 10}, 15)}, 1},
  };
  for (const auto& [name, rings, faces] : cases) {
    SCOPED_TRACE(name);
    assemble(rings);
    int vertices = 0, edges = 0, faceCount = 0, units = 0;
    ASSERT_EQ(ysymm1(1, 1, vertices, edges, faceCount, units, error), 0);
    // Every side lies on the outline: each is a whole edge.
    EXPECT_EQ(edges, record().edgeCount);
    // The patch holds more points than its outline has corners.
    EXPECT_EQ(vertices, edges);
    EXPECT_EQ(faceCount, faces);
    EXPECT_EQ(units, 10 * vertices - 20 + 2 * faces);
  }
}

TEST_F(MeshOperators, SidesThatLostTheirTwinsCountAsWholeEdges) {
  assemble({{{0, 0}, {100, 0}, {100, 50}, {0, 50}}}, 15);
  for (int interiorCell : {7, 9, 17, 19}) ysyges(Drop::Group, 0, 0, interiorCell, error);

  int vertices = 0, edges = 0, faces = 0, units = 0;
  ASSERT_EQ(ysymm1(1, 1, vertices, edges, faces, units, error), 0);
  EXPECT_EQ(edges, 10 * 6 + 11 * 5);
  EXPECT_EQ(record().edgeCount, edges);
  EXPECT_EQ(record().faces().nth(1).loopCount, 46);
}

// Dropping a patch while it is meshed needs another patch left: the patch is announced, then the failure reported.
TEST_F(MeshOperators, PatchCannotBeDroppedWhileMeshedWhenItIsTheOnlyOne) {
  assemble({kSquare});
  takeReports();
  const std::string number = std::to_string(face);
  const standin::SentReport announced{2, "(YSYGES) JELFAC =" + std::string(11 - number.size(), ' ') + number + "  "};
  EXPECT_EQ(ysyges(Drop::Patch, 0, 1, 0, error), 1);
  EXPECT_EQ(error, 3999);
  EXPECT_EQ(takeReports(), (Reports{announced, {3999, icodText(1, "YSYGES")}}));

  EXPECT_EQ(ysyges(Drop::InputPatch, 0, 1, 0, error), 0);
  EXPECT_EQ(takeReports(), (Reports{{4, announced.text}}));
}

// A face's table that fails on the way keeps what it wrote: the row of its face boxes the points of the bars written,
// and every unit that no cell took is clear.
TEST_F(MeshOperators, FaceTableCutShortKeepsWhatItWrote) {
  assemble({kSquare});
  ASSERT_EQ(ysytri(arrays, error), 0);
  // Making the face's table measures the patch and clears its numbers before it is refused room for its lists.
  const auto clearNumbers = [&] {
    FaceResult face{};
    standin::failAllocation(1);
    EXPECT_EQ(ysymi1(arrays, 1, face, nullptr, 0, error), 1);
    takeReports();
  };
  ASSERT_EQ(platform::yutres(0, error), 0);
  const ScopeExit closeStore{[] { platform::yutioss(); }};
  clearNumbers();

  // Room for one bar: the square's single cell stops at its second side.
  int table = 0;
  EXPECT_EQ(ysymi9(1, 4, 100, 1, 0.1, 0, table, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{Status::OutOfOrder, icodText(16, "YSYMI9")}}));
  const TessResultTable* header = locateResult(table, error);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(std::tuple(header->cellCount, header->barCount), std::tuple(1, 1));
  // The first bar starts at a corner of the square, which is all that the row's box holds.
  const FloatBox& box = locateTable(header->patches, error).as<TessNode>()[1].box;
  for (int axis : {0, 1}) {
    EXPECT_EQ(box.low(axis), box.high(axis));
    EXPECT_TRUE(box.low(axis) == 0 || box.low(axis) == 40) << box.low(axis);
  }

  // Whichever table is refused, the cells' table, once made, is clear beyond the cells written.
  int cellsMade = 0;
  for (int refused = 1;; ++refused) {
    SCOPED_TRACE(refused);
    clearNumbers();
    standin::failAllocation(refused);
    int made = 0;
    const int result = ysymi9(1, 4, 100, 100, 0.1, 0, made, error);
    if (!standin::allocationFailed()) {
      EXPECT_EQ(result, 0);
      break;
    }
    EXPECT_EQ(result, 1);
    takeReports();
    const TessResultTable* partial = locateResult(made, error);
    if (!partial || partial->cells == 0) continue;
    ++cellsMade;
    const Table<std::int64_t> units = locateTable(partial->cells, error).as<std::int64_t>();
    const int taken = partial->cellCount == 0 ? 0 : reinterpret_cast<const TessCell&>(units[1]).units;
    for (std::int64_t unit : units.slice(taken + 1, units.size() - taken)) EXPECT_EQ(unit, 0);
  }
  EXPECT_GE(cellsMade, 2);
}

}  // namespace
}  // namespace yelt::meshtest
