// Puts the points of the mesher's loaded patch in the order of its grid.
#pragma once

#include "support/export.h"

namespace yelt {

/// Grid nodes come first, row by row, with a cleared record for each node that has no point. Then come, each in their
/// old order, the other points on u-lines, those on v-lines, and the rest. Points without a cell are dropped.
YELT_ROUTINE int yszft1(int& error);

/// The first of an item's three words, unless its third is negative (4777).
YELT_ROUTINE int ysznus(const int& unused, const int* item, int& first, int& error);

}  // namespace yelt
