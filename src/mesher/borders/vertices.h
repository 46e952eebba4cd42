// Settles the vertices of the input between the two passes, before the edges between them are regularised.
#pragma once

#include "support/export.h"

namespace yelt {

/// Takes out the edges that the boundary pass has shrunk to a point, with those parallel to them, and merges their
/// vertices. The outcome is in the error word: the result is 1 only for a lack of memory.
YELT_ROUTINE int ysyrg6(int& error);

/// Takes an edge out of its patch's boundary, and hands its segments to the next curve so that the loop stays closed.
/// Error 5 says that the patch had no boundary left, and has been dropped.
YELT_ROUTINE int ysyrg7(const int& edge, int& error);

/// Gives all copies of each vertex one position: their mean, brought onto the planes that meet there.
YELT_ROUTINE int ysyrg5(int& error);

}  // namespace yelt
