/*
 * Gives the nodes and grid edges of the loaded patch numbers that follow from their place in the
 * grid. `ysyft1` must run before `ysyft2`, because the cutting finds a node's record by that
 * number alone. `ysyft3` comes after the cutting, which makes new segments without cells, and
 * `ysyf98` evaluates the nodes that the cutting made. Both rebuilds note the new numbers in the
 * old records, translate links through them, fill a spare array and swap it in, so that the old
 * array becomes the next spare.
 */
#include "mesher/patch/grid_nodes.h"

#include "mesher/patch/grid_lines.h"
#include "mesher/patch/links.h"
#include "mesher/patch/subdivision.h"
#include "mesher/patch/surface.h"
#include "support/element_types.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

// Empty records kept behind the last point: 30 numbered points give a table of 40.
constexpr int kSparePoints = 10;

bool isLive(const PatchSegmentRecord& segment) { return segment.kind != SegmentKind::Deleted; }
bool isGridEdge(const PatchSegmentRecord& segment) {
  return segment.kind == SegmentKind::OnULine || segment.kind == SegmentKind::OnVLine;
}

/// Makes a spare array a cleared table. Its old contents are of no use, so they are not moved when it has to grow; and
/// since the patch will keep the array, one that is far too large is given up too.
template <class Record>
bool prepare(WorkArray<Record>& spare, std::int64_t count) {
  // For a count of 400, a capacity of 1000 is given up and one of 800 is kept.
  if (count > spare.capacity() || 2 * count < spare.capacity()) spare.release();
  return spare.assign(count, {});
}

/// Each node adds a piece to its line.
std::int64_t countPieces(const PatchContext& context) {
  std::int64_t count = context.segments.size();
  for (const PatchSegmentRecord& segment : context.segments)
    if (isGridEdge(segment))
      for ([[maybe_unused]] int line : linesAcross(context, segment)) ++count;
  return count;
}

/// Gives each live segment its new number, and answers how many places the new table needs.
std::int64_t numberSegments(PatchContext& context) {
  const std::int64_t columns = context.lineCount[kU], rows = context.lineCount[kV];
  const std::int64_t edgesAlongU = (columns - 1) * rows;
  std::int64_t count = edgesAlongU + columns * (rows - 1);

  const Table<const PatchPointRecord> points = context.points.table();
  for (PatchSegmentRecord& segment : context.segments.table()) {
    // Deleted segments keep place 0, which also ends any chain that led to them.
    std::int64_t place = 0;
    if (isGridEdge(segment)) {
      // After the cutting, only pieces between two nodes still have a grid kind, so the start node
      // fixes the place. With 4 columns and 3 rows, the edge along u from node (2, 3) gets 2 + 3 *
      // 2 = 8, the edges along v follow from 10, and the first other segment gets 18.
      const auto [u, v] = points[segment.start].cell;
      place =
          segment.kind == SegmentKind::OnVLine ? u + (columns - 1) * (v - 1) : edgesAlongU + context.cellNumber(u, v);
    } else if (isLive(segment)) {
      place = ++count;
    }
    segment.newNumber = static_cast<int>(place);
  }
  return count;
}

void moveSegments(PatchContext& context, WorkArray<PatchSegmentRecord>& rebuilt) {
  const Table<const PatchSegmentRecord> segments = context.segments.table();
  const Table<PatchSegmentRecord> fresh = rebuilt.table();
  // Reads the old table, which must therefore stay in place until every link is translated.
  const auto renumbered = [&](int segment) { return segment == 0 ? 0 : segments[segment].newNumber; };
  for (const PatchSegmentRecord& segment : segments) {
    if (!isLive(segment)) continue;
    PatchSegmentRecord& moved = fresh[segment.newNumber] = segment;
    moved.newNumber = 0;
    moved.next = renumbered(segment.next);
  }
  for (PatchCurveRecord& curve : context.curves)
    if (!curve.collapsed) curve.firstSegment = renumbered(curve.firstSegment);
  context.segments.swap(rebuilt);
}

}  // namespace

int ysyft1(int& error) {
  const Report report = Report::icod("YSYFT1", error);

  PatchContext& context = loadedContext();
  const Table<PatchPointRecord> points = context.points.table();
  int count = context.lineCount[kU] * context.lineCount[kV];
  // A nonzero number is only a mark until here; now it becomes the new place. On a grid of 4 by 3
  // lines the first marked point gets 13.
  for (PatchPointRecord& point : points) point.number = point.number != 0 ? ++count : 0;

  WorkArray<PatchPointRecord>& rebuilt = run.sparePoints;
  if (!prepare(rebuilt, count + kSparePoints)) return report.fail(1, Status::NoMemory);
  const Table<PatchPointRecord> fresh = rebuilt.table();
  // Only the copy is reset: the old record still has to translate the segment ends below.
  for (const PatchPointRecord& point : points)
    if (point.number != 0) (fresh[point.number] = point).number = 0;

  for (PatchSegmentRecord& segment : context.segments.table()) {
    if (!isLive(segment)) continue;
    // Clipping leaves no marker on a segment that it keeps.
    if (!isPoint(segment.start) || !isPoint(segment.end)) return report.fail(2, Status::WrongType);
    segment.start = points[segment.start].number;
    segment.end = points[segment.end].number;
    // Marks the points in use again, so a copied point that no live segment ends at stays 0.
    fresh[segment.start].number = fresh[segment.end].number = 1;
  }
  for (PatchCurveRecord& curve : context.curves)
    if (curve.collapsed) curve.point = points.has(curve.point) ? points[curve.point].number : 0;
  context.points.swap(rebuilt);
  return report.ok();
}

int ysyft2(const int*, const int*, const double*, const double*, const double& bound, int& error) {
  const Report report = Report::icod("YSYFT2", error);

  PatchContext& context = loadedContext();
  if (!context.segments.reserve(countPieces(context))) return report.fail(1, Status::NoMemory);
  // No status is passed on here, since `cutAtNodes` has already reported its own.
  for (int number : context.segments.numbers())
    if (isGridEdge(context.segments[number]) && !cutAtNodes(context, number, bound, error)) return report.fail(1);

  if (!prepare(run.spareSegments, numberSegments(context))) return report.fail(2, Status::NoMemory);
  moveSegments(context, run.spareSegments);
  linkSegmentsToPoints(context);
  return report.ok();
}

void ysyft3(const int& sense) {
  PatchContext& context = loadedContext();
  const Hand inside = insideFor(sense), outside = insideFor(-sense);
  const CellGrid grid{context};
  for (PatchSegmentRecord& segment : context.segments.table()) {
    if (!isLive(segment) || !isPoint(segment.start) || !isPoint(segment.end)) continue;
    const CellsBeside cells = cellsBeside(grid, segment, Standstill::InCellAfter);
    segment.cell[0] = cells.on(inside);
    // A boundary segment has no cell outside the face, whereas a grid edge has one on both sides.
    segment.cell[1] = segment.kind == SegmentKind::Boundary ? 0 : cells.on(outside);
  }
}

int ysyf98(const int& /*patch*/, const Element& designation, const Element& surface, const int& surfaceType, const int*,
           const int*, const int& /*firstLoop*/, int& error) {
  const Report report = Report::stepAndError("YSYF98;", error);

  const bool hasPatches = surfaceType == ElementType::Surface;
  if (!hasPatches && surfaceType != ElementType::Plane) return report.ok();

  PatchContext& context = loadedContext();
  SurfaceEvaluator evaluator{context, designation, surface, surfaceType};
  for (PatchPointRecord& point : context.points) {
    // A node gets a cell of at least 1 when a line is cut there, so 0 means that no line reached
    // it and it needs no position.
    if (point.evaluated || point.cell[kU] == 0) continue;
    if (const int status = evaluator.evaluate(point)) return report.fail(hasPatches ? 2 : 5, status);
  }
  return report.ok();
}

}  // namespace yelt
