/*
 * Lays the grid over the loaded patch, working on the one context that its passes share. The lines
 * are counted and made first, then the boundary's points are moved from surface patch numbers and
 * parameters to grid coordinates. Points near a line are put on it next, and last the ends of
 * negligibly short segments are merged. Each pass reads what the one before has left in the
 * context, so their order is fixed. The first fault ends the work, and what has been written by
 * then stays in the context.
 */
#include "mesher/patch/subdivision.h"

#include <algorithm>
#include <cmath>

#include "mesher/patch/discretisation.h"
#include "mesher/patch/grid_lines.h"
#include "mesher/patch/links.h"
#include "mesher/patch/surface.h"
#include "platform/polynomials.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {

using namespace mesher;
using platform::PatchHead;
using platform::PatchSideLengths;

namespace {

// A plane's lines are capped at this number, so a very small step widens the spacing and raises no
// fault. A patch surface that needs more than `kMostLines` in one direction is refused.
constexpr int kMostLinesOnPlane = 32000;
constexpr int kMostLines = 32767;  // line numbers are handed out as 16-bit values

/// The sides of a surface patch underrate its middle, so the boundary's own points take their cells a little larger.
constexpr double kCellSizeMargin = 1.1;

// On a patch surface, a `step` of zero or less leaves the sag alone to decide, and `mode` is then
// not looked at. A plane uses `step` only.
struct Fineness {
  int mode;
  double sag;
  double step;
};

// Serves one build. A column's count lies in the slot that later holds its first line's number, so
// counting, making room, making lines and moving points must follow each other in that order.
class GridBuilder {
 public:
  GridBuilder(PatchContext& context, const Fineness& fineness) : context_(context), fineness_(fineness) {}

  Fault build(Element surface, int surfaceType) {
    if (!liesOnSurface()) return {1, Status::WrongType};
    if (surfaceType == ElementType::Plane) {
      countOnPlane();
    } else if (const Fault fault = countOnPatches(surface)) {
      return fault;
    }
    if (const Fault fault = makeRoomForLines()) return fault;
    makeLines(kU);
    makeLines(kV);
    return movePointsIntoGrid();
  }

 private:
  Numbers touched(int direction) const {
    return {context_.firstSurfacePatch[direction], context_.lastSurfacePatch[direction]};
  }
  // A first number above the last stands for an empty range.
  bool touchesAny(int direction) const {
    return context_.firstSurfacePatch[direction] <= context_.lastSurfacePatch[direction];
  }

  // Surface patches count from 1. Their numbers index the tables of sides and first lines, so they
  // are checked before anything is written there.
  bool liesOnSurface() const {
    for (int direction : {kU, kV})
      if (context_.firstSurfacePatch[direction] < 1 ||
          context_.lastSurfacePatch[direction] > context_.surfacePatchCount[direction])
        return false;
    return true;
  }

  /// Until the lines are made, the entry for a column's first line holds its number of lines.
  int& countOf(int direction, int surfacePatch) { return context_.firstLines(direction)[surfacePatch]; }

  // No side is stored shorter than the length tolerance. This keeps the cell sizes above zero, and
  // lets `replacePoleSides` know a side without length by its not exceeding that floor.
  void setSide(int direction, int column, int row, double sideLength) {
    context_.sideLength(direction, column, row) = std::max(run.tolerance.length, sideLength);
  }

  void countOnPlane() {
    for (int direction : {kU, kV}) {
      // The box is given as patch number plus parameter, so 1.25 on patch 1 leaves a low parameter
      // of 0.25.
      low_[direction] = context_.boxLow[direction] - context_.firstSurfacePatch[direction];
      high_[direction] = context_.boxHigh[direction] - context_.lastSurfacePatch[direction];
      // The spacing of the lines and each point's share are worked out from this extent, and the
      // share is divided by it, so it must not be zero.
      if (std::abs(high_[direction] - low_[direction]) <= run.tolerance.length)
        high_[direction] = low_[direction] + run.tolerance.length;

      const double extent = high_[direction] - low_[direction];
      // One line more than the intervals, and one interval more than the whole steps: an extent of
      // 10 with a step of 3 gives 3 + 2 = 5 lines, 2.5 apart.
      countOf(direction, 1) = truncatedWithin(extent / fineness_.step, 0, kMostLinesOnPlane - 2) + 2;
      for (double& side : context_.sideLengths(direction)) side = std::max(run.tolerance.length, extent);
    }
  }

  Fault countOnPatches(Element surface) {
    const BlockView grid = patchGridOf(surface);
    if (!grid) return {1, Status::WrongType};
    const int rows = context_.surfacePatchCount[kV];
    const auto stored =
        blockOf(surface, Block::Lengths).table<PatchSideLengths>(0, context_.surfacePatchCount[kU] * rows);
    if (stored.empty()) return {2, Status::WrongType};
    if (!touchesAny(kU) || !touchesAny(kV)) return {};

    // The lengths are stored column after column and counted from 1: with 3 rows, column 2 starts
    // at entry 4.
    const auto sidesOf = [&](int column, int row) { return stored[(column - 1) * rows + row]; };
    const int firstColumn = context_.firstSurfacePatch[kU], firstRow = context_.firstSurfacePatch[kV];
    const auto takeLeftSides = [&] {
      for (int row : touched(kV)) setSide(kV, firstColumn, row, sidesOf(firstColumn, row).left);
    };

    takeLeftSides();
    // Every column raises the rows' counts again, so these are cleared once, ahead of the loop,
    // while a column's own count is cleared when its turn comes.
    for (int row : touched(kV)) countOf(kV, row) = 0;
    for (int column : touched(kU)) {
      countOf(kU, column) = 0;
      setSide(kU, column, firstRow, sidesOf(column, firstRow).bottom);
      for (int row : touched(kV)) {
        // Neighbouring patches share one entry for their common side. A length that stands in for
        // a pole is therefore also seen by the next patch, which then no longer takes that side
        // for a pole.
        setSide(kU, column, row + 1, sidesOf(column, row).top);
        setSide(kV, column + 1, row, sidesOf(column, row).right);
        const PatchHead* record = surfacePatchAt(grid.data(), column, row);
        if (!record) return {1, Status::WrongType};
        if (const Fault fault = replacePoleSides(*record, column, row)) return fault;
        if (const Fault fault = countOnPatch(surface, *record, column, row)) return fault;
      }
    }
    // Points on the first column's left side are sized by its true length, even where that is a pole.
    takeLeftSides();
    return {};
  }

  /// Two opposite sides without length say nothing about a patch's size: the curve halfway along them stands in.
  Fault replacePoleSides(const PatchHead& record, int column, int row) {
    for (int direction : {kU, kV}) {
      double& side = context_.sideLength(direction, column, row);
      double& opposite = context_.sideLength(direction, column + (direction == kV), row + (direction == kU));
      if (side > run.tolerance.length || opposite > run.tolerance.length) continue;

      const int orders[] = {record.orderU, record.orderV};
      ScratchArray<double, 3 * PatchHead::kMaxOrder> curve;
      // The curve has the order of the other direction, with three coordinates for each
      // coefficient.
      if (!curve.obtain(3 * orders[otherDirection(direction)])) return {11, Status::NoMemory};
      int order = 0;
      int error = 0;
      if (platform::ynuepp(3, 2, orders, record.coefficients(), direction + 1, 0.5, order, curve.data(), error) != 0)
        return {11, error};
      // With the same value on both sides, interpolating between them gives it anywhere in the
      // patch.
      side = opposite = platform::puces(order, curve.data(), 0, 1);
    }
    return {};
  }

  Fault countOnPatch(Element surface, const PatchHead& record, int column, int row) {
    const auto [mode, sag, step] = fineness_;
    int counts[] = {2, 2};
    if (step <= 0) {
      // The height of an arc over its chord falls with the square of the interval, hence the root:
      // a quarter of the reference sag doubles the factors. A direction of order 2 is straight and
      // keeps its two border lines.
      const double scale = std::sqrt(run.tolerance.referenceSag / sag);
      if (record.orderU != 2) counts[kU] = truncatedWithin(record.factorU * scale, 2, kMostLines);
      if (record.orderV != 2) counts[kV] = truncatedWithin(record.factorV * scale, 2, kMostLines);
    } else if (mode == GridMode::Full || mode == GridMode::SubPatch) {
      // Lines closer than the sag would gain nothing.
      const double longest = std::max({context_.sideLength(kU, column, row), context_.sideLength(kU, column, row + 1),
                                       context_.sideLength(kV, column, row), context_.sideLength(kV, column + 1, row)});
      const int most = truncatedWithin(longest / sag, 0, INT_MAX);
      const int patch[] = {column, row};
      int error = 0;
      // With room for no more than two lines there is nothing to refine, and the borders stay: a
      // longest side of 12 with a sag of 5 gives 2.
      if (most > 2 && ysydi4(surface, patch, {0, 0}, {1, 1}, sag, step, most, counts, error) != 0) return {7, error};
    } else if (mode != GridMode::Coarse) {
      return {14, Status::WrongType};
    }
    // However little of it the boundary enters, a column needs an interval for its points to lie in.
    countOf(kU, column) = std::max({countOf(kU, column), counts[kU], 2});
    countOf(kV, row) = std::max({countOf(kV, row), counts[kV], 2});
    return {};
  }

  Fault makeRoomForLines() {
    for (int direction : {kU, kV}) {
      // Adjoining columns share a line, so each adds one less than its count: counts of 3 and 5
      // make 1 + 2 + 4 = 7 lines.
      std::int64_t lines = 1;
      for (int patch : touched(direction)) lines += std::max(countOf(direction, patch) - 1, 0);
      if (lines > kMostLines) return {1, Status::WrongType};
      context_.lineCount[direction] = static_cast<int>(lines);
    }
    const int lines = context_.lineCount[kU] + context_.lineCount[kV];
    if (!context_.gridLines.assign(lines, {})) return {3, Status::NoMemory};
    // Each grid line gets a segment of its own. Reserving them all here is what lets `addLine`
    // append without checking for failure.
    if (!context_.segments.reserve(std::int64_t{context_.segments.size()} + lines)) return {10, Status::NoMemory};
    return {};
  }

  /// A line between two columns belongs to the later one.
  void makeLines(int direction) {
    if (!touchesAny(direction)) return;
    const int lastPatch = context_.lastSurfacePatch[direction];
    int line = 1;
    for (int patch : touched(direction)) {
      const int intervals = std::exchange(context_.firstLines(direction)[patch], line) - 1;
      const double spacing = (high_[direction] - low_[direction]) / intervals;
      for (int k = 0; k < intervals; ++k) addLine(direction, line++, patch, low_[direction] + k * spacing);
    }
    addLine(direction, line, lastPatch, high_[direction]);
    // The entry past the last column holds the closing line, so the difference between
    // neighbouring entries is a column's number of intervals, for the last one too.
    context_.firstLines(direction)[lastPatch + 1] = line;
  }

  void addLine(int direction, int line, int surfacePatch, double fraction) {
    const auto whole = [&] {
      PatchSegmentRecord made;
      made.kind = lineKind(direction);
      made.line = line;
      // Negative ends stand for the grid's borders and cannot be mistaken for point numbers, which
      // are positive: -1 and -2 for a u-line, -3 and -4 for a v-line.
      made.start = direction == kU ? -1 : -3;
      made.end = made.start - 1;
      return made;
    };
    static_cast<void>(context_.segments.appendMade(whole));  // the room is there
    // The size of the table is the number of the segment just appended, so this has to come after
    // the append.
    context_.gridLine(direction, line) = {direction, surfacePatch, context_.segments.size(), fraction};
  }

  // Until now a point's cells are surface patch numbers and its fractions are parameters;
  // `placeInGrid` overwrites both. Running this twice would read grid cells as patches.
  Fault movePointsIntoGrid() {
    for (PatchPointRecord& point : context_.points) {
      SurfacePlace place{point.cell[kU], point.cell[kV], {}};
      Vec2 coordinates;
      for (int direction : {kU, kV}) {
        const int patch = point.cell[direction];
        if (patch < context_.firstSurfacePatch[direction] || patch > context_.lastSurfacePatch[direction])
          return {14, Status::WrongType};
        const double share = (point.fraction[direction] - low_[direction]) / (high_[direction] - low_[direction]);
        place.parameters[direction] = share;
        // A share of 0.5 in a column whose first line is 3 and which has 4 intervals gives
        // coordinate 5.
        coordinates[direction] = context_.firstLines(direction)[patch] + share * context_.intervals(direction, patch);
      }
      point.cellSize = kCellSizeMargin * cellSizeAt(context_, place);
      placeInGrid(context_, point, coordinates);
    }
    return {};
  }

  PatchContext& context_;
  Fineness fineness_;
  // The parameters that each column and row spans.
  Vec2 low_{0, 0};
  Vec2 high_{1, 1};
};

Fault snapPointsToLines(PatchContext& context, double bound) {
  // The stage that failed, 1 to 4, selects the step number to report: stage 2 becomes step 5.
  constexpr int kSteps[] = {4, 5, 6, 9};
  SegmentsByPoint index{context};
  int error = 0;
  for (int point : context.points.numbers())
    if (const int failed = snapToNearLines(point, bound, error)) return {kSteps[failed - 1], error};
  return {};
}

// The distance in cells is scaled by the geometric mean of the start's two cell sizes: sizes 2 and
// 8 count as 4. Ends in different cells are kept apart however close they are.
bool isNegligible(const PatchPointRecord& start, const PatchPointRecord& end) {
  return start.cell[kU] == end.cell[kU] && start.cell[kV] == end.cell[kV] &&
         squaredLength(end.fraction - start.fraction) * start.cellSize[kU] * start.cellSize[kV] <=
             run.tolerance.lengthSquared;
}

/// Makes `removed` one with `kept` in every segment; a segment left with one end becomes one to collapse. The whole
/// table is scanned for each merge, as merges here are few: one per segment that the grid has made shorter than the
/// tolerance.
void replacePoint(PatchContext& context, int removed, int kept) {
  for (PatchSegmentRecord& segment : context.segments) {
    if (segment.start == removed) segment.start = kept;
    if (segment.end == removed) segment.end = kept;
    if (segment.start == segment.end) segment.kind = SegmentKind::Collapsed;
  }
  // The removed point keeps its place in the table, so the other points' numbers stay valid.
  context.points[removed].mark = PointMark::Interior;
}

void mergeEndsOfShortSegments(PatchContext& context) {
  for (int number : context.segments.numbers()) {
    const PatchSegmentRecord& segment = context.segments[number];
    // The ends are read afresh for each segment, so a run of short segments sees the merges made
    // before it and can shrink to one point.
    int kept = segment.start;
    int removed = segment.end;
    if (segment.kind == SegmentKind::Deleted || !isPoint(kept) || !isPoint(removed) || kept == removed) continue;
    if (!isNegligible(context.points[kept], context.points[removed])) continue;
    // The end with the higher mark survives; when they are equal, the start does.
    if (context.points[removed].mark > context.points[kept].mark) std::swap(kept, removed);
    replacePoint(context, removed, kept);
  }
}

}  // namespace

void mesher::placeInGrid(const PatchContext& context, PatchPointRecord& point, Vec2 coordinates) {
  for (int direction : {kU, kV}) {
    const int lines = context.lineCount[direction];
    const double coordinate = coordinates[direction];
    point.cell[direction] = truncatedWithin(coordinate, 1, lines);
    // With 5 lines, 3.25 becomes cell 3 and fraction 0.25. Anything from 5 upwards becomes cell 5
    // and fraction 0, which is the last line itself, and anything up to 1 becomes the first line.
    point.fraction[direction] = coordinate > 1 && coordinate < lines ? coordinate - point.cell[direction] : 0;
  }
}

// Gathers the grid's data from the context on each call; a loop over many segments does better
// with one `CellGrid`.
int mesher::cellBeside(const PatchContext& context, const PatchSegmentRecord& segment, Hand hand,
                       Standstill standstill) {
  return cellsBeside(context, segment, standstill).on(hand);
}

int ysyfa3(const int& mode, const int& /*face*/, const Element& surface, const int& surfaceType, const double& sag,
           const double& step, const double& bound, int*, int*, double*, double*, int& error) {
  const Report report = Report::icod("YSYFA3", error);

  PatchContext& context = loadedContext();
  if (const Fault fault = GridBuilder{context, {mode, sag, step}}.build(surface, surfaceType))
    return report.fail(fault);
  if (const Fault fault = snapPointsToLines(context, bound)) return report.fail(fault);
  // Comes after the snapping, which can itself bring the ends of a segment together.
  mergeEndsOfShortSegments(context);
  return report.ok();
}

}  // namespace yelt
