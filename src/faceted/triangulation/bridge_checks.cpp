/*
 * Checks whether a bridge between a hole and the boundary of a polygon can be drawn, in a plane
 * given by two coordinate axes. `testba` measures angles at a vertex, and `calint` tests the
 * bridge against one side. `intbar` and `ystiba` run the same scan over all sides and differ in
 * how they find the holes and in the type of contour they read.
 */
#include "faceted/triangulation/bridge_checks.h"

#include "faceted/projection.h"
#include "faceted/triangulation/holes.h"
#include "platform/maths.h"
#include "support/report.h"

namespace yelt {
namespace {

using TriangulationStatus::DegenerateEdge;

/// Tests one bridge against every side of a polygon, until one is hit or cannot be tested.
class CrossingScan {
 public:
  CrossingScan(int boundaryVertex, int holeVertex, const Vec3* vertices, AxisProjection view, double tolerance)
      : vertices_(vertices),
        view_(view),
        tolerance_(tolerance),
        start_(pointOf(holeVertex)),
        end_(pointOf(boundaryVertex)) {}

  /// `eachHole(visit)` shows each hole to `visit`: the holes are walked where they lie, with no list of them.
  template <class Word, class EachHole>
  Fault run(EachHole eachHole, const int* connected, const BasicContour<Word>& boundary, int& hit) {
    // Holes marked in `connected` are passed over. After a hit the walk still visits the other
    // holes, but `scan` then ends at once.
    eachHole([&](const triangulation::Hole<Word>& hole) {
      if (!connected[hole.run]) scan(hole.entries, start_);
    });
    // The bridge touches the boundary at its end and a hole at its start, so each ring spares its
    // own point.
    scan(boundary.entries(), end_);
    hit = hit_;
    return error_ ? Fault{1, DegenerateEdge} : Fault{};
  }

 private:
  Vec2 pointOf(int vertex) const { return view_.of(vertices_[vertex - 1]); }

  template <class Entry>
  void scan(Table<const Entry> ring, Vec2 spared) {
    // The last side closes the ring: in a ring of 5, side 5 runs to entry 5 % 5 + 1 = 1.
    for (int side = 1; side <= ring.size() && !hit_ && !error_; ++side) {
      const Vec2 from = pointOf(ring[side].vertex);
      const Vec2 to = pointOf(ring[side % ring.size() + 1].vertex);
      calint(start_.x, start_.y, end_.x, end_.y, from.x, from.y, to.x, to.y, spared.x, spared.y, tolerance_, hit_,
             error_);
    }
  }

  const Vec3* vertices_;
  AxisProjection view_;
  double tolerance_;
  Vec2 start_;
  Vec2 end_;
  int hit_ = 0;
  int error_ = 0;
};

}  // namespace

// Measures both angles from the direction of `previous`, in units where a full turn is 4. Both are
// written even when a direction cannot be found, and the failure is reported at the end.
int testba(const int& vertex, const int& previous, const int& next, const int& target, const Vec3* vertices,
           const int& axisU, const int& axisV, const double& tolerance, double& toTarget, double& toNext, int& error) {
  const Report report = Report::icod("TESTBA", error);
  bool degenerate = false;
  const auto bearingOf = [&](int other) {
    double angle = 0;
    int failed = 0;
    platform::ftheta(vertices[vertex - 1], vertices[other - 1], axisU, axisV, tolerance, angle, failed);
    degenerate = degenerate || failed;
    return angle;
  };
  const double origin = bearingOf(previous);
  const auto angleTo = [&](int other) {
    const double angle = bearingOf(other) - origin;
    // Brings the difference into one turn: a bearing of 1 from an origin of 3 gives -2, and so 2.
    return angle < 0 ? angle + 4 : angle;
  };
  toTarget = angleTo(target);
  toNext = angleTo(next);
  return degenerate ? report.fail(1, DegenerateEdge) : report.ok();
}

int calint(const double& x1, const double& y1, const double& x2, const double& y2, const double& x3, const double& y3,
           const double& x4, const double& y4, const double& sparedX, const double& sparedY, const double& tolerance,
           int& hit, int& error) {
  const Report report = Report::icod("CALINT", error);
  const auto isNil = [&](Vec2 gap) { return std::abs(gap.x) < tolerance && std::abs(gap.y) < tolerance; };
  const Vec2 first{x2 - x1, y2 - y1}, second{x4 - x3, y4 - y3}, between{x3 - x1, y3 - y1};
  // Set before the first return, so a failure or an early exit leaves no old hit behind.
  hit = 0;
  if (isNil(second)) return report.fail(1, DegenerateEdge);

  const double determinant = cross(second, first);
  // Parallel segments count as no hit, even when they overlap, and this also avoids a division by
  // zero. A side with an end at the spared point is passed over; the match is by position, so it
  // holds for each vertex that lies there.
  if (determinant == 0 || isNil({sparedX - x3, sparedY - y3}) || isNil({sparedX - x4, sparedY - y4}))
    return report.ok();
  // Solves for the shares of both segments at which their lines meet. For (0,0)-(4,0) and
  // (2,-1)-(2,1) the determinant is -8 and both numerators are -4, so they meet halfway along
  // each.
  const double alongFirst = cross(second, between) / determinant;
  const double alongSecond = cross(first, between) / determinant;
  // The side's start is left out and its end is included, so a crossing exactly at a vertex goes
  // to the side that ends there. The tolerance acts here as a share of a segment's length, while
  // `isNil` uses it as a distance.
  hit = alongFirst >= -tolerance && alongFirst <= 1 + tolerance && alongSecond > 0 && alongSecond <= 1 + tolerance;
  return report.ok();
}

int intbar(const int& boundaryVertex, const int& holeVertex, const Vec3* vertices, const PolyLoop& loop,
           const RunSlot* slots, const int* connected, const PairList& holes, const PairList& boundary,
           const double& tolerance, const int& axisU, const int& axisV, int& hit, int& error) {
  // The hole's vertex is the bridge's start and the boundary's vertex its end, though the
  // arguments come in the other order.
  CrossingScan scan{boundaryVertex, holeVertex, vertices, {axisU, axisV}, tolerance};
  return Report::icod("INTBAR", error)
      .finish(scan.run([&](auto visit) { triangulation::forEachMarkedHole(loop, slots, holes, visit); }, connected,
                       boundary, hit));
}

int ystiba(const int& boundaryVertex, const int& holeVertex, const Vec3* vertices, const int* runs,
           const int* connected, const DisplayContour& contour, const DisplayContour& boundary, const double& tolerance,
           const int& axisU, const int& axisV, int& hit, int& error) {
  CrossingScan scan{boundaryVertex, holeVertex, vertices, {axisU, axisV}, tolerance};
  return Report::icod("YSTIBA", error)
      .finish(
          scan.run([&](auto visit) { triangulation::forEachHoleOf(runs, contour, visit); }, connected, boundary, hit));
}

}  // namespace yelt
