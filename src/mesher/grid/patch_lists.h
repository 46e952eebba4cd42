// Sorts the cells of a grid by the surface patch in which they lie.
#pragma once

#include "mesher/grid/patch_grid.h"

namespace yelt {

/// Takes the chain of cells that starts at unit 1 apart into one list for each patch, the cells keeping their order.
/// The patch records are made in the order in which the cells, last to first, meet them. All tables are given by
/// handle; `patches` is made when it is 0.
YELT_ROUTINE int yszcar(const int& parameters, const int& bars, const int& cells, const int& cellCount,
                        const mesher::GridWindow& window, int& patches, int& error);

}  // namespace yelt
