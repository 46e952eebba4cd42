// Laying the grid over the loaded patch, and placing things in it.
#pragma once

#include "mesher/patch_records.h"
#include "support/export.h"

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
CellsBeside cellsBeside(const PatchContext& context, const PatchSegmentRecord& segment, Standstill standstill);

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
