// The interior nodes of the loaded patch's grid, and the fixed places that nodes and grid edges get in its tables.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Rebuilds the point table: an empty record for each grid node, u running fastest, then the points that end a segment,
/// as `ysyfa4` has marked them.
YELT_ROUTINE int ysyft1(int& error);

/// Cuts the clipped grid lines at the nodes, and rebuilds the segment table: a place for each edge between two nodes,
/// those along u first, then the boundary and the grid pieces that reach it.
YELT_ROUTINE int ysyft2(const int* columnLines, const int* rowLines, const double* uSides, const double* vSides,
                        const double& bound, int& error);

/// Gives every segment the cells on its two sides. `sense` is the face's against its surface.
YELT_ROUTINE void ysyft3(const int& sense);

/// Evaluates the points that have no position yet, on a plane or a patch surface.
YELT_ROUTINE int ysyf98(const int& patch, const Element& designation, const Element& surface, const int& surfaceType,
                        const int* columnLines, const int* rowLines, const int& firstLoop, int& error);

}  // namespace yelt
