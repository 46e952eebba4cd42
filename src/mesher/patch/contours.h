// Chaining the segments around each cell of the loaded patch into closed contours.
#pragma once

#include <cstdint>

#include "support/export.h"

namespace yelt {

/// Builds the cell and contour tables. A cell with one contour only names its first segment; one with several gets a
/// record for each, those that hold grid pieces first. After the grid's cells comes the pool, which takes over the
/// segments of cells that cannot stand alone. The error is 186 for a chain that stays open.
YELT_ROUTINE int ysyfr1(int& error);

/// Orders a cell's segments so that each continues the one before it, contour after contour, and links them. Where the
/// boundary touches itself or the cell's side, the sharpest turn towards the face wins, so that no contour encloses
/// anything but face; among equals, the first in the list. For a chain that does not close the error is 186, with the
/// point where it stops and the one where it begins (0 when there is no telling).
YELT_ROUTINE int ysyfr6(const int& cell, const int& count, int* segments, int& looseHead, int& looseTail, int& error);

/// Tries to close a cell's chain with a segment between its loose ends that went to another cell. A boundary piece is
/// taken over, and added to the list, which starts at entry `listStart` of `base` and must have room for it. A grid
/// piece without length has its sides exchanged.
YELT_ROUTINE int ysyfr7(const int& cell, int& count, int* base, const std::int64_t& listStart, const int& looseHead,
                        const int& looseTail, int& error);

}  // namespace yelt
