// When a triangle counts as degenerate, and which loops become triangles.
#include "mesher/triangulation.h"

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
    return 2 * (triangles - cells) / triangles;  // every loop here has four points
  };
  EXPECT_EQ(shareKeptWhole(flat, Polygons::Never), 0);
  EXPECT_EQ(shareKeptWhole(flat, Polygons::WhenFlat), 1);
  EXPECT_LT(shareKeptWhole(twisted, Polygons::WhenFlat), 0.5);
  EXPECT_EQ(shareKeptWhole(twisted, Polygons::Always), 1);
}

}  // namespace
}  // namespace yelt::meshtest
