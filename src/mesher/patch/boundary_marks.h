// Finishing the boundary of the loaded patch: cells, marks, positions, and the links from the input edges.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Deletes the segments whose ends are one point, runs `ysyf14` and `ysyf15`, and evaluates the points that have no
/// position yet.
YELT_ROUTINE int ysyf99(const int& patch, const Element& designation, const Element& surface, const int& surfaceType,
                        const int& sense, const int* columnLines, const int* rowLines, const int& firstLoop,
                        int& error);

/// Gives each boundary segment the cell on the face's side, takes deleted segments out of the rings, and marks each
/// point by its role. A curve left without segments is collapsed.
YELT_ROUTINE int ysyf14(const int& sense, int& error);

/// Tells each input edge its first and last segment, or the point to which it has collapsed.
YELT_ROUTINE int ysyf15(const int& patch, const int& firstLoop, int& error);

}  // namespace yelt
