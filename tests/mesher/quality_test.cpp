// Every exact sample, at several sags and steps and in random places, gives a sound mesh close to its closed form.
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <tuple>

#include "faceted/checks/validity.h"
#include "mesher/options.h"
#include "mesher/scope.h"
#include "support/elements.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"
#include "tests/mesher/shapes.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;

/// The sag is met by estimates of the curvature, and borders are thinned again by the sag.
constexpr double kDeviationRatio = 1.15;

// The checks of a test turn mesh points back into the sample's own frame with the placement that
// the latest buildAnywhere left behind, so a mesh must be checked before the next sample is built.
class MeshQuality : public HostTest, public ::testing::WithParamInterface<Shape> {
 protected:
  // Draws seven numbers in a fixed order: three for the axis, three for the origin, one for the
  // angle. Braced lists are evaluated from left to right, so one seed gives one sequence of
  // places. A draw added or moved here shifts the places that follow.
  samples::Sample buildAnywhere() {
    std::uniform_real_distribution<double> any{-1, 1};
    const auto vector = [&] { return Vec3{any(random_), any(random_), any(random_)}; };
    const Vec3 axis = vector(), origin = 200 * vector();
    placement_ = samples::Placement::turned(axis, kPi * any(random_), origin);
    return GetParam().build({.placement = placement_});
  }

  // The axes of the placement are at right angles and of unit length, so three dot products undo
  // the turn without a matrix inverse. With the origin at (100, 0, 0) and x pointing along (0, 1,
  // 0), the point (100, 7, 0) has the offset (0, 7, 0) and gets 7 as its own x.
  double distanceOf(const Vec3& point) const {
    const Vec3 offset = point - placement_.origin;
    return GetParam().distance({dot(offset, placement_.x), dot(offset, placement_.y), dot(offset, placement_.z)});
  }

  /// At the middles of the triangles and of their sides.
  double deviationOf(const TriangleMesh& mesh) const {
    // The corners are left out because expectOnSurface judges them more strictly. A chord strays
    // furthest from its surface away from its ends, hence the middles. The absolute value counts a
    // mesh that bulges out like one that cuts in.
    double worst = 0;
    for (const Triangle& triangle : mesh.triangles) {
      const auto [a, b, c] = mesh.corners(triangle);
      for (const Vec3& probe : {(a + b + c) / 3, (a + b) / 2, (b + c) / 2, (c + a) / 2})
        worst = std::max(worst, std::abs(distanceOf(probe)));
    }
    return worst;
  }

  /// The points of a face lie on its surface, and so do those on its border unless a step is given: then one may lie on
  /// a plane neighbour's chord, which has the reduced sag, and be drawn onto a grid line from within the merge
  /// distance.
  void expectOnSurface(const TriangleMesh& mesh, double sag, double step) const {
    // The flag of a point serves as an index below: slot 0 collects the worst inner point and slot
    // 1 the worst border point, since the two have different limits.
    const std::vector<bool> onBorder = faceBorderPoints(mesh);
    double worst[2] = {};
    for (std::size_t k = 0; k < mesh.points.size(); ++k)
      worst[onBorder[k]] = std::max(worst[onBorder[k]], std::abs(distanceOf(mesh.points[k])));
    EXPECT_LE(worst[false], 1e-6);
    // Both terms are capped, so a coarse sag does not loosen the limit for ever: with a step, a
    // sag of 0.5 allows 0.3 * 0.1 + 0.05 = 0.08, and a sag of 0.01 allows 0.003 + 0.01 = 0.013.
    EXPECT_LE(worst[true], step > 0 ? 0.3 * std::min(sag, 0.1) + std::min(sag, 0.05) : 1e-6);
  }

  static void expectOutwardUnitNormals(const TriangleMesh& mesh) {
    // Bad corners are counted and judged once at the end, so a mesh that is inside out gives one
    // failure and not thousands.
    int bad = 0;
    for (const Triangle& triangle : mesh.triangles) {
      const auto [a, b, c] = mesh.corners(triangle);
      for (int number : triangle.normals) {
        const Vec3& normal = mesh.normals.at(number);
        // The second test catches wrong winding, for which the product is negative. It still lets
        // a smooth normal lean up to about 72 degrees from the flat triangle, as acos 0.3 is 72.5
        // degrees.
        bad += std::abs(length(normal) - 1) > 1e-12 || dot(normal, normalized(cross(b - a, c - a))) < 0.3;
      }
    }
    EXPECT_EQ(bad, 0);
  }

  // Moving a whole skin by the sag changes its volume by about the sag times its area, which is
  // the tolerance used. For the sphere of radius 10 and a sag of 0.1 that is some 126 in 4189. The
  // sets of faces are compared as well, because a lost small face could hide within that
  // tolerance.
  void expectClosed(const Measures& found, const samples::Sample& sample, double sag) const {
    EXPECT_EQ(found.freeEdges, 0);
    EXPECT_EQ(found.faces, std::set<Element>(sample.faces.begin(), sample.faces.end()));
    EXPECT_NEAR(found.volume, sample.volume, sag * found.area);
  }

 private:
  // The test framework makes a new fixture for each test, so each one starts this sequence afresh
  // and a failure can be repeated on its own.
  std::mt19937 random_{2024};
  // Written by buildAnywhere and read by distanceOf; it belongs to the latest sample.
  samples::Placement placement_;
};

TEST_P(MeshQuality, TrianglesAreClosedOrientedAndWithinTheSag) {
  presetDisplay();
  double worstRatio = 0;
  for (const double sag : {0.5, 0.1, 0.01}) {
    // A step of 0 sets no limit to the length of edges, which then depends on the sag alone.
    for (const double step : {0.0, 7.0, 2.3}) {
      SCOPED_TRACE("sag " + std::to_string(sag) + ", step " + std::to_string(step));
      const samples::Sample sample = buildAnywhere();
      MeshRun run{sample.solid, sag, step};
      // This must stop the test, since the checks below would otherwise measure a mesh that was
      // not made.
      ASSERT_EQ(run.error, 0);
      EXPECT_EQ(takeReports(), Reports{});

      const TriangleMesh mesh = trianglesOf(run);
      const Measures found = measure(mesh);
      expectClosed(found, sample, sag);
      EXPECT_EQ(found.overusedEdges, 0);
      EXPECT_EQ(found.degenerateTriangles, 0);
      EXPECT_EQ(found.eulerNumber, GetParam().eulerNumber);
      // With a step of 7 an edge may reach 10.5, and with 2.3 it may reach 3.45. Without a step
      // the bound is infinite.
      EXPECT_LE(found.longestEdge, step > 0 ? 1.5 * step : HUGE_VAL);
      expectOnSurface(mesh, sag, step);
      expectOutwardUnitNormals(mesh);
      const double ratio = deviationOf(mesh) / sag;
      EXPECT_LE(ratio, kDeviationRatio);
      worstRatio = std::max(worstRatio, ratio);
    }
  }
  // Puts the largest ratio of the nine runs into the test report, where it shows how much of
  // kDeviationRatio is used up.
  RecordProperty("worstDeviationOverSag", std::to_string(worstRatio));
}

// One solid is meshed four times. It is built once, because a second buildAnywhere would place it
// elsewhere and the coordinates could not be compared.
TEST_P(MeshQuality, StripsAndFansHoldTheTrianglesOfThePlainList) {
  const Element solid = buildAnywhere().solid;
  const auto trianglesWith = [solid](int records) {
    presetDisplay();
    setOptions({{Option::Records, records}});
    MeshRun run{solid, 0.1, 9};
    const TriangleMesh mesh = trianglesOf(run);
    std::vector<std::array<std::array<double, 3>, 3>> triangles;
    for (const Triangle& triangle : mesh.triangles) {
      auto& corners = triangles.emplace_back();
      for (int k = 0; k < 3; ++k) mesh.corners(triangle)[k].copyTo(corners[k].data());
      // Brings the smallest corner to the front by rotation, which keeps the winding. Corners
      // ranked 3, 1, 2 become 1, 2, 3, but the mirrored 3, 2, 1 becomes 1, 3, 2, so a triangle
      // turned over in a strip still shows up as a difference.
      std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
    }
    // Strips and fans give the triangles in another order than the list does. Sorting removes that
    // difference but keeps duplicates, so a triangle drawn twice is noticed.
    std::sort(triangles.begin(), triangles.end());
    return triangles;
  };
  const auto list = trianglesWith(RecordBit::TriangleList);
  // Without this, four empty results would agree and the test would pass.
  EXPECT_FALSE(list.empty());
  for (int records : {RecordBit::Strips | RecordBit::Fans, RecordBit::Strips, RecordBit::Fans})
    EXPECT_TRUE(trianglesWith(records) == list) << "records " << records;
}

TEST_P(MeshQuality, ResultTablesCloseTheBody) {
  const samples::Sample sample = buildAnywhere();
  ASSERT_EQ(ysyohl(1, 1, error), 0);
  for (const double step : {0.0, 7.0}) {
    ASSERT_EQ(ysyvin(ScopeMode::Outermost, error), 0);
    MeshRun run{sample.solid, 0.1, step, sample.faces};
    // An expectation and not an assertion, so that the code goes on to ysyvou and the scope opened
    // for this step is closed again.
    EXPECT_EQ(run.error, 0);
    EXPECT_EQ(takeReports(), Reports{});
    expectClosed(measure(cellsOf(run)), sample, 0.1);
    ysyvou(error);
  }
}

TEST_P(MeshQuality, FacetedSolidHasOneValidFormForEachPiece) {
  const samples::Sample sample = buildAnywhere();
  setOptions({{Option::Reset, 0}, {Option::Mode, 1}});
  MeshRun run{sample.solid, 0.1};
  ASSERT_EQ(run.error, 0) << ::testing::PrintToString(takeReports());

  // Rows are counted from one, and the whole solid has its result in the first.
  const Element made = elementOf(run.out4.table<FaceResult>()[1].result);
  EXPECT_EQ(typeOf(made), ElementType::Solid);
  const std::vector<Element> forms = chainOf(made, Chain::ResolvedForms);
  EXPECT_EQ(forms.size(), sample.pieces.size());
  for (Element form : forms) {
    PackedPolySolid* solid = PackedPolySolid::in(blockOf(form, Block::Header));
    ASSERT_TRUE(solid);
    // The result starts at -1, so a checker that returned without setting it could not pass for
    // one that found nothing wrong.
    int longestRun = 0, valence = 0, context[5] = {}, result = -1;
    soveto(*solid, CheckLevel::ClosedSolid, CheckMode::Thorough, longestRun, valence, context, result);
    EXPECT_EQ(result, 0);
  }
}

/// Options that no preset sets, in combinations, in every mode.
struct OptionCase {
  // Chooses the checks too: 1 gives a solid with packed forms, 2 gives cell tables read inside a
  // scope, 3 gives triangles and 4 gives points with their free borders.
  int mode;
  float borderRatio;
  float refinementRatio;
  int polygons;
  int records;
  int pointData;
  int borders;
  int sharedEdges;
  int useCache;
};

class MeshOptions : public HostTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(MeshOptions, EverySampleStaysWhole) {
  const OptionCase& options = GetParam();
  for (const Shape& shape : exactShapes()) {
    SCOPED_TRACE(shape.name);
    // Built without a placement, so the distance function below can take the points of the mesh as
    // they are.
    const samples::Sample sample = shape.build({});
    // Reset leads the list, so that nothing from the previous shape or case carries over into this
    // one.
    setOptions({{Option::Reset, 0},
                {Option::Mode, options.mode},
                {Option::Polygons, options.polygons},
                {Option::Records, options.records},
                {Option::PointData, options.pointData},
                {Option::Borders, options.borders},
                {Option::SharedEdges, options.sharedEdges},
                {Option::UseCache, options.useCache}});
    setRatio(Option::BorderRatio, options.borderRatio);
    setRatio(Option::RefinementRatio, options.refinementRatio);
    if (options.mode == 2) {
      ASSERT_EQ(ysyvin(ScopeMode::Outermost, error), 0);
    }
    {
      MeshRun run{sample.solid, 0.1, 6, options.mode == 2 ? sample.faces : std::vector<Element>{}};
      ASSERT_EQ(run.error, 0);
      EXPECT_EQ(takeReports(), Reports{});
      if (options.mode == 2 || options.mode == 3) {
        // The width of a point record depends on the data asked for: six values when parameters
        // are among them, otherwise three. A wrong width would read the coordinates out of step.
        const bool sixValues = (options.pointData & PointBit::Parameters) != 0;
        const Measures found = measure(options.mode == 2 ? cellsOf(run) : trianglesOf(run, sixValues ? 6 : 3));
        EXPECT_EQ(found.freeEdges, 0);
        EXPECT_NEAR(found.volume, sample.volume, 0.1 * found.area);
        if (options.mode == 3) {
          EXPECT_EQ(found.eulerNumber, shape.eulerNumber);
        }
      }
      if (options.mode == 4) {
        // A closed skin has no free border; every vertex, listed once, lies on it as closely as a border point of the
        // triangles may (see expectOnSurface at the sag of 0.1).
        constexpr double kBorderPointSlack = 0.3 * 0.1 + 0.05;
        EXPECT_EQ(run.out2.count, 0);
        const Table<Vec3> points = run.out1.table<Vec3>();
        // An empty table would pass the loop below without a single check.
        EXPECT_GT(points.size(), 0);
        std::set<std::tuple<double, double, double>> distinct;
        for (const Vec3& point : points) {
          EXPECT_LE(std::abs(shape.distance(point)), kBorderPointSlack);
          distinct.insert({point.x, point.y, point.z});
        }
        // The set merges points whose coordinates are equal, so a vertex listed twice makes it
        // smaller than the table.
        EXPECT_EQ(std::ssize(distinct), points.size());
      }
      if (options.mode == 1) {
        for (Element form : chainOf(elementOf(run.out4.table<FaceResult>()[1].result), Chain::ResolvedForms)) {
          PackedPolySolid* solid = PackedPolySolid::in(blockOf(form, Block::Header));
          ASSERT_TRUE(solid);
          int longestRun = 0, valence = 0, context[5] = {}, result = -1;
          soveto(*solid, CheckLevel::ClosedSolid, CheckMode::Thorough, longestRun, valence, context, result);
          EXPECT_EQ(result, 0);
        }
      }
    }
    // The run has ended with the block above, before its scope is closed.
    if (options.mode == 2) ysyvou(error);
  }
}

// Modes 2 and 3 come twice, once with the cache and once without it.
INSTANTIATE_TEST_SUITE_P(
    Combinations, MeshOptions,
    ::testing::Values(OptionCase{1, 0.5F, 0.6F, Polygons::WhenFlat, RecordBit::All, 0, 0, 0, 1},
                      OptionCase{2, 0.4F, 1, Polygons::Always, RecordBit::All, PointBit::All, 0, 1, 0},
                      OptionCase{2, 1, 0.5F, Polygons::Never, RecordBit::All, PointBit::Normals, 0, 1, 1},
                      OptionCase{3, 0.3F, 0.7F, Polygons::Never, RecordBit::Fans, PointBit::All, 1, 1, 1},
                      OptionCase{3, 1, 0.4F, Polygons::Never, RecordBit::Strips,
                                 PointBit::Coordinates | PointBit::Normals, 1, 0, 0},
                      OptionCase{4, 0.6F, 0.5F, Polygons::Never, RecordBit::All, 0, 1, 1, 1}));

// The name becomes part of the test's name, so it must be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Samples, MeshQuality, ::testing::ValuesIn(exactShapes()),
                         [](const auto& shape) { return shape.param.name; });

}  // namespace
}  // namespace yelt::meshtest
