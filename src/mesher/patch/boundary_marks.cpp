/*
 * Brings the rings of the loaded patch into their final state and records them in the input edges.
 * `ysyf99` runs the steps in a fixed order: it resets the marks and deletes segments without
 * extent, `ysyf14` then assigns cells and relinks the rings, and `ysyf15` reads the curves' first
 * segments and collapsed flags from that to fill `run.edges`. Points still without a position are
 * evaluated last.
 */
#include "mesher/patch/boundary_marks.h"

#include "mesher/patch/links.h"
#include "mesher/patch/subdivision.h"
#include "mesher/patch/surface.h"
#include "support/element_types.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

/// Where a loop's ring starts; 0 when all its curves have collapsed.
int ringStart(const PatchContext& context, int loop) {
  for (int curve : curvesOf(context, loop))
    if (!context.curves[curve].collapsed) return context.curves[curve].firstSegment;
  return 0;
}

// Needs `cell[0]` of the ring's segments, as a change of cell tells where a curve crosses the
// grid.
void pruneAndMark(PatchContext& context, int first) {
  const PatchSegmentRecord* previous = nullptr;
  for (int number : segmentsFrom(context, first)) {
    PatchSegmentRecord& segment = context.segments[number];
    const int following = firstLiveSegment(context, segment.next);
    // With no live segment left ahead, the ring closes on its first.
    segment.next = following != 0 ? following : first;

    int& mark = context.points[segment.start].mark;
    // The mark goes to the start point. On one curve with cells 4, 4, 5, the start points become
    // Vertex, Boundary and OnGrid.
    if (!previous || previous->curve != segment.curve) {
      mark = PointMark::Vertex;
    } else {
      mark = previous->cell[0] != segment.cell[0] ? PointMark::OnGrid : PointMark::Boundary;
    }
    previous = &segment;
  }
}

Fault linkEdge(const PatchContext& context, int curve, int firstOfRing) {
  const PatchCurveRecord& record = context.curves[curve];
  if (record.edge == 0) return {2, Status::WrongType};
  MeshEdgeRecord& edge = run.edges[record.edge];
  if (record.collapsed) {
    // Both fields now hold a point number instead of a segment number, together with loop 0.
    edge.firstSegment = edge.lastSegment = record.point;
    edge.loop = 0;
    return {};
  }
  if (record.firstSegment == 0) return {3, Status::WrongType};

  int last = 0;
  for (int number : segmentsFrom(context, record.firstSegment)) {
    const PatchSegmentRecord& segment = context.segments[number];
    // The curve ends where another begins or the ring comes round. The test of `last` lets the
    // first segment pass, which may itself be the first of the ring.
    if (last != 0 && (segment.curve != curve || number == firstOfRing)) break;
    const PatchPointRecord& start = context.points[segment.start];
    if (start.evaluated && isAbsurd(start.position)) return {4, Status::OutOfOrder};
    last = number;
  }
  edge.firstSegment = record.firstSegment;
  edge.lastSegment = last;
  return {};
}

}  // namespace

int ysyf99(const int& patch, const Element& designation, const Element& surface, const int& surfaceType,
           const int& sense, const int*, const int*, const int& firstLoop, int& error) {
  const Report report = Report::icod("YSYF99", error);

  PatchContext& context = loadedContext();
  for (PatchPointRecord& point : context.points) point.mark = PointMark::Interior;
  // Has to come before `ysyf14`, which takes the deleted segments out of the rings.
  for (PatchSegmentRecord& segment : context.segments)
    if (segment.start == segment.end) segment.kind = SegmentKind::Deleted;
  if (ysyf14(sense, error) != 0) return report.fail(6);
  if (ysyf15(patch, firstLoop, error) != 0) return report.fail(2);

  const bool hasPatches = surfaceType == ElementType::Surface;
  SurfaceEvaluator evaluator{context, designation, surface, surfaceType};
  // Sampled boundary points already have their position and are passed over.
  for (PatchPointRecord& point : context.points) {
    if (point.evaluated) continue;
    if (const int status = evaluator.evaluate(point)) return report.fail(hasPatches ? 4 : 5, status);
    if (hasPatches && isAbsurd(point.position)) return report.fail(7, Status::OutOfOrder);
  }
  return report.ok();
}

int ysyf14(const int& sense, int& error) {
  const Report report = Report::icod("YSYF14", error);

  PatchContext& context = loadedContext();
  const CellGrid grid{context};
  const Hand inside = insideFor(sense);
  // Goes through the whole table before any ring is walked, since marking compares the cells of
  // neighbouring segments.
  for (PatchSegmentRecord& segment : context.segments.table()) {
    if (!SegmentKind::isBoundary(segment.kind)) continue;
    segment.cell[0] = cellsBeside(grid, segment, Standstill::RunsBackwards).on(inside);
    segment.cell[1] = 0;
  }

  for (int loop : boundaryLoops(context)) {
    for (int curve : curvesOf(context, loop)) {
      if (context.curves[curve].edge == 0) return report.fail(1, Status::WrongType);
      // Every curve of the loop must be done before `ringStart` reads its first segment and its
      // collapsed flag.
      skipDeletedStart(context, curve);
    }
    pruneAndMark(context, ringStart(context, loop));
  }
  return report.ok();
}

int ysyf15(const int& /*patch*/, const int& firstLoop, int& error) {
  const Report report = Report::icod("YSYF15", error);

  const PatchContext& context = loadedContext();
  for (int loop : boundaryLoops(context, firstLoop)) {
    // Found once per loop, as the stopping point for the walks along its curves.
    const int firstOfRing = ringStart(context, loop);
    for (int curve : curvesOf(context, loop))
      if (const Fault fault = linkEdge(context, curve, firstOfRing)) return report.fail(fault);
  }
  return report.ok();
}

}  // namespace yelt
