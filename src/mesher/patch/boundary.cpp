/*
 * Turns the curves that bound the loaded patch into points and segments of the loaded context, and
 * links each loop's segments into a closed ring. `ysyfa2` has `RingBuilder` sample one arc at a
 * time through `fouges` into a shared buffer, and copies the points out before the next arc
 * overwrites them. Each arc gets points of its own, so consecutive arcs have different point
 * numbers even where they meet. `ysyfa5` needs the finished rings, and puts a junction segment
 * into each such gap.
 */
#include "mesher/patch/boundary.h"

#include <algorithm>
#include <vector>

#include "mesher/patch/arc_polyline.h"
#include "mesher/patch/links.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;
using platform::LinkArcHead;

namespace {

/// Whether a link's block 2 holds its arcs up to `last` whole.
bool holdsArcs(BlockView block, int last) {
  if (last > block.read<platform::ArcListHead>(0).arcCount) return false;
  std::int64_t offset = sizeof(platform::ArcListHead);
  for (int left = last; left > 0; --left) {
    const LinkArcHead* arc = block.record<LinkArcHead>(offset);
    // Arcs differ in length, so each is found by adding up the units of those before it. `units`
    // must cover the head and two rows of `order` coefficients: for order 4, at least 8 units
    // beyond the head.
    if (!arc || arc->order < 1 || arc->units < LinkArcHead::kUnits + 2 * arc->order) return false;
    if (!block.holds(offset, std::int64_t{arc->units} * kUnitBytes)) return false;
    offset += std::int64_t{arc->units} * kUnitBytes;
  }
  return true;
}

/// What `ysyfa2` samples with.
struct Sampling {
  const void* surface;
  int surfaceType;
  const double* sags;
  double step;
  // Held by reference: `fouges` may reserve more room through the descriptor, and the points are
  // then read back through the same one.
  WorkAreaDescriptor& buffer;
};

class RingBuilder {
 public:
  RingBuilder(PatchContext& context, const Sampling& sampling) : context_(context), sampling_(sampling) {}

  Fault build(int loop) {
    int first = 0;
    int last = 0;
    for (int curve : curvesOf(context_, loop)) {
      const int before = context_.segments.size();
      if (const Fault fault = sampleCurve(curve)) return fault;

      // The segments were made along the curve, and are linked along the loop.
      const int made = context_.segments.size() - before;
      PatchCurveRecord& record = context_.curves[curve];
      for (int k : oneTo(made)) {
        // New segments are numbered in the order of the curve, so a curve that runs against its
        // loop is linked from its last segment back. With 10 segments before and 3 made, sense 1
        // links 11, 12, 13, and any other sense 13, 12, 11.
        const int segment = record.sense == 1 ? before + k : before + made + 1 - k;
        if (k == 1) record.firstSegment = segment;
        (last == 0 ? first : context_.segments[last].next) = segment;
        last = segment;
      }
      record.collapsed = false;
    }
    // The last segment leads back to the first; a lone segment leads to itself.
    if (last != 0) context_.segments[last].next = first;
    return {};
  }

 private:
  Fault sampleCurve(int curve) {
    const PatchCurveRecord& record = context_.curves[curve];
    const BlockView arcs = blockOf(record.element, Block::Header);
    const auto* range = blockOf(record.element, Block::Range).record<platform::ArcRange>();
    if (record.edge == 0 || !arcs || !range) return {1, Status::WrongType};
    // A last arc of 0 stands for a range of one arc.
    const int lastArc = range->lastArc == 0 ? range->firstArc : range->lastArc;
    if (range->firstArc < 1 || !holdsArcs(arcs, lastArc)) return {1, Status::WrongType};

    const MeshEdgeRecord& edge = run.edges[record.edge];
    // The twin counts only if it lies on the same curve.
    const bool shared = edge.twin != 0 && run.edges[edge.twin].curve == edge.curve;
    const double sag = sampling_.sags[shared ? 0 : 1];

    for (int number : Numbers{range->firstArc, lastArc}) {
      int unit = 0;
      if (platform::adrarc(arcs.data(), number, unit) != 0) return {1, Status::WrongType};
      const auto& arc = *arcs.record<LinkArcHead>((std::int64_t{unit} - 1) * kUnitBytes);
      // The range trims only its outer arcs. For arcs 2 to 4 with start 0.25 and end 0.5, the
      // stretches are 0.25 to 1, 0 to 1 and 0 to 0.5. A single arc takes both limits.
      const double from = number == range->firstArc ? range->start : 0;
      const double to = number == lastArc ? range->end : 1;
      if (const Fault fault = sampleArc(curve, arc, from, to, sag)) return fault;
    }
    return {};
  }

  Fault sampleArc(int curve, const LinkArcHead& arc, double from, double to, double sag) {
    // Column and row become the cell of every point of this arc, and the parameters from `fouges`
    // the fraction within it.
    const int cell[2] = {arc.column, arc.row};
    for (int direction : {kU, kV}) {
      context_.firstSurfacePatch[direction] = std::min(context_.firstSurfacePatch[direction], cell[direction]);
      context_.lastSurfacePatch[direction] = std::max(context_.lastSurfacePatch[direction], cell[direction]);
    }

    const int type = sampling_.surfaceType;
    if (type != ElementType::Plane && type != ElementType::Surface) return {4, Status::WrongType};
    int count = 0;
    int error = 0;
    if (fouges(type, arc, sampling_.surface, from, to, sag, sampling_.step, sampling_.buffer, count, error) != 0)
      return {5, error == Status::NoMemory ? error : Status::WrongType};  // or the face would be tolerated away

    const Table<const PolylinePoint> polyline{contentsOf<PolylinePoint>(sampling_.buffer), count};
    for (int k : polyline.numbers()) {
      const auto point = [&] {
        PatchPointRecord made;
        std::copy_n(cell, 2, made.cell);
        made.fraction = polyline[k].parameters;
        made.position = polyline[k].position;
        made.evaluated = true;
        made.mark = PointMark::Boundary;
        return made;
      };
      if (!context_.points.appendMade(point)) return {2, Status::NoMemory};
      // The first point of an arc has no segment to the arc before, so 4 points give 3 segments.
      if (k > 1 && !joinLastTwoPoints(curve)) return {3, Status::NoMemory};
    }
    return {};
  }

  // Swapping the ends goes with the backward linking in `build`: for points 7, 8, 9 against the
  // loop, the segments 8 to 7 and 9 to 8 are made, then linked as 9 to 8, 8 to 7.
  bool joinLastTwoPoints(int curve) {
    const auto segment = [&] {
      PatchSegmentRecord made;
      made.kind = SegmentKind::Boundary;
      made.curve = curve;
      made.end = context_.points.size();
      made.start = made.end - 1;
      if (context_.curves[curve].sense != 1) std::swap(made.start, made.end);
      return made;
    };
    return context_.segments.appendMade(segment);
  }

  PatchContext& context_;
  Sampling sampling_;
};

// Takes in every point of the context, whichever loop it came from.
void widenBox(PatchContext& context) {
  for (const PatchPointRecord& point : context.points)
    for (int direction : {kU, kV}) {
      context.boxLow[direction] = std::min(context.boxLow[direction], point.coordinate(direction));
      context.boxHigh[direction] = std::max(context.boxHigh[direction], point.coordinate(direction));
    }
}

/// A point on a grid line also belongs to the cell before that line.
bool shareCell(const PatchPointRecord& a, const PatchPointRecord& b) {
  // The fraction must be exactly 0: a point at cell 3, fraction 0 shares cell 2 with a point at
  // cell 2, fraction 0.9, but one at cell 3, fraction 0.01 does not.
  const auto closesCellOf = [](const PatchPointRecord& point, const PatchPointRecord& other, int direction) {
    return point.fraction[direction] == 0 && point.cell[direction] == other.cell[direction] + 1;
  };
  for (int direction : {kU, kV})
    if (a.cell[direction] != b.cell[direction] && !closesCellOf(a, b, direction) && !closesCellOf(b, a, direction))
      return false;
  return true;
}

}  // namespace

int ysyfa2(const int& mode, const int& /*patch*/, const int& firstLoop, const void* surface, const int& surfaceType,
           const double* sags, const double& step, WorkAreaDescriptor& buffer, int& error) {
  const Report report = Report::icod("YSYFA2", error);

  PatchContext& context = loadedContext();
  // The box starts inside out, so that the first point sets both limits; without points it stays
  // so.
  context.boxLow = {run.tolerance.large, run.tolerance.large};
  context.boxHigh = -context.boxLow;
  if (mode == BoundaryMode::Build) {
    RingBuilder rings{context, {surface, surfaceType, sags, step, buffer}};
    for (int loop : boundaryLoops(context, firstLoop))
      if (const Fault fault = rings.build(loop)) return report.fail(fault);
  }
  if (mode == BoundaryMode::Build || mode == BoundaryMode::BoxOnly) widenBox(context);
  return report.ok();
}

int ysyfa5(const int& firstLoop, int& error) {
  const Report report = Report::icod("YSYFA5", error);

  PatchContext& context = loadedContext();
  const auto closeGapAfter = [&context](int segment) -> Fault {
    // A copy, so that the junction inherits the curve and `next` of the segment it follows, and no
    // reference has to outlast the append below.
    PatchSegmentRecord junction = context.segments[segment];
    if (junction.next == 0) return {};
    junction.start = junction.end;
    junction.end = context.segments[junction.next].start;
    // Point numbers are compared, not positions. Within an arc they agree, and after a junction
    // too, so a closed gap is not closed again.
    if (junction.start == junction.end) return {};

    if (shareCell(context.points[junction.start], context.points[junction.end])) junction.kind = SegmentKind::Collapsed;
    if (!context.segments.append(junction)) return {1, Status::NoMemory};
    // If segment 4 ends at point 8 and its successor 5 starts at point 9, a new segment 12 runs
    // from 8 to 9, and the ring reads 4, 12, 5.
    context.segments[segment].next = context.segments.size();
    return {};
  };
  for (int loop : boundaryLoops(context, firstLoop))
    if (const Fault fault = visitRing(context, loop, closeGapAfter)) return report.fail(fault);
  return report.ok();
}

}  // namespace yelt
