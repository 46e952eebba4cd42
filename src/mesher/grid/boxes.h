// The boxes of a result table.
#pragma once

#include "support/export.h"

namespace yelt {

/// Writes the boxes of the patches, the groups, all the points, and the contours.
YELT_ROUTINE int yszblv(const int& table, int& error);

/// Writes the box of each loop of the contour table, and of each of its chains, if there is such a table.
YELT_ROUTINE int yszblc(const int& table, int& error);

}  // namespace yelt
