// Solids with features near or below the merge distance still give closed meshes.
#include <algorithm>
#include <random>

#include "mesher/options.h"
#include "samples/solids.h"
#include "standin/geometry/surface.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/mesher/patch/trimmed_faces.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;
using namespace samples;

class AwkwardShapes : public HostTest {
 protected:
  AwkwardShapes() {
    presetDisplay();
    // With failures not tolerated, a face that cannot be meshed ends the run in an error instead
    // of going missing.
    setOptions({{Option::TolerateFailures, 0}});
  }

  static TriangleMesh expectClosed(const Sample& sample, double sag, double step) {
    MeshRun run{sample.solid, sag, step};
    EXPECT_EQ(run.error, 0) << ::testing::PrintToString(takeReports());
    const TriangleMesh mesh = trianglesOf(run);
    const Measures found = measure(mesh);
    EXPECT_EQ(found.freeEdges, 0);
    EXPECT_EQ(found.degenerateTriangles, 0);
    // A surface that strays by at most the sag over the whole area changes the volume by about
    // area times sag at most.
    EXPECT_NEAR(found.volume, sample.volume, sample.area * sag);
    return mesh;
  }

  const Polygon outline{{0, 0}, {40, 0}, {40, 20}, {0, 20}};
};

TEST_F(AwkwardShapes, StarsWithTinyEdgesAndSpikes) {
  std::mt19937 random{7};
  const auto uniform = [&](double low, double high) { return low + (high - low) * (random() / 4294967296.0); };
  for (int trial = 0; trial < 30; ++trial) {
    SCOPED_TRACE(trial);
    Polygon star;
    constexpr int kCorners = 12;
    for (int k = 0; k < kCorners; ++k) {
      // A corner uses at most 0.6 of its sector of 2π/12, which leaves 0.21 radians. The extra
      // corner lies at most 0.1/3, about 0.033, further on, so the angles keep rising and the ring
      // cannot cross itself.
      const double angle = 2 * kPi * (k + uniform(0, 0.6)) / kCorners, radius = uniform(3, 20);
      star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
      // Dividing by the radius makes the short edge about 0.003 to 0.1 long at any radius. Every
      // fourth corner draws a new radius instead, which gives a spike.
      const double next = angle + uniform(0.003, 0.1) / radius, nextRadius = k % 4 == 0 ? uniform(3, 20) : radius;
      if (k % 2 == 0) star.push_back({nextRadius * std::cos(next), nextRadius * std::sin(next)});
    }
    expectClosed(prism({star}, 5, {tilted()}), 0.1, trial % 3 * 3.0);
  }
}

TEST_F(AwkwardShapes, WallsThinnerThanTheMergeDistance) {
  // The first two plates have holes 0.004 from the outline, the third has two holes 0.01 apart,
  // and the last has a slot that is itself only 0.02 wide.
  const std::vector<std::vector<Polygon>> plates = {
      {outline, {{0.004, 0.02}, {3, 11}, {0.004, 19.99}}},
      {outline, {{13, 0.004}, {14, 0.004}, {14, 19.995}, {13, 19.995}}, {{5, 19}, {9, 19.96}, {12.9, 19}, {9, 2}}},
      {outline, {{5, 5}, {10, 10}, {5, 15}}, {{10.01, 5}, {15, 5}, {15, 15}, {10.01, 15}}},
      {outline, {{10, 3}, {10.02, 3}, {10.02, 17}, {10, 17}}},
  };
  for (const std::vector<Polygon>& rings : plates)
    for (double step : {0.0, 7.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << "plate " << &rings - plates.data() << ", step " << step);
      expectClosed(prism(rings, 4), 0.1, step);
    }
}

TEST_F(AwkwardShapes, CollapseAcrossAThinWallTurnsNoTriangleOver) {
  // A grid line crosses the wall beside the hole's left corner; closing the wall there swings the outline past it.
  const struct {
    Polygon hole;
    double step;
  } cases[] = {
      {{{0.25, 19.99}, {0.49, 15.13}, {0.25, 0.08}, {0.02, 15.13}}, 10.66},
      {{{0.19, 19.99}, {0.375, 15.75}, {0.19, 0.54}, {0.006, 15.75}}, 12.37},
      {{{1.32, 19.95}, {2.62, 7.78}, {1.32, 0.03}, {0.014, 7.78}}, 6.8},
  };
  for (const auto& [hole, step] : cases) {
    MeshRun run{trimmedFace(standin::createPlane({}), {polygonOnPlane(outline), polygonOnPlane(hole)}), 0.1, step};
    ASSERT_EQ(run.error, 0);
    const TriangleMesh mesh = trianglesOf(run);
    for (const Triangle& triangle : mesh.triangles) {
      const auto [a, b, c] = mesh.corners(triangle);
      // A triangle turned over would run clockwise and give a negative z.
      EXPECT_GT(cross(b - a, c - a).z, 0) << "step " << step;
    }
    // The hole's ring runs clockwise, so its area counts as negative: about -4.68 in the first
    // case, from a width of 0.47 and a height of 19.91. The tolerance is a sliver 0.05 wide at its
    // base and 20 high.
    EXPECT_NEAR(measure(mesh).area, areaOf(outline) + areaOf(hole), 0.05 * 20 / 2);
  }
}

TEST_F(AwkwardShapes, PlateWhoseHoleBreaksThroughMakesAValidSolid) {
  setOptions({{Option::Mode, 1}});
  for (double step : {0.0, 7.0, 2.0})
    EXPECT_EQ(MeshRun(prism({outline, {{10, 0.01}, {15, 8}, {6, 9}}}, 4).solid, 0.1, step).error, 0) << step;
}

TEST_F(AwkwardShapes, UntanglingSurvivesEveryFailedAllocation) {
  const Element plate = prism({outline, {{0.004, 0.02}, {3, 11}, {0.004, 19.99}}}, 4).solid;
  // Some room is only asked for, and a run that does without it gives the same mesh.
  const MeshRun clean{plate, 0.1};
  failEachAllocation([&] {
    const MeshRun run{plate, 0.1};
    if (run.error != 0) {
      // A run may only fail because an allocation did; otherwise it must match the undisturbed
      // one.
      EXPECT_TRUE(standin::allocationFailed());
    } else {
      EXPECT_EQ(run.out1.count, clean.out1.count);
      EXPECT_EQ(run.out2.count, clean.out2.count);
    }
  });
}

TEST_F(AwkwardShapes, RingOfShortEdgesDoesNotCollapseToOnePoint) {
  // Along the inner equator the grid's intervals are shorter than the merge distance.
  const TriangleMesh mesh = expectClosed(torus(1.5, 0.8), 0.05, 0.17);
  double deviation = 0;
  for (const Triangle& triangle : mesh.triangles) {
    const auto [a, b, c] = mesh.corners(triangle);
    const Vec3 centre = (a + b + c) / 3;
    // Measures how far the triangle's centre lies from the surface of the tube. A centre at (0.7,
    // 0, 0), on the inner equator, gives |0.7 - 1.5| - 0.8 = 0, while one pulled to the origin
    // would be 0.7 off.
    deviation = std::max(deviation, std::abs(std::hypot(std::hypot(centre.x, centre.y) - 1.5, centre.z) - 0.8));
  }
  EXPECT_LT(deviation, 0.05);
}

TEST_F(AwkwardShapes, FaceThatShrinksToAPointIsDroppedWhenFailuresAreTolerated) {
  const Sample spike = cone(10, 0.015, 20);
  setOptions({{Option::TolerateFailures, 1}});
  // Exactly one face may be missing, and the mesh must still be closed and keep its volume without
  // it.
  EXPECT_EQ(measure(expectClosed(spike, 0.5, 0)).faces.size(), spike.faces.size() - 1);
}

}  // namespace
}  // namespace yelt::meshtest
