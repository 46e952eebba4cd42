// The split of a patch into its regions, for option 23.
#include <algorithm>
#include <cstdlib>

#include "mesher/pass_driver.h"
#include "platform/entities.h"
#include "support/class_report.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

/// Copies one region of a meshed patch into the loaded context, as the boundary of a patch of its own: an input edge
/// for each segment, and points in the terms of the surface's patches.
class RegionCopy {
 public:
  // `own_` is whatever context is loaded, so the loaded context must already be cleared for
  // `subPatch` when the copy starts.
  RegionCopy(PatchContext& parent, int region, int subPatch)
      : parent_(parent), own_(loadedContext()), region_(region), subPatch_(subPatch) {}

  // Copies the outer contour, then the holes, and confines the points last, since one surface
  // patch is chosen from the mean of them all. False means that an array could not grow.
  bool copy() {
    const PatchCellRecord& cell = parent_.cells[region_];
    if (!copyContour(cell.firstSegment)) return false;
    for (int hole = cell.firstContour; hole > 0; hole = parent_.contours[hole].next)
      if (!copyContour(parent_.contours[hole].firstSegment)) return false;
    for (int direction : {kU, kV}) confineToOneSurfacePatch(direction);
    return true;
  }

 private:
  bool copyContour(int firstSegment) {
    // A contour without segments counts as copied and adds no loop.
    if (!parent_.segments.has(firstSegment)) return true;
    const int first = own_.segments.size() + 1;
    // The previous loop is linked before the append, while size() + 1 is still the number that the
    // new loop will get.
    if (!own_.loops.empty()) own_.loops.back().nextLoop = own_.loops.size() + 1;
    if (!own_.loops.append({.firstCurve = first})) return false;

    int segment = firstSegment;
    do {
      const PatchSegmentRecord& source = parent_.segments[segment];
      // A segment borders a cell on each side. Where the region is on side 1, the segment is
      // walked from its end to its start, and the links of that side are followed.
      const int side = std::abs(source.cell[0]) == region_ ? 0 : 1;
      if (!addPoint(parent_.points[side == 0 ? source.start : source.end]) || !addPiece()) return false;
      // The walk normally ends back at its first segment. As a segment has two sides, the bound of
      // twice the parent's segments stops links that never return there.
      segment = source.nextInContour[side];
    } while (segment > 0 && segment != firstSegment && own_.segments.size() < 2 * parent_.segments.size());

    // addPiece() points each piece at number + 1, which the last one lacks. Pieces 1 to 4 become
    // the ring 1, 2, 3, 4, 1, while their curves end with 0.
    own_.segments.back().next = own_.segments.back().end = first;
    own_.curves.back().nextCurve = 0;
    return true;
  }

  // Takes the point by value, so the parent keeps its own. A fraction of 0.5 past a grid line at
  // 0.5, with 4 intervals in the surface patch, becomes 0.5 + 0.5 / 4 = 0.625.
  bool addPoint(PatchPointRecord point) {
    for (int direction : {kU, kV}) {
      const PatchGridLineRecord& line = parent_.gridLine(direction, point.cell[direction]);
      point.cell[direction] = line.surfacePatch;
      point.fraction[direction] =
          line.fraction + point.fraction[direction] / parent_.intervals(direction, line.surfacePatch);
    }
    point.firstSegment = point.number = 0;
    point.mark = PointMark::Boundary;
    return own_.points.append(point);
  }

  /// The piece that starts at the last point. Points, segments and curves all have the same numbers.
  bool addPiece() {
    const int number = own_.points.size();
    MeshEdgeRecord edge;
    // Before the append, size() + 1 is this edge's own number; the curve holds it negated.
    edge.curve = -(run.edges.size() + 1);
    edge.firstSegment = edge.lastSegment = number;
    edge.patch = subPatch_;
    edge.sense = 1;
    edge.loop = own_.loops.size();
    if (!run.edges.append(edge)) return false;
    (number == 1 ? run.patches[subPatch_].firstEdge : run.edges[run.edges.size() - 1].next) = run.edges.size();

    PatchCurveRecord curve;
    curve.firstSegment = number;
    curve.sense = 1;
    curve.nextCurve = number + 1;
    curve.edge = run.edges.size();
    PatchSegmentRecord segment;
    segment.kind = SegmentKind::Boundary;
    segment.curve = segment.start = number;
    segment.next = segment.end = number + 1;
    return own_.curves.append(curve) && own_.segments.append(segment);
  }

  // Truncates the mean coordinate to choose the patch: a mean of 2.5 gives 2. A point in cell 3
  // then moves to cell 2 with fraction 1, one in cell 1 to cell 2 with fraction 0. Points further
  // off stay as they are.
  void confineToOneSurfacePatch(int direction) {
    double sum = 0;
    for (const PatchPointRecord& point : own_.points) sum += point.coordinate(direction);
    const int chosen = static_cast<int>(sum / std::max(own_.points.size(), 1));
    own_.firstSurfacePatch[direction] = own_.lastSurfacePatch[direction] = chosen;
    for (PatchPointRecord& point : own_.points) {
      if (std::abs(point.cell[direction] - chosen) != 1) continue;
      point.fraction[direction] = point.cell[direction] > chosen ? 1 : 0;
      point.cell[direction] = chosen;
    }
  }

  PatchContext& parent_;
  PatchContext& own_;
  int region_;
  int subPatch_;
};

}  // namespace

// Gives each region that has a boundary a patch and a context of its own. Planes are left whole.
// The parent is marked as split only after every copy has succeeded; a failure leaves the parts
// made so far in place.
int ysyne3(const int& patch, int& error) {
  const Report report = Report::icod("YSYNE3", error);

  Element surface = 0;
  if (platform::giucnz(run.patches[patch].surface(), surface, error) != 0) return report.fail(1);
  if (typeOf(surface) == ElementType::Plane) return report.ok();

  int last = patch;
  for (int region : contextOf(patch).cells.numbers()) {
    const PatchCellRecord& cell = contextOf(patch).cells[region];
    if (cell.kind <= CellKind::None || cell.firstSegment == 0) continue;

    const int part = run.patches.size() + 1;
    if (!run.patches.append({.face = -part, .signedSurface = run.patches[patch].signedSurface, .nextSubPatch = patch}))
      return report.fail(4, Status::NoMemory);
    if (!unlessOutOfMemory(false, [] {
          run.contexts.emplace_back();
          return true;
        }))
      return report.fail(4, Status::NoMemory);
    // Each new part already leads back to the parent, so the chain stays a ring: parts 8 and 9 of
    // patch 5 give 5, 8, 9, 5.
    run.patches[last].nextSubPatch = part;
    last = part;

    if (ysysio(ContextMode::Clear, part, error) != 0) return report.fail(1);
    // contextOf() is asked again here, so that no reference has to outlive the growth of
    // `run.contexts`. The copy fills the loaded context, which must be stored before the next
    // region clears it.
    if (!RegionCopy{contextOf(patch), region, part}.copy()) return report.fail(4, Status::NoMemory);
    if (ysysio(ContextMode::Store, part, error) != 0) return report.fail(3);
  }
  run.patches[patch].status = PatchStatus::Split;
  return report.ok();
}

}  // namespace yelt
