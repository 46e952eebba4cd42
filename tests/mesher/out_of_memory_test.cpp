// What the mesher's interior pass, triangle tables and writers answer when their own containers cannot grow. It
// replaces the global allocator, which is why it is a program of its own: the others keep the sanitizers' checks of new
// and delete.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "mesher/assembly/assembly.h"
#include "mesher/assembly/loop_points.h"
#include "mesher/grid/cell_triangles.h"
#include "mesher/grid/tessellator.h"
#include "mesher/input.h"
#include "mesher/options.h"
#include "mesher/output/faceted_record.h"
#include "mesher/output/strips.h"
#include "mesher/pass_driver.h"
#include "mesher/patch/clipping.h"
#include "mesher/patch/contours.h"
#include "mesher/patch/grid_nodes.h"
#include "mesher/patch/junctions.h"
#include "mesher/patch/regions.h"
#include "mesher/scope.h"
#include "mesher/triangulation.h"
#include "samples/shapes.h"
#include "standin/geometry/surface.h"
#include "support/status.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/mesher/patch/trimmed_faces.h"
#include "tests/refused_allocations.h"
#include "visual/display/table_strips.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;
using samples::Polygon;

constexpr double kBound = 0.05;

/// A hole of many sides, running clockwise.
Polygon roundHole(Vec2 centre, double radius, int sides) {
  Polygon corners;
  for (int k = 0; k < sides; ++k) {
    const double angle = -2 * kPi * k / sides;
    corners.push_back(centre + radius * Vec2{std::cos(angle), std::sin(angle)});
  }
  return corners;
}

class MesherOutOfMemory : public HostTest {
 protected:
  ~MesherOutOfMemory() override {
    ysyt03();
    ysysi2(SpareMode::Release, error);
    for (WorkAreaDescriptor& area : arrays.areas) platform::detes64(area.handle);
  }

  /// Meshes a square of the xy plane at a step that gives it far more points than the refused length holds, as far as
  /// its assembled loops.
  void assembleFineSquare() {
    const Element face = trimmedFace(standin::createPlane({}), {polygonOnPlane({{0, 0}, {40, 0}, {40, 40}, {0, 40}})});
    setOptions({{Option::Reset, 0}, {Option::Mode, 4}, {Option::Polygons, Polygons::Always}});
    ASSERT_EQ(MeshRun(face, 0.1, 1).error, 0);
    ASSERT_EQ(ysyt01(face, 0, nullptr, error), 0);
    for (int pass : {1, 2}) ASSERT_EQ(ysyne1(pass, arrays, error), 0);
    ASSERT_EQ(ysymm3(1, error), 0);
    ASSERT_EQ(ysymm5(error), 0);
    takeReports();
  }

  /// A plate with a hole of far more sides than the refused length holds, through pass 1, with its one patch loaded.
  void preparePlateWithHole(double step, int polygons = Polygons::Always) {
    ysyt03();
    ysysi2(SpareMode::Release, error);
    const Polygon outline{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const Element face =
        trimmedFace(standin::createPlane({}), {polygonOnPlane(outline), polygonOnPlane(roundHole({14, 14}, 5, 600))});
    setOptions({{Option::Reset, 0}, {Option::Mode, 4}, {Option::Polygons, polygons}});
    ASSERT_EQ(MeshRun(face, 0.1, step).error, 0);
    ASSERT_EQ(ysyt01(face, 0, nullptr, error), 0);
    ASSERT_EQ(ysyne1(1, arrays, error), 0);
    ASSERT_EQ(ysysio(ContextMode::Load, 1, error), 0);
  }

  /// The plate with a hole, through both passes and as far as its assembled loops, all of them waiting to be
  /// triangulated.
  void assemblePlateWithHole(double step) {
    preparePlateWithHole(step, Polygons::Never);
    if (HasFatalFailure()) return;
    ASSERT_EQ(ysyne1(2, arrays, error), 0);
    ASSERT_EQ(ysymm3(1, error), 0);
    ASSERT_EQ(ysymm5(error), 0);
  }

  /// The interior pass of the loaded patch, as far as the step before `last`.
  void passUpTo(int (*last)(int&)) {
    for (int (*step)(int&) : {ysyfa4, ysyfa8, ysyft1}) ASSERT_EQ(step(error), 0);
    ASSERT_EQ(ysyft2(nullptr, nullptr, nullptr, nullptr, kBound, error), 0);
    ysyft3(1);
    if (last == nullptr) return;
    ASSERT_EQ(ysydel(arrays.areas[0], kBound, error), 0);
    if (last == ysyfr3) {
      ASSERT_EQ(ysyfr1(error), 0);
    }
  }

  /// Runs `attempt` afresh with the first long array refused, then the second, and so on, until none is: each refusal
  /// must end the call with its status, never with an exception. Gives how many arrays were refused.
  template <class Prepare, class Attempt>
  int refuseEachLongArray(Prepare prepare, Attempt attempt) {
    for (int granted = 0;; ++granted) {
      SCOPED_TRACE("with long array " + std::to_string(granted + 1) + " refused");
      prepare();
      if (HasFatalFailure()) return granted;
      takeReports();
      refusals::largeAllocationsBeforeRefusal = granted;
      int result = -1;
      EXPECT_NO_THROW(result = attempt());
      const bool refused = std::exchange(refusals::largeAllocationsBeforeRefusal, -1) < 0;
      if (!refused) {
        EXPECT_EQ(result, 0);
        return granted;
      }
      EXPECT_EQ(std::pair(result, error), std::pair(1, Status::NoMemory));
      if (HasFailure()) return granted;
    }
  }

  MesherRunArrays arrays;
};

/// The half-edges of `spokes` triangles around vertex 1, which has as many edges: triangle k has the corners 1, k + 1
/// and k + 2, and its first side is the twin of the last side of triangle k - 1.
struct Wheel {
  explicit Wheel(int spokes) : words(StripRecords::roomFor(spokes)) {
    for (int k = 0; k < spokes; ++k) {
      const int first = 3 * k + 1, rim = 2 + k, nextRim = 2 + (k + 1) % spokes;
      for (const auto& [from, to] : {std::pair{1, rim}, {rim, nextRim}, {nextRim, 1}}) {
        start.push_back(from);
        end.push_back(to);
      }
      for (int side = 0; side < 3; ++side) {
        next.push_back(first + (side + 1) % 3);
        previous.push_back(first + (side + 2) % 3);
      }
      twin.insert(twin.end(), {first == 1 ? 3 * spokes : first - 1, 0, first + 3 == 3 * spokes + 1 ? 1 : first + 3});
    }
    incidence.assign(spokes + 1, 6);
    incidence[0] = 2 * spokes;
    const auto view = [](std::vector<int>& values) {
      return Table<int>{values.data(), static_cast<int>(values.size())};
    };
    mesh = {view(start), view(end), view(next), view(previous), view(twin), view(incidence)};
    records.words = words.data();
  }

  std::vector<int> start, end, next, previous, twin, incidence, words;
  StripMesh mesh;
  StripRecords records;
};

// A host may call the fan and strip builders of either family on their own: their lists refused, they answer 36.
TEST_F(MesherOutOfMemory, FansAndStripsGive36WhenTheirOwnListsCannotGrow) {
  using Builder = int (*)(StripMesh&, StripRecords&);
  for (const Builder build : {ysysfa, yszsfa, ysyst0, yszst0}) {
    int refusals = 0;
    for (bool refused = true; refused; ++refusals) {
      Wheel wheel{2000};
      refusals::largeAllocationsBeforeRefusal = refusals;
      int result = -1;
      EXPECT_NO_THROW(result = build(wheel.mesh, wheel.records));
      refused = std::exchange(refusals::largeAllocationsBeforeRefusal, -1) < 0;
      EXPECT_EQ(result, refused ? Status::NoMemory : 0);
      EXPECT_EQ(wheel.mesh.index, nullptr);
      // Each record written is whole: its count of vertices reaches the end of the words, or the next record.
      int length = 0;
      wheel.records.forEach([&](int, Table<const int> vertices) { length += 2 + vertices.size(); });
      EXPECT_EQ(length, wheel.records.length);
    }
    EXPECT_GT(refusals, 1);
  }
}

TEST_F(MesherOutOfMemory, FacetedWriterFailsWithNoMemoryWhereverItIsRefused) {
  assembleFineSquare();
  std::vector<Reports> failures;
  for (int granted = 0;; ++granted) {
    SCOPED_TRACE("with long array " + std::to_string(granted + 1) + " refused");
    int units = 0;
    refusals::largeAllocationsBeforeRefusal = granted;
    const int result = ysym14(0, 1, 1, arrays.areas, units, error);
    const bool refused = std::exchange(refusals::largeAllocationsBeforeRefusal, -1) < 0;
    if (!refused) {
      EXPECT_EQ(result, 0);
      EXPECT_GT(units, 0);
      break;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(error, 36);
    failures.push_back(takeReports());
  }
  // The vertex numbering lists every point of the range: without room for that list the writer fails, and the record
  // with it.
  const Reports numbering{{36, icodText(0, "YSYMM2")}, {36, icodText(3, "YSYM14")}};
  EXPECT_NE(std::find(failures.begin(), failures.end(), numbering), failures.end());
}

TEST_F(MesherOutOfMemory, InteriorPassGivesNoMemoryForItsOwnLists) {
  // One coarse cell holds the whole hole: its contour list is long, and the hole is found within the cell's contour.
  constexpr double kCoarse = 30;
  const auto prepareFor = [&](int (*last)(int&)) {
    return [this, last] {
      preparePlateWithHole(kCoarse);
      if (!HasFatalFailure()) passUpTo(last);
    };
  };
  EXPECT_GT(refuseEachLongArray(prepareFor(nullptr), [&] { return ysydel(arrays.areas[0], kBound, error); }), 0);
  EXPECT_GT(refuseEachLongArray(prepareFor(ysyfr1), [&] { return ysyfr1(error); }), 0);
  EXPECT_GT(refuseEachLongArray(prepareFor(ysyfr3), [&] { return ysyfr3(error); }), 0);
}

TEST_F(MesherOutOfMemory, TriangulationGivesNoMemoryForItsOwnLists) {
  // One coarse cell holds the whole hole, so a single group of hundreds of points is laid flat and split.
  EXPECT_GT(refuseEachLongArray([&] { assemblePlateWithHole(30); }, [&] { return ysytri(arrays, error); }), 0);
  // The fine square has more groups waiting than the refused length holds.
  EXPECT_GT(refuseEachLongArray([&] { assembleFineSquare(); }, [&] { return ysytri(arrays, error); }), 0);
}

TEST_F(MesherOutOfMemory, TriangleTablesOfAPatchNeedNoListOfTheirOwn) {
  const auto triangulated = [&] {
    assemblePlateWithHole(2.5);
    if (HasFatalFailure()) return;
    ASSERT_EQ(ysytri(arrays, error), 0);
  };
  int triangles = 0, entries = 0, highest = 0;
  std::int64_t starts[8];
  WorkAreaDescriptor& area = arrays.areas[1];
  refuseEachLongArray(triangulated, [&] {
    return ysyex2(1, triangles, entries, highest, starts[0], starts[1], starts[2], starts[3], starts[4], starts[5],
                  starts[6], starts[7], area.handle, area.capacity, error);
  });
  EXPECT_GT(triangles, 1000);
}

// The grid tessellator, its triangulated copy and the strips of a table, with each long array refused in turn: ours
// give 36, the store's its own status or the one that the routine gives for a table that cannot be made.
TEST_F(MesherOutOfMemory, GridTessellatorGivesNoMemoryForItsOwnLists) {
  ASSERT_EQ(ysyvin(ScopeMode::Outermost, error), 0);
  using namespace samples;
  const SpaceCurve meridian = arc({}, 10, {0, 2}, {0, 0, -1}, {1, 0, 0});
  // Poles, whose points merge, and thousands of bars.
  const Element sphere = standin::createSurface(revolved(meridian, {}, {0, 2}, SurfaceKind::Sphere), 5);
  // At step 1, three hundred lines of points across it.
  const standin::PatchShape flat{2, 2, {{}, {300, 0, 0}, {0, 1, 0}, {}}};
  const Element strip = standin::createSurface({1, 1, {flat}, standin::SurfaceKind::General, {}});

  const auto refuseEach = [&](auto prepare, auto attempt, int notMade) {
    for (int granted = 0;; ++granted) {
      SCOPED_TRACE("with long array " + std::to_string(granted + 1) + " refused");
      prepare();
      takeReports();
      refusals::largeAllocationsBeforeRefusal = granted;
      int result = -1;
      EXPECT_NO_THROW(result = attempt());
      if (std::exchange(refusals::largeAllocationsBeforeRefusal, -1) >= 0) {
        EXPECT_EQ(result, 0);
        return granted;
      }
      EXPECT_EQ(result, 1);
      EXPECT_TRUE(error == Status::NoMemory || error == notMade) << error;
      if (result != 1) return granted;
    }
  };
  int table = 0, copy = 0;
  const auto release = [&] {
    int ignored = 0;
    for (int* handle : {&table, &copy}) yszend(*handle, ignored);
  };
  for (const auto& [surface, sag, step] : {std::tuple{sphere, 0.01, 1e5}, {strip, 0.1, 1.0}}) {
    EXPECT_GT(refuseEach(
                  release, [&] { return yszbcv(surface, 0, sag, step, sag, step, 1, table, error); }, 0),
              0);
    EXPECT_GT(
        refuseEach([&] { yszend(copy, error); }, [&] { return yszetr(table, copy, error); }, GridStatus::Unwritable),
        0);
  }
  for (int triangleList : {0, -1}) {
    const auto attempt = [&] {
      ScopedDescriptor vertices, normals, strips;
      return yszfan(1, {}, copy, triangleList, platform::data, vertices, platform::data, normals, platform::data,
                    strips, error);
    };
    EXPECT_GT(refuseEach([] {}, attempt, 0), 0);
  }
  release();
  EXPECT_EQ(ysyvou(error), 0);
}

}  // namespace
}  // namespace yelt::meshtest
