// The bar under test, and what its tests have in common.
#pragma once

#include <algorithm>

#include "visual/hidden_lines/records.h"
#include "visual/hidden_lines/visibility/intervals.h"

namespace yelt::hlr {

struct Segment {
  Vec3 start, end;

  Vec3 at(double t) const { return between(start, end, t); }
  double squaredLengthInDrawing() const { return squaredLength(Vec2{end.x - start.x, end.y - start.y}); }
  /// Seen end-on. Such a bar is not drawn.
  bool isDegenerate() const { return !(squaredLengthInDrawing() > kEpsilon * kEpsilon); }

  FloatBox box() const {
    const auto low = [](double a, double b) { return static_cast<float>(std::min(a, b)); };
    const auto high = [](double a, double b) { return static_cast<float>(std::max(a, b)); };
    return {low(start.x, end.x),  high(start.x, end.x), low(start.y, end.y),
            high(start.y, end.y), low(start.z, end.z),  high(start.z, end.z)};
  }
};
static_assert(sizeof(Segment) == 6 * sizeof(double));

/// Coordinates in the drawing along and across a segment that is not degenerate, with its length as their unit.
class BarLine {
 public:
  explicit BarLine(const Segment& segment)
      : origin_{segment.start.x, segment.start.y},
        step_((Vec2{segment.end.x, segment.end.y} - origin_) / segment.squaredLengthInDrawing()) {}

  double along(const Vec3& point) const { return dot(offsetOf(point), step_); }
  double across(const Vec3& point) const { return cross(offsetOf(point), step_); }
  /// A distance in the drawing, in these units.
  double scaled(double distance) const { return distance * length(step_); }

 private:
  Vec2 offsetOf(const Vec3& point) const { return Vec2{point.x, point.y} - origin_; }

  Vec2 origin_;
  Vec2 step_;
};

struct CurrentBar {
  const BodyRow& body;
  const SvlRow& svl;
  const BarRow& row;
  /// The loops that meet at the bar, as far as the test against loops has come across them.
  const LoopRow* ownLoops[2] = {};
};

/// Calls `visit` with the number of each vertex of a run in turn, one for each edge.
template <class Visit>
void forEachCorner(const PolyRun& run, Table<const PolyEdge> edges, Visit visit) {
  const Table<const std::int16_t> numbers = run.edges();
  if (numbers.size() < 2) return;
  const PolyEdge& first = edges[numbers[1]];
  int corner = edges[numbers[2]].touches(first.b) ? first.a : first.b;
  for (int edge : numbers) {
    visit(corner);
    corner = edges[edge].otherEnd(corner);
  }
}

/// A hiding loop as a figure in the drawing.
struct Outline {
  const PolyLoop& loop;
  Table<const PolyEdge> edges;
  Table<const Vec3> vertices;
  Table<const FloatBox> holeBoxes;
  bool convex;

  static Outline of(const LoopRow& loop, const BodyRow& body);
};

/// Whether the faces and bars of `cover` leave alone the lines of `body` that lie in them, as they do by default.
bool sparesCoplanarLines(const BodyRow& cover, const BodyRow& body);

}  // namespace yelt::hlr
