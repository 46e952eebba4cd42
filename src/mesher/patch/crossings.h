// Cutting the boundary of the loaded patch at the lines of its grid.
#pragma once

#include "support/export.h"

namespace yelt {

/// Splits the segments of the loops from `firstLoop` on so that each piece stays within one cell. Every crossing is
/// registered on its line, and on a line of the other direction too when that is closer than `bound`. The new points
/// have no position yet.
YELT_ROUTINE int ysyfa7(const int& firstLoop, const int* columnLines, const int* rowLines, const double* uSides,
                        const double* vSides, const double& bound, int& error);

}  // namespace yelt
