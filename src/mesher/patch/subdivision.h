// Laying the grid over the loaded patch, and placing things in it.
#pragma once

#include <algorithm>

#include "mesher/patch_records.h"
#include "support/export.h"
#include "support/table.h"

namespace yelt {
namespace mesher {

namespace GridMode {
inline constexpr int Full = 0;
inline constexpr int Coarse = 1;  ///< the lines are the borders of the surface's patches
inline constexpr int SubPatch = 2;
}  // namespace GridMode

/// Sets a point's cells and fractions from grid coordinates, which are kept within the grid.
void placeInGrid(const PatchContext& context, PatchPointRecord& point, Vec2 coordinates);

enum class Hand { Left, Right };

/// The hand on which a face of the given sense lies from its boundary, with u to the right and v upwards.
constexpr Hand insideFor(int sense) { return sense == 1 ? Hand::Left : Hand::Right; }

/// How to take a segment without length that lies on a grid line.
enum class Standstill { InCellAfter, RunsBackwards };

/// The number of the cell that holds a segment's middle; for a segment along a grid line, of the cell on that hand.
/// Negative when that lies outside the grid, and the nearest cell has been taken.
int cellBeside(const PatchContext& context, const PatchSegmentRecord& segment, Hand hand, Standstill standstill);

/// What `cellBeside` answers for either hand.
struct CellsBeside {
  int left;
  int right;
  int on(Hand hand) const { return hand == Hand::Left ? left : right; }
};

/// What the cells of segments are found from: the point table and the grid's last cells, read out of the context once,
/// so that a loop that writes to the segments does not make them be read again for each.
struct CellGrid {
  explicit CellGrid(const PatchContext& context)
      : points(context.points.table()), lastU(context.lineCount[kU] - 1), lastV(context.lineCount[kV] - 1) {}

  int cellNumber(int u, int v) const { return (u - 1) * lastV + v; }

  Table<const PatchPointRecord> points;
  int lastU;
  int lastV;
};

/// The number of a cell of the grid, negative when it had to be clamped into the grid.
inline int clampedCellNumber(const CellGrid& grid, const int (&cell)[2]) {
  // Most cells lie in the grid, and are tested for that more cheaply than clamped.
  if (cell[kU] >= 1 && cell[kU] <= grid.lastU && cell[kV] >= 1 && cell[kV] <= grid.lastV)
    return grid.cellNumber(cell[kU], cell[kV]);
  const int u = std::clamp(cell[kU], 1, grid.lastU);
  const int v = std::clamp(cell[kV], 1, grid.lastV);
  const int number = grid.cellNumber(u, v);
  return u == cell[kU] && v == cell[kV] ? number : -number;
}

/// Inline, since the cells of every segment are found by it, pass after pass.
inline CellsBeside cellsBeside(const CellGrid& grid, const PatchSegmentRecord& segment, Standstill standstill) {
  // Worked out coordinate by coordinate: the compiler would otherwise take the middle both in pairs and one by one.
  const PatchPointRecord& start = grid.points[segment.start];
  const PatchPointRecord& end = grid.points[segment.end];
  const double fromU = start.coordinate(kU), fromV = start.coordinate(kV);
  const double toU = end.coordinate(kU), toV = end.coordinate(kV);
  const double middleU = 0.5 * (fromU + toU), middleV = 0.5 * (fromV + toV);
  int left[] = {static_cast<int>(middleU), static_cast<int>(middleV)};
  int right[] = {left[kU], left[kV]};

  // On a grid line, one hand takes the cell before the line in `across`.
  const auto takeCellBefore = [&](double advance, int along, int across) {
    if (advance == 0 && standstill != Standstill::RunsBackwards) return;
    const bool leftIsBefore = (advance > 0) == (along == kV);
    --(leftIsBefore ? left : right)[across];
  };
  // A middle on a v-line is taken as lying on it, even where it is a grid node.
  if (left[kV] == middleV) {
    takeCellBefore(toU - fromU, kU, kV);
  } else if (left[kU] == middleU) {
    takeCellBefore(toV - fromV, kV, kU);
  }
  return {clampedCellNumber(grid, left), clampedCellNumber(grid, right)};
}

inline CellsBeside cellsBeside(const PatchContext& context, const PatchSegmentRecord& segment, Standstill standstill) {
  return cellsBeside(CellGrid{context}, segment, standstill);
}

}  // namespace mesher

/// Builds the grid. A plane gets even lines over the boundary's box, at most `step` apart. Each column and row of a
/// patch surface gets as many as its most demanding patch needs, so that the lines run through.
///
/// The boundary's points then get grid coordinates. Those closer than `bound` to a line are registered on it, and the
/// ends of a segment shorter than the length tolerance become one point.
YELT_ROUTINE int ysyfa3(const int& mode, const int& face, const Element& surface, const int& surfaceType,
                        const double& sag, const double& step, const double& bound, int* columnLines, int* rowLines,
                        double* uSides, double* vSides, int& error);

}  // namespace yelt
