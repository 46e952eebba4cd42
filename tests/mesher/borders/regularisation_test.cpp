// The agreement of two patches on their common edge, and the two ratios that tighten the sag.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "mesher/borders/edge_points.h"
#include "mesher/options.h"
#include "samples/solids.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/mesher/patch/trimmed_faces.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;
using namespace samples;
using Segment = CommonPoint::Segment;

constexpr double kBound = 0.05;

/// Points at (x, y, 0) whose grid coordinate u is 1 + x.
struct TestChain {
  TestChain(const std::vector<double>& xs, double y) {
    for (double x : xs) {
      PatchPointRecord point;
      point.cell[kU] = 1 + static_cast<int>(x);
      point.fraction.x = x - static_cast<int>(x);
      point.lock = kUnlocked;
      point.position = {x, y, 0};
      EXPECT_TRUE(points.append(point));
      chain.push_back({points.size(), PointMark::OnGrid});
    }
  }

  void writeTo(std::vector<SideListRow>& rows, int side) const {
    rows.resize(std::max(rows.size(), chain.size()));
    for (std::size_t k = 0; k < chain.size(); ++k) rows[k].of(side) = chain[k];
  }

  PatchPoints points;
  std::vector<ChainPoint> chain;
};

class EdgePoints : public HostTest {
 protected:
  /// The one-sided case over the first `count` points of a chain.
  int regulariseAlone(TestChain& side, int& count, int& commonCount, double* lengths) {
    side.writeTo(rows, 1);
    common.resize(side.chain.size());
    return ysyr12(count, rows.data(), side.points, kBound, commonCount, common.data(), lengths, error);
  }

  /// The master is side 2.
  int merge(TestChain& other, TestChain& master) {
    int counts[] = {static_cast<int>(other.chain.size()), static_cast<int>(master.chain.size())}, count = 0;
    other.writeTo(rows, 1);
    master.writeTo(rows, 2);
    const int sides[] = {2, 1};
    common.resize(counts[0] + counts[1]);
    std::vector<double> parameters(common.size()), spacings(common.size());
    const int result = ysyrg2(counts, rows.data(), sides, master.points, other.points, kBound, count, common.data(),
                              parameters.data(), spacings.data(), error);
    common.resize(count);
    return result;
  }

  std::vector<SideListRow> rows;
  std::vector<CommonPoint> common;
};

TEST_F(EdgePoints, EachSideGainsThePointsThatOnlyTheOtherHas) {
  TestChain master{{0, 2.5, 4, 7, 10}, 0}, other{{10, 8.25, 4.02, 1, 0}, 0.01};
  master.chain[3].mark = PointMark::Interior;
  ASSERT_EQ(merge(other, master), 0);

  // Where both sides have a point, the other's moves to the master's. A point that only the other side has stays where
  // its own patch put it, on the curve, and the master's new point joins it there.
  const double expected[] = {0, 1, 2.5, 4, 8.25, 10};
  const double across[] = {0, 0.01, 0, 0, 0.01, 0};
  ASSERT_EQ(common.size(), std::size(expected));
  for (std::size_t k = 0; k < common.size(); ++k) {
    for (const PatchPointRecord& point : {other.points[common[k].pointOf(1)], master.points[common[k].pointOf(2)]}) {
      EXPECT_TRUE(isNear(point.position, {expected[k], across[k], 0}));
      EXPECT_NEAR(point.coordinate(kU), 1 + expected[k], 0.021);
    }
    EXPECT_EQ(common[k].segment, k + 1 < common.size() ? Segment::Normal : Segment::None);
  }
  EXPECT_EQ(master.points.size(), 5 + 2);
  EXPECT_EQ(other.points.size(), 5 + 1);
}

// The master drops the point that lies within the bound after its structural point at 4.9. The dropped segment stays in
// that point's arc length but not in the chain's length, so the master's parameters fall short of the other's: the
// master's first segment then spans 0.0002 and sets the tolerance, and only the ends pair directly.
TEST_F(EdgePoints, ASegmentTheMasterDropsCountsInItsArcLengthsButNotInItsLength) {
  TestChain master{{0, 0.0505, 4.9, 4.9495, 5}, 0}, other{{5, 4.9, 0.0505, 0}, 0.01};
  master.chain[3].mark = PointMark::Interior;
  ASSERT_EQ(merge(other, master), 0);

  const Segment expected[] = {Segment::Normal,    Segment::Collapsed, Segment::Normal,
                              Segment::Collapsed, Segment::Normal,    Segment::None};
  ASSERT_EQ(common.size(), std::size(expected));
  for (std::size_t k = 0; k < common.size(); ++k) EXPECT_EQ(common[k].segment, expected[k]) << k;
  EXPECT_EQ(master.points.size(), 5 + 2);
  EXPECT_EQ(other.points.size(), 4 + 2);
  for (const CommonPoint& place : common) EXPECT_NE(place.pointOf(2), 4);
}

TEST_F(EdgePoints, LockedPointStaysAndDrawsItsPartner) {
  TestChain master{{0, 5, 10}, 0}, other{{10, 7, 5, 0}, 0.01};
  other.points[2].lock = other.points[3].lock = kLocked;
  ASSERT_EQ(merge(other, master), 0);
  ASSERT_EQ(common.size(), 4u);
  EXPECT_TRUE(isNear(master.points[common[1].pointOf(2)].position, {5, 0.01, 0}));
  EXPECT_TRUE(isNear(master.points[common[2].pointOf(2)].position, {7, 0.01, 0}));
}

TEST_F(EdgePoints, ChainsThatDoNotEndTogetherFail) {
  TestChain master{{0, 0.04}, 0}, other{{1, 0.5, 0}, 0};
  EXPECT_EQ(merge(other, master), 1);
  EXPECT_EQ(takeReports(), (Reports{{3999, icodText(3, "YSYRG2")}}));
}

TEST_F(EdgePoints, ShortSegmentsOfALoneSideCollapse) {
  TestChain side{{0, 3, 3.02, 6, 6.03, 9}, 0};
  side.chain[4].mark = PointMark::Interior;
  int count = 6, commonCount = 0;
  double lengths[6];
  ASSERT_EQ(regulariseAlone(side, count, commonCount, lengths), 0);
  ASSERT_EQ(commonCount, 5);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(common[k].segment, k == 1 ? Segment::Collapsed : Segment::Normal);
  EXPECT_EQ(side.points[2].position.x, 3.02);
  EXPECT_EQ(common[3].pointOf(1), 4);

  count = 1;
  EXPECT_EQ(regulariseAlone(side, count, commonCount, lengths), 1);
  EXPECT_EQ(error, 3999);
}

TEST_F(EdgePoints, ARemovedPointKeepsItsStretchInTheArcLengthOfThePointBeforeIt) {
  // The chain turns at an optional point within the bound of its start. Its ends lie within the bound of each other,
  // but the arc between them, through the removed point, is longer: the one segment left is a normal one.
  TestChain side{{0, 0.04, 0}, 0};
  side.points[3].position.y = 0.045;
  side.chain[0].mark = side.chain[2].mark = PointMark::Vertex;
  side.chain[1].mark = PointMark::Interior;
  int count = 3, commonCount = 0;
  double lengths[3];
  ASSERT_EQ(regulariseAlone(side, count, commonCount, lengths), 0);
  ASSERT_EQ(commonCount, 2);
  EXPECT_EQ(common[0].pointOf(1), 1);
  EXPECT_EQ(common[1].pointOf(1), 3);
  EXPECT_EQ(common[0].segment, Segment::Normal);
  EXPECT_NEAR(lengths[0], 0.04 + std::hypot(0.04, 0.045), 1e-12);
  EXPECT_EQ(side.points[3].position, (Vec3{0, 0.045, 0}));
}

/// A circular edge of a sample: the circle about `centre` in its plane z = centre.z.
struct Rim {
  Vec3 centre;
  double radius;
};

TEST_F(EdgePoints, PointsOnACircularEdgeLieOnTheCircleAndItsChordsWithinTheSag) {
  presetDisplay();
  const std::pair<Sample, std::vector<Rim>> shapes[] = {
      {cylinder(10, 20), {{{0, 0, 0}, 10}, {{0, 0, 20}, 10}}},
      {cone(10, 5, 20), {{{0, 0, 0}, 10}, {{0, 0, 20}, 5}}},
      {drilledPlate(1), {{{10, 10, 0}, 5}, {{10, 10, 10}, 5}}},
  };
  for (const auto& [sample, rims] : shapes)
    for (double sag : {0.3, 0.1, 0.01, 0.002}) {
      SCOPED_TRACE("sag " + std::to_string(sag));
      MeshRun run{sample.solid, sag};
      ASSERT_EQ(run.error, 0);
      const TriangleMesh mesh = trianglesOf(run);
      EXPECT_EQ(measure(mesh).freeEdges, 0);
      const std::vector<bool> onBorder = faceBorderPoints(mesh);
      for (const Rim& rim : rims) {
        // Each place on the edge, with the faces whose borders pass through it.
        std::map<std::array<double, 3>, std::set<Element>> places;
        for (const Triangle& triangle : mesh.triangles)
          for (int point : triangle.points) {
            const Vec3& p = mesh.points[point];
            const Vec3 offset = p - rim.centre;
            if (onBorder[point] && offset.z == 0 && std::abs(std::hypot(offset.x, offset.y) - rim.radius) < 1)
              places[{p.x, p.y, p.z}].insert(triangle.face);
          }
        ASSERT_GE(places.size(), 8u);
        std::vector<double> angles;
        int offTheCircle = 0, ofOneSide = 0;
        for (const auto& [place, faces] : places) {
          const Vec2 offset{place[0] - rim.centre.x, place[1] - rim.centre.y};
          offTheCircle += !(std::abs(length(offset) - rim.radius) <= 1e-8);
          ofOneSide += faces.size() < 2;
          angles.push_back(std::atan2(offset.y, offset.x));
        }
        EXPECT_EQ(offTheCircle, 0) << "of " << places.size();
        EXPECT_EQ(ofOneSide, 0) << "of " << places.size();
        // Between neighbouring points the chord falls short of the circle by the sag at most.
        std::sort(angles.begin(), angles.end());
        angles.push_back(angles.front() + 2 * kPi);
        double widest = 0;
        for (std::size_t k = 1; k < angles.size(); ++k) widest = std::max(widest, angles[k] - angles[k - 1]);
        EXPECT_LE(rim.radius * (1 - std::cos(widest / 2)), sag);
      }
    }
  EXPECT_EQ(takeReports(), Reports{});
}

class MeshRatios : public HostTest {
 protected:
  MeshRatios() { presetDisplay(); }

  /// The greatest distance from the middle of a side.
  static double deviationOf(const TriangleMesh& mesh, const std::function<double(const Vec3&)>& distance) {
    double deviation = 0;
    for (const Triangle& triangle : mesh.triangles) {
      const auto [a, b, c] = mesh.corners(triangle);
      for (const Vec3& middle : {(a + b) / 2, (b + c) / 2, (c + a) / 2})
        deviation = std::max(deviation, std::abs(distance(middle)));
      EXPECT_GT(dot(cross(b - a, c - a), mesh.normals[triangle.normals[0]]), 0);
    }
    return deviation;
  }
};

TEST_F(MeshRatios, BorderRatioTightensTheSagOfABorder) {
  const Element disc = cylinder(10, 20).faces[0];
  const auto meanSag = [&](float ratio) {
    setRatio(Option::BorderRatio, ratio);
    MeshRun run{disc, 0.1};
    // A chord cuts off two thirds of its length times its sag.
    return (100 * kPi - measure(trianglesOf(run)).area) / (2.0 / 3 * 20 * kPi);
  };
  EXPECT_LT(meanSag(1), 0.1);
  EXPECT_LT(meanSag(0.3F), 0.03);
  EXPECT_LT(meanSag(0.3F), meanSag(1) / 2);
}

TEST_F(MeshRatios, RefinementRatioTightensTheSagOfALonePatch) {
  const std::pair<Element, std::function<double(const Vec3&)>> faces[] = {
      {sphere(10).faces[0], [](auto& p) { return length(p) - 10; }},
      {cylinder(10, 20).faces[2], [](auto& p) { return std::hypot(p.x, p.y) - 10; }},
      {torus(20, 5).faces[0], [](auto& p) { return std::hypot(std::hypot(p.x, p.y) - 20, p.z) - 5; }},
  };
  for (const auto& [face, distance] : faces)
    for (float ratio : {0.5F, 0.3F}) {
      setRatio(Option::RefinementRatio, ratio);
      MeshRun run{face, 0.1};
      const TriangleMesh mesh = trianglesOf(run);
      EXPECT_LT(deviationOf(mesh, distance), 0.1 * ratio * 1.01);
      EXPECT_EQ(measure(mesh).eulerNumber, 1);
      EXPECT_EQ(measure(mesh).overusedEdges, 0);
    }
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(MeshRatios, RefinementBringsBackBorderPointsThatTheGridDrewOffTheirCurve) {
  // A diamond whose corners lie just beside lines of the grid. Seen from above, a patch measures 30 by 20.
  constexpr double kReach = 0.617;
  const Element surface = freeFormSurface(2, 2);
  const Element face = trimmedFace(
      surface, {polygonOnPatches(surface, {{2 + kReach, 2}, {2, 2 + kReach}, {2 - kReach, 2}, {2, 2 - kReach}})});
  const auto farthestFromOutline = [&](float ratio) {
    setRatio(Option::RefinementRatio, ratio);
    MeshRun run{face, 0.05};
    EXPECT_EQ(run.error, 0);
    const TriangleMesh mesh = trianglesOf(run);
    const std::vector<bool> onBorder = faceBorderPoints(mesh);
    double farthest = 0;
    for (std::size_t n = 0; n < mesh.points.size(); ++n) {
      const double reach = std::abs(mesh.points[n].x / 30 - 1) + std::abs(mesh.points[n].y / 20 - 1);
      if (onBorder[n]) farthest = std::max(farthest, std::abs(reach - kReach) / std::hypot(1.0 / 30, 1.0 / 20));
    }
    return farthest;
  };
  EXPECT_GT(farthestFromOutline(1), 0.3 * 0.05);
  EXPECT_LT(farthestFromOutline(0.3F), 0.3 * 0.05);
}

TEST_F(MeshRatios, RefinementStopsASideThatKeepsSplittingAtTheWalkLimit) {
  // The first border side of the first triangle splits at every look, and the walk goes on from each split without
  // starting its count again. It gets past twice the half-edges there were, the walk limit, long before the loops
  // reach ten times their number.
  const Element surface = freeFormSurface(1, 1);
  const Element face = trimmedFace(surface, {polygonOnPatches(surface, {{1, 1}, {2, 1}, {2, 2}, {1, 2}})});
  setRatio(Option::RefinementRatio, 0.5F);
  standin::edgeAnswers().curveChordsSplit = true;
  EXPECT_EQ(MeshRun(face, 10).error, 3999);
  const Reports reports = takeReports();
  EXPECT_EQ(reports.at(0), (standin::SentReport{3999, icodText(13, "YSYRAF")}));
}

TEST_F(MeshRatios, RefinementLeavesSeveralPatchesAlone) {
  const Element ball = sphere(10).solid;
  const MeshRun plain{ball, 0.1};
  setRatio(Option::RefinementRatio, 0.3F);
  EXPECT_EQ(MeshRun(ball, 0.1).out1.count, plain.out1.count);
}

TEST_F(MeshRatios, RefinementSurvivesEveryFailedAllocation) {
  const Element face = sphere(10).faces[0];
  setRatio(Option::RefinementRatio, 0.3F);
  setOptions({{Option::TolerateFailures, 0}, {Option::Borders, 1}});
  // Some room is only asked for, and a run that does without it gives the same mesh.
  const MeshRun clean{face, 1};
  failEachAllocation([&] {
    const MeshRun run{face, 1};
    if (run.error != 0) {
      EXPECT_TRUE(standin::allocationFailed());
    } else {
      EXPECT_EQ(run.out1.count, clean.out1.count);
      EXPECT_EQ(run.out2.count, clean.out2.count);
    }
  });
}

TEST_F(MeshRatios, RawBordersThatDifferFailUnlessFailuresAreTolerated) {
  const Sample can = cylinder(10, 20);
  setOptions({{Option::RawBorders, 1}});
  MeshRun tolerated{can.solid, 0.1, 4};
  const Measures found = measure(trianglesOf(tolerated));
  EXPECT_EQ(found.faces.size(), can.faces.size());
  EXPECT_GT(found.freeEdges, 0);
  EXPECT_EQ(takeReports(), (Reports{{186, icodText(2, "YSYMM5")}}));

  setOptions({{Option::TolerateFailures, 0}});
  EXPECT_EQ(MeshRun(can.solid, 0.1, 4).error, 186);
  EXPECT_EQ(takeReports().at(1), (standin::SentReport{186, icodText(4, "YSYMM4")}));
}

}  // namespace
}  // namespace yelt::meshtest
