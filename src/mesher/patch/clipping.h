// Clipping the grid lines of the loaded patch by its boundary.
#pragma once

#include "support/export.h"

namespace yelt {

/// Tidies each line's chain so that every segment runs from one boundary point to the next, and lists at each point the
/// boundary segments that end there; `number` marks the points that any segment ends at. The error is 23 for a chain
/// that runs backwards.
YELT_ROUTINE int ysyfa4(int& error);

/// Keeps the segments of each line that lie inside the patch, by counting how the boundary leaves each of the line's
/// points. It compares only cell numbers and exact zeros. A line whose crossings do not add up keeps nothing.
YELT_ROUTINE int ysyfa8(int& error);

}  // namespace yelt
