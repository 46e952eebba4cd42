// The bar under test, and what its tests have in common.
#pragma once

#include <algorithm>
#include <cstdint>

#include "visual/hidden_lines/records.h"
#include "visual/hidden_lines/run_state.h"
#include "visual/hidden_lines/visibility/intervals.h"

namespace yelt::hlr {

struct Segment {
  Vec3 start, end;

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

/// The line of a segment that is not degenerate: a x + b y + c is the distance from it in the drawing, positive to its
/// right, with the segment's length as the unit.
struct BarLine {
  double a, b, c;

  static BarLine of(const Segment& segment) {
    const double squared = segment.squaredLengthInDrawing();
    const double a = (segment.end.y - segment.start.y) / squared, b = (segment.start.x - segment.end.x) / squared;
    return {a, b, -(a * segment.start.x + b * segment.start.y)};
  }

  /// A distance in the drawing, in that unit.
  double scaled(double distance) const { return distance * length(Vec2{a, b}); }
};

/// Coordinates along and across a bar. They are taken from its start rather than with the line's constant term, which
/// would cancel most digits far from the origin.
class BarFrame {
 public:
  BarFrame(const BarLine& line, const Vec3& start) : origin_{start.x, start.y}, step_{-line.b, line.a} {}

  double along(const Vec3& point) const { return dot(offsetOf(point), step_); }
  double across(const Vec3& point) const { return cross(offsetOf(point), step_); }

 private:
  Vec2 offsetOf(const Vec3& point) const { return Vec2{point.x, point.y} - origin_; }

  Vec2 origin_;
  Vec2 step_;
};

struct CurrentBar {
  int bodyNumber;
  const BodyRow& body;
  const SvlRow& svl;
  const BarRow& row;
  /// The loops that meet at the bar, as far as the test against loops has come across them.
  const LoopRow* ownLoops[2] = {};
};

/// Asks `test` about the number of each vertex of a run in turn, one for each edge, until it says no; `edges` is its
/// solid's table. Says whether all passed.
template <class Test>
bool everyCornerOf(const PolyRun& run, Table<const PolyEdge> edges, Test test) {
  const Table<const std::int16_t> numbers = run.edges();
  if (numbers.size() < 2) return true;
  const PolyEdge& first = edges[numbers[1]];
  int corner = edges[numbers[2]].touches(first.b) ? first.a : first.b;
  for (int edge : numbers) {
    if (!test(corner)) return false;
    corner = edges[edge].otherEnd(corner);
  }
  return true;
}

/// Calls `visit` with the number of each vertex of a run in turn, one for each edge; `edges` is its solid's table.
template <class Visit>
void forEachCornerOf(const PolyRun& run, Table<const PolyEdge> edges, Visit visit) {
  everyCornerOf(run, edges, [&](int vertex) {
    visit(vertex);
    return true;
  });
}

/// Where a loop's record and the edge table of its packed solid start, in 8-byte units of `data` from 1.
struct LoopAddress {
  std::int64_t loopUnit;
  std::int64_t edgeTableUnit;

  static LoopAddress of(const PolyLoop& loop, const PackedPolySolid& solid) {
    return {unitInData(&loop), unitInData(solid.edges().data())};
  }

  const PolyLoop& record() const {
    return *reinterpret_cast<const PolyLoop*>(entryAt<double>(platform::data, loopUnit));
  }
  Table<const PolyEdge> edges() const {
    return Table<const PolyEdge>::unbounded(
        reinterpret_cast<const PolyEdge*>(entryAt<double>(platform::data, edgeTableUnit)));
  }

  /// Calls `visit` with the number of each vertex of one of the loop's runs in turn, one for each edge.
  template <class Visit>
  void forEachCorner(const PolyRun& run, Visit visit) const {
    forEachCornerOf(run, edges(), visit);
  }
};

/// A hiding loop as a figure in the drawing.
struct Outline {
  const PolyLoop* record;
  const PackedPolySolid* solid;
  const Vec3* vertices;
  const FloatBox* holeBoxes;
  bool convex;

  static Outline of(const LoopRow& loop, const BodyRow& body);

  LoopAddress address() const { return LoopAddress::of(*record, *solid); }
};

inline Outline Outline::of(const LoopRow& loop, const BodyRow& body) {
  const WorkTables& work = run().work;
  const PolyLoop& record = *loop.record;
  const bool tellsConvexity = (body.solid->format & PackedPolySolid::kMesherFormat) != 0;
  // A convex outer run with holes is no convex region: its holes are walked as those of any loop.
  return {&record, body.solid, work.verticesOf(body).data(),
          work.holes.table().slice(loop.firstHole, record.runCount - 1).data(),
          tellsConvexity && record.isConvex() && record.runCount == 1};
}

/// What sparesCoplanarLines() asks the host.
bool asksWhetherSpared(const BodyRow& cover, const BodyRow& body);

/// Whether the faces and bars of `cover` leave alone the lines of `body` that lie in them, as they do by default.
inline bool sparesCoplanarLines(const BodyRow& cover, const BodyRow& body) {
  if (!run().options.coplanarHides || body.elemSerial < cover.elemSerial) return true;
  return asksWhetherSpared(cover, body);
}

}  // namespace yelt::hlr
