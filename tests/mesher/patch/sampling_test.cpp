// How finely arcs and surface patches are sampled, against closed forms.
#include <cmath>

#include "mesher/patch/arc_polyline.h"
#include "mesher/patch/discretisation.h"
#include "mesher/run.h"
#include "platform/polynomials.h"
#include "samples/shapes.h"
#include "standin/control.h"
#include "standin/entities/model.h"
#include "standin/geometry/curve.h"
#include "support/elements.h"
#include "support/status.h"
#include "support/work_array.h"
#include "tests/fixture.h"
#include "tests/mesher/patch/trimmed_faces.h"

namespace yelt::meshtest {
namespace {

// Far above the chord lengths of 2 and 20 that the sag alone yields in the circle tests, so
// passing it leaves the sag in charge.
constexpr double kNoStep = 1e5;

/// The single patch (100 u, 50 v, a u^2 + b v^2 + c u v).
Element quadric(double a, double b, double c) {
  // The power of u runs fastest, so entry i + 3 j is the coefficient of u^i v^j: a stands at 2, c
  // at 4 and b at 6.
  const standin::PatchShape patch{
      3, 3, {{0, 0, 0}, {100, 0, 0}, {0, 0, a}, {0, 50, 0}, {0, 0, c}, {}, {0, 0, b}, {}, {}}};
  standin::SurfaceShape shape;
  shape.columns = shape.rows = 1;
  shape.patches = {patch};
  return standin::createSurface(shape);
}

class ArcPolyline : public HostTest {
 protected:
  // Releases the buffer only after sampleInto has copied the points out of it, so the result stays
  // valid.
  std::vector<PolylinePoint> sample(Element surface, const standin::CellArc& arc, double sag, double step = kNoStep,
                                    double first = 0, double last = 1) {
    WorkAreaDescriptor buffer;
    std::vector<PolylinePoint> polyline = sampleInto(buffer, surface, arc, sag, step, first, last);
    platform::detes64(buffer.handle);
    return polyline;
  }

  /// The same into a buffer that the caller holds and releases, with the n-th allocation of the sampling failing.
  std::vector<PolylinePoint> sampleInto(WorkAreaDescriptor& buffer, Element surface, const standin::CellArc& arc,
                                        double sag, double step, double first = 0, double last = 1, int failing = 0) {
    ysytol(surface, error);
    const BlockView arcs = blockOf(standin::createLink(surface, {arc}, 0), Block::Header);
    // Armed once the link exists and cleared right after the call, so that making the link doesn't
    // use up the count. Zero means that nothing fails.
    standin::failAllocation(failing);
    int count = -1;
    fouges(typeOf(surface), *arcs.record<platform::LinkArcHead>(kUnitBytes), blockOf(surface, Block::Header).data(),
           first, last, sag, step, buffer, count, error);
    standin::failAllocation(0);
    const PolylinePoint* points = mesher::contentsOf<PolylinePoint>(buffer);
    // Copies the points, since they lie in the buffer that the caller releases.
    return {points, points + count};
  }

  /// A buffer of `words` 8-byte words in `data`.
  static WorkAreaDescriptor bufferOf(int words) {
    // The test that asks for the buffer has to release it with detes64, also when the sampling has
    // failed.
    WorkAreaDescriptor buffer;
    EXPECT_TRUE(CallerArea<double>(platform::data, buffer).reserve(words));
    return buffer;
  }

  // The first arc of the first half, which runs from (radius, 0) to (0, radius) about the origin.
  static standin::CellArc quarterCircle(double radius) { return circleIn({}, {0, 0}, radius)[0][0]; }

  Element plane = standin::createPlane({});
};

TEST_F(ArcPolyline, ChordsOfACircleHaveTheSagOrTheStep) {
  // A chord c on radius r has a sag of about c^2 / 8r, so c = sqrt(8 r sag): sqrt(8 * 50 * 0.01) =
  // 2 and sqrt(8 * 200 * 0.25) = 20. In the last row the step of 0.5 is shorter than the 2 that
  // the sag would allow, so the step decides.
  const struct {
    double radius, sag, step, chord;
  } cases[] = {{50, 0.01, kNoStep, 2}, {200, 0.25, kNoStep, 20}, {50, 0.01, 0.5, 0.5}};
  for (const auto& [radius, sag, step, chord] : cases) {
    const std::vector<PolylinePoint> points = sample(plane, quarterCircle(radius), sag, step);
    ASSERT_EQ(error, 0);
    // For radius 50 the quarter is 78.5 long, which is 39.3 chords of 2. The tolerance of 1 leaves
    // open how the fraction is rounded.
    EXPECT_NEAR(points.size() - 1, kPi / 2 * radius / chord, 1);
    EXPECT_TRUE(isNear(points.front().position, {radius, 0, 0}));
    EXPECT_TRUE(isNear(points.back().position, {0, radius, 0}));
    // Compares inner chords only. The first and the last are left out, as the arc need not be a
    // whole number of chords long.
    for (std::size_t k = 2; k + 1 < points.size(); ++k)
      EXPECT_NEAR(distance(points[k - 1].position, points[k].position), chord, 0.005 * chord);
  }
}

TEST_F(ArcPolyline, LinesAndIsoCurvesGiveOnlyTheirEnds) {
  // From 0.25 to 0.5 the line runs from (3, 3) to (5, 4). That is 2.2 long, more than the step of
  // 1, and still no point is put between.
  const std::vector<PolylinePoint> line = sample(plane, polygonOnPlane({{1, 2}, {9, 6}})[0][0], 0.01, 1, 0.25, 0.5);
  ASSERT_EQ(line.size(), 2U);
  EXPECT_TRUE(isNear(line[0].position, {3, 3, 0}));
  EXPECT_TRUE(isNear(line[1].position, {5, 4, 0}));

  const Element bowl = quadric(20, 8, 0);
  // Patches are counted from 1 in these parameters, so the first side is v = 0.5 on the only patch
  // and the second is u = 1. Their ends have heights 20 + 8 * 0.25 = 22 and 20 + 8 = 28.
  const Outline sides = polygonOnPatches(bowl, {{1, 1.5}, {2, 1.5}, {2, 2}});
  for (const auto& [side, end] : {std::pair{0, Vec3{100, 25, 22}}, std::pair{1, Vec3{100, 50, 28}}}) {
    const std::vector<PolylinePoint> ends = sample(bowl, sides[side][0], 0.01);
    ASSERT_EQ(ends.size(), 2U);
    EXPECT_TRUE(isNear(ends[1].position, end));
  }
  // An empty range still gives two points, so a caller can count on one chord.
  EXPECT_EQ(sample(plane, quarterCircle(5), 0.01, kNoStep, 0.5, 0.5).size(), 2U);
}

TEST_F(ArcPolyline, StraightLineInParametersFollowsTheSurface) {
  const Element trough = quadric(20, 0, 0);
  const std::vector<PolylinePoint> points = sample(trough, polygonOnPatches(trough, {{1, 1}, {2, 2}})[0][0], 0.01);
  ASSERT_EQ(error, 0);
  // Over an interval h the parabola rises 20 h^2 / 4 above its chord, so about 22 chords are needed.
  EXPECT_NEAR(points.size() - 1, 22, 1);
  // On this diagonal u equals v, so uv.x alone gives all three coordinates. The parameters are
  // local to the patch and run from 0 to 1.
  for (const auto& [uv, position] : points) EXPECT_TRUE(isNear(position, {100 * uv.x, 50 * uv.x, 20 * uv.x * uv.x}));
}

// Five words a point. A buffer is taken as it comes when it holds two points, and is grown as soon as the point just
// written fills it, even when that point was the last.
TEST_F(ArcPolyline, UsesTheBufferItIsGivenAndGrowsItOnePointAhead) {
  const standin::CellArc line = polygonOnPlane({{1, 2}, {9, 6}})[0][0];
  const int count = static_cast<int>(sample(plane, quarterCircle(50), 0.01).size());
  ASSERT_GT(count, 2);
  // Two points fill 10 words, so a buffer of 15 has room for one more and stays, while one of 10
  // is full after the second point and must grow.
  const struct {
    standin::CellArc arc;
    int points;
    int words;
    bool grows;
  } cases[] = {{line, 2, 15, false},
               {line, 2, 10, true},
               {quarterCircle(50), count, 5 * count + 5, false},
               {quarterCircle(50), count, 5 * count, true}};
  for (const auto& [arc, made, words, grows] : cases) {
    WorkAreaDescriptor buffer = bufferOf(words);
    const WorkAreaDescriptor given = buffer;
    // The first allocation is made to fail, so any attempt to grow shows up as NoMemory, and a row
    // without an error proves that the given buffer was enough.
    const std::vector<PolylinePoint> points = sampleInto(buffer, plane, arc, 0.01, kNoStep, 0, 1, 1);
    EXPECT_EQ(error, grows ? Status::NoMemory : 0) << words;
    const Reports expected = grows ? Reports{{36, icodText(1, "FOUGES")}} : Reports{};
    EXPECT_EQ(takeReports(), expected) << words;
    if (!grows) {
      EXPECT_EQ(buffer.handle, given.handle);
      EXPECT_EQ(buffer.capacity, words);
      EXPECT_EQ(static_cast<int>(points.size()), made);
    }
    platform::detes64(buffer.handle);
  }
}

// An iso-parametric arc is sampled on the surface's own curve, whose 23 coefficients need the host's room.
TEST_F(ArcPolyline, TakesRoomForAnIsoCurveOfUnusualOrder) {
  standin::PatchShape patch{23, 2, std::vector<Vec3>(46)};
  // With 23 coefficients along u, entry 22 is u^22 and entry 23 is already the first one with v.
  patch.coefficients[1] = {100, 0, 0};
  patch.coefficients[22] = {0, 0, 5};  // z = 5 u^22
  patch.coefficients[23] = {0, 50, 0};
  standin::SurfaceShape shape;
  shape.columns = shape.rows = 1;
  shape.patches = {patch};
  const Element surface = standin::createSurface(shape);
  const standin::CellArc side = polygonOnPatches(surface, {{1, 1.5}, {2, 1.5}, {2, 2}})[0][0];
  for (const int failing : {0, 1}) {
    // Room for three points where two are made, so the buffer itself never grows and the failing
    // allocation can only be the one for the curve.
    WorkAreaDescriptor buffer = bufferOf(15);
    const std::vector<PolylinePoint> ends = sampleInto(buffer, surface, side, 0.01, kNoStep, 0, 1, failing);
    if (failing == 0) {
      ASSERT_EQ(ends.size(), 2U);
      EXPECT_TRUE(isNear(ends[1].position, {100, 25, 5}));
    }
    const Reports expected = failing == 0 ? Reports{} : Reports{{36, icodText(1, "FOUGES")}};
    EXPECT_EQ(takeReports(), expected);
    platform::detes64(buffer.handle);
  }
}

TEST_F(ArcPolyline, RefusesEndlessAndAbsurdArcs) {
  // The quarter is 157 long, which a step of 0.01 would cut into some 15,700 chords. The sag alone
  // would need about 56.
  EXPECT_TRUE(sample(plane, quarterCircle(100), 0.01, 0.01).empty());
  EXPECT_EQ(takeReports(), (Reports{{3999, icodText(2, "FOUGES")}}));
  sample(plane, quarterCircle(1e30), 0.01);
  EXPECT_EQ(takeReports(), (Reports{{3999, icodText(3, "FOUGES")}}));
}

// Counts are points, not intervals, along u and then v, taken over the whole parameter range of
// the first patch. Patch indices start at 1.
class PatchCounts : public HostTest {
 protected:
  using Counts = std::array<int, 2>;

  Counts countsOf(Element surface, double sag, double step = kNoStep, int most = 1000) {
    Counts counts{};
    ysydi4(surface, kFirstPatch, {0, 0}, {1, 1}, sag, step, most, counts.data(), error);
    return counts;
  }

  static constexpr int kFirstPatch[] = {1, 1};
};

// A height a u^2 strays by a h^2 / 4 from a chord over h, and a twist c u v by c h k / 4 from a cell's diagonal.
TEST_F(PatchCounts, AreTheFewestThatKeepSagAndStep) {
  EXPECT_EQ(countsOf(quadric(0, 0, 0), 0.01), (Counts{2, 2}));
  // Ten intervals give 3.9 * 0.1^2 / 4 = 0.00975, just within the sag, while nine would give
  // 0.012. Ten intervals have 11 points, and the flat direction keeps its two ends.
  EXPECT_EQ(countsOf(quadric(3.9, 0, 0), 0.01), (Counts{11, 2}));
  EXPECT_EQ(countsOf(quadric(0, 0.95, 0), 0.01), (Counts{2, 6}));
  // The strays of both directions add up: 0.004875 along each makes 0.00975 together, so neither
  // may use the whole sag for itself.
  EXPECT_EQ(countsOf(quadric(1.95, 1.95, 0), 0.01), (Counts{11, 11}));
  EXPECT_EQ(countsOf(quadric(0, 0, 3.9), 0.01), (Counts{11, 11}));
  // The intervals come out at no more than half the step, 10.05: 100 / 10.05 needs 10 of them and
  // 50 / 10.05 needs 5.
  EXPECT_EQ(countsOf(quadric(0, 0, 0), 0.01, 20.1), (Counts{11, 6}));
  // The limit of 7 cuts both counts down from 11, and no error is raised although the sag is no
  // longer kept.
  EXPECT_EQ(countsOf(quadric(1.95, 1.95, 0), 0.01, kNoStep, 7), (Counts{7, 7}));
  EXPECT_EQ(error, 0);
}

TEST_F(PatchCounts, CylinderGetsNineTenthsOfTheSagAndNoCap) {
  const Element wall = standin::createSurface(samples::roundWall({}, 50, 50, 30, samples::kHalves[0]));
  // The angle whose chord has a sag of 0.009 on radius 50 is 0.0379. A quarter turn takes 41.4 of
  // these, hence 42 intervals and 43 points, well over the limit of 5 passed below.
  const double angle = 2 * std::acos(1 - 0.009 / 50);
  EXPECT_EQ(countsOf(wall, 0.01, kNoStep, 5), (Counts{static_cast<int>(std::ceil(kPi / 2 / angle)) + 1, 2}));
}

TEST_F(PatchCounts, DerivativesAreSampledWithUFastest) {
  const auto& record = *blockOf(quadric(3, 5, 7), Block::Header).record<platform::PatchHead>(kUnitBytes);
  const auto sampled = [&](Counts orders) {
    Vec3 points[6];
    ysydi5(record, 3, 2, {0, 0.25}, {1, 0.75}, orders.data(), points, error);
    // The grid has u = 0, 0.5, 1 and v = 0.25, 0.75. With v fastest, index 4 would be (1, 0.25)
    // instead, so a swapped order can't pass.
    return points[4];  // at (0.5, 0.75)
  };
  EXPECT_TRUE(isNear(sampled({0, 0}), {50, 37.5, 0.75 + 2.8125 + 2.625}));
  EXPECT_TRUE(isNear(sampled({1, 0}), {100, 0, 3 + 5.25}));
  EXPECT_TRUE(isNear(sampled({0, 1}), {0, 50, 7.5 + 3.5}));
  EXPECT_TRUE(isNear(sampled({2, 0}), {0, 0, 6}));
  EXPECT_TRUE(isNear(sampled({0, 2}), {0, 0, 10}));
  EXPECT_TRUE(isNear(sampled({1, 1}), {0, 0, 7}));
  // Third derivatives are refused, even along one direction only.
  sampled({3, 0});
  EXPECT_EQ(takeReports(), (Reports{{4186, "YSYDI5;"}}));

  // Only the head is copied and no coefficients follow it, so the orders have to be refused before
  // one is read. These are 23 * 23 = 529 coefficients, against the 525 that the next test has
  // accepted.
  platform::PatchHead tooLarge = record;
  tooLarge.orderU = tooLarge.orderV = 23;
  ysydi5(tooLarge, 1, 1, {}, {}, Counts{}.data(), nullptr, error);
  EXPECT_EQ(takeReports(), (Reports{{1027, "YSYDI5;"}}));
}

// x = u^24 over orders 25 and 21: its second derivative along u has the coefficients that fit, the first more.
TEST_F(PatchCounts, DerivativesOfUnusualOrdersTakeTheHostsRoom) {
  constexpr int kOrderU = 25, kOrderV = 21;
  std::vector<double> words(platform::PatchHead::kUnits + 3 * kOrderU * kOrderV);
  auto& record = *reinterpret_cast<platform::PatchHead*>(words.data());
  record.units = static_cast<std::int16_t>(words.size());
  record.orderU = kOrderU;
  record.orderV = kOrderV;
  // All x coefficients come first, with u fastest, so word 24 after the head belongs to u^24.
  words[platform::PatchHead::kUnits + kOrderU - 1] = 1;

  const Counts twiceAlongU{2, 0};
  for (const int failing : {0, 1}) {
    Vec3 point;
    standin::failAllocation(failing);
    ysydi5(record, 1, 1, {0.5, 0.5}, {0.5, 0.5}, twiceAlongU.data(), &point, error);
    standin::failAllocation(0);
    if (failing == 0) {
      EXPECT_EQ(error, 0);
      // The value is only about 1.3e-4, which is why the tolerance is so tight.
      EXPECT_TRUE(isNear(point, {24 * 23 * std::pow(0.5, 22), 0, 0}, 1e-15));
    }
    const Reports expected = failing == 0 ? Reports{} : Reports{{2036, "YSYDI5;"}};
    EXPECT_EQ(takeReports(), expected);
  }
}

TEST_F(PatchCounts, SurfaceWithoutWholeRecordsIsRefused) {
  const Element surface = quadric(1, 1, 1);
  // One word less leaves the last record of the block incomplete.
  standin::entity(surface).blocks[Block::Header].pop_back();
  countsOf(surface, 0.01);
  EXPECT_EQ(takeReports(), (Reports{{202, icodText(5, "YSYDI4")}}));

  Counts counts;
  // The same damage comes back from ysydi2 as a return value and an error code, without a report.
  EXPECT_EQ(ysydi2(surface, kFirstPatch, 0.01, kNoStep, counts.data(), error), 1);
  EXPECT_EQ(error, 2);
  EXPECT_EQ(takeReports(), Reports{});
}

}  // namespace
}  // namespace yelt::meshtest
