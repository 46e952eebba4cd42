// Turning the contours of the loaded patch into regions: one outer contour each, with the holes that lie in it.
#pragma once

#include <cstdint>

#include "platform/vec3.h"
#include "support/export.h"
#include "support/work_array.h"

namespace yelt {

namespace mesher {

/// The contours of one cell that could hold a hole, as polygons in grid coordinates.
struct CellPolygons {
  WorkArray<Vec3> corners;
  WorkArray<std::int16_t> cornerNumbers;  ///< 1, 2, 3...: the host takes a polygon as numbers into a table
  WorkArray<int> lastCorners;             ///< by polygon
  WorkArray<int> contours;                ///< by polygon
};

}  // namespace mesher

/// Gives every outer contour a cell entry of its own, and chains each hole to the entry that contains it. A piece
/// of the face that touching loops cut off is a region too.
YELT_ROUTINE int ysyfr3(int& error);

/// Finds the contour of a cell that contains a hole; 0 when none does. A point of the hole that lies on a contour
/// decides nothing, and the next is tried. The cell's polygons are built while `built` is 0.
YELT_ROUTINE int ysyfr4(const int& hole, const int& cell, int& built, int& found, int& polygonCount,
                        mesher::CellPolygons& polygons, int& cornerCount, int& error);

/// Settles a patch of several loops that lies within one cell: its first loop is the outer contour, and `done` is
/// set. The error is 23 when another loop lies outside the first. Any other patch is left as it is.
YELT_ROUTINE int ysyfr5(int& done, int& error);

}  // namespace yelt
