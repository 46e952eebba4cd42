// When a triangle counts as degenerate, and which loops become triangles.
#include "mesher/triangulation.h"

#include <algorithm>
#include <random>

#include "mesher/failures.h"
#include "mesher/options.h"
#include "mesher/result_table.h"
#include "mesher/scope.h"
#include "samples/solids.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;
using LoopTriangulation = HostTest;

TEST_F(LoopTriangulation, TriangleNeedsSidesAndHeightsOfHalfTheLengthTolerance) {
  ASSERT_EQ(ysytol(samples::cuboid().solid, error), 0);
  Vec3 normal;
  // The legs are the sides, but the height over the long side is shorter by a factor of 1.41. A
  // leg of 0.0006 gives a height of 0.00042 and fails although its sides would do; 0.0008 gives
  // 0.00057 and passes.
  for (const auto& [leg, status] : {std::pair{0.0004, 142}, {0.0006, 142}, {0.0008, 0}}) {
    ysytr3({}, {leg, 0, 0}, {0, leg, 0}, normal, error);
    EXPECT_EQ(error, status) << leg;
  }
  EXPECT_TRUE(isNear(normal, {0, 0, 1}));
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(LoopTriangulation, OptionsDecideWhichLoopsStayWhole) {
  const Element flat = samples::cuboid().faces[0], twisted = samples::freeFormBlock().faces.back();
  const auto shareKeptWhole = [this](Element face, int polygons) {
    ysyohl(0, 0, error);
    setOptions({{Option::Polygons, polygons}});
    ysyvin(ScopeMode::Outermost, error);
    MeshRun run{face, 0.5, 0, {face}};
    const double cells = locateResult(run.out4.table<FaceResult>()[1].result, error)->cellCount;
    const double triangles = static_cast<double>(cellsOf(run).triangles.size());
    ysyvou(error);
    // A loop kept whole is one cell but two triangles, so the surplus of triangles is the number
    // of whole loops, and half the triangles is the number of all loops. With 10 loops, 4 of them
    // whole, there are 16 cells and 20 triangles: 2 * 4 / 20 = 0.4.
    return 2 * (triangles - cells) / triangles;  // every loop here has four points
  };
  EXPECT_EQ(shareKeptWhole(flat, Polygons::Never), 0);
  EXPECT_EQ(shareKeptWhole(flat, Polygons::WhenFlat), 1);
  EXPECT_LT(shareKeptWhole(twisted, Polygons::WhenFlat), 0.5);
  EXPECT_EQ(shareKeptWhole(twisted, Polygons::Always), 1);
}

TEST_F(LoopTriangulation, LoopTooLongForAFacetedRecordCostsItsFace) {
  const samples::Sample plate = samples::drilledPlate(12);
  const Element top = plate.faces[5];
  presetDisplay();
  // The fine sag gives the 144 holes of the top more points than one record takes. The plain side
  // face is meshed along with it, to show that it survives.
  MeshRun run{plate.solid, 0.01, 0, {top, plate.faces[0]}};
  EXPECT_EQ(run.error, 0);
  EXPECT_NEAR(measure(trianglesOf(run)).area, 240 * 10, 1e-6);
  const Reports reports = takeReports();
  // Must stop the test when it fails, as the index below would wrap round with fewer than two
  // reports.
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports[reports.size() - 2], (standin::SentReport{527, icodText(3, "YSYTR1")}));
  EXPECT_EQ(reports.back().code, Drop::Patch);
}

// The triangulator cuts off what it can of such an outline and hands back the rest.
TEST_F(LoopTriangulation, OutlinesThatCrossThemselvesGiveASewnMeshOrAReport) {
  std::mt19937 random{7};
  const auto coordinate = [&] { return static_cast<double>(random() % 10000) / 100; };
  int stoppedEarly = 0;
  for (int round = 0; round < 80; ++round) {
    SCOPED_TRACE(round);
    // The rounds go through outlines of 7 to 12 corners, and every second round tolerates
    // failures.
    samples::Polygon outline(7 + round % 6);
    for (Vec2& corner : outline) corner = {coordinate(), coordinate()};
    const samples::Sample tangle = samples::prism({outline}, 5);
    presetDisplay();
    setOptions({{Option::TolerateFailures, round % 2}});
    MeshRun run{tangle.solid, 0.1};
    const Reports reports = takeReports();
    stoppedEarly += !reports.empty() && reports[0].text.find("SCATR1") != std::string::npos;
    // Refusing such an outline is a valid outcome; a mesh that is delivered has to be sound.
    if (run.error != 0) continue;
    const Measures found = measure(trianglesOf(run));
    const bool dropped = std::any_of(reports.begin(), reports.end(),
                                     [](const auto& report) { return report.text.starts_with("(YSYGES)"); });
    EXPECT_EQ(found.overusedEdges, 0);
    // Works in both directions: a gap in the skin needs a report of a dropped face, and such a
    // report needs a gap.
    EXPECT_EQ(found.freeEdges > 0, dropped);
  }
  // Makes sure that the random outlines did reach the case in which the triangulator gives up.
  EXPECT_GT(stoppedEarly, 0);
}

}  // namespace
}  // namespace yelt::meshtest
