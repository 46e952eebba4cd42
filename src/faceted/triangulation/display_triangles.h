// Triangulates a planar polygon with holes for display, with 32-bit numbers and without adding a point.
//
// The polygon is a DisplayContour that holds its runs one after the other, with a table `runs`: their number, then the
// length of each. The first run goes anticlockwise about the normal; the others, its holes, go clockwise.
#pragma once

#include <cstdint>

#include "faceted/triangulation/contours.h"
#include "platform/types.h"
#include "platform/vec3.h"
#include "support/export.h"

namespace yelt {

/// Each corner with the edge to the next. The second corner is the tip of the ear that was cut.
struct DisplayTriangle {
  ContourEntry corners[3];
};

/// The head of the result; the triangles follow it in the order in which they were cut.
struct DisplayTriangleTable {
  int count;
  int format;
  int expectedCount;
  int spare[3];

  Table<DisplayTriangle> triangles() { return {atByteOffset<DisplayTriangle>(this, sizeof *this), count}; }
  Table<const DisplayTriangle> triangles() const { return {atByteOffset<DisplayTriangle>(this, sizeof *this), count}; }
};
static_assert(sizeof(DisplayTriangleTable) == 24 && sizeof(DisplayTriangle) == 24);

/// Triangulates a polygon of `count` corners in all, retrying with smaller tolerances if needed. New edges are numbered
/// above `edgeCount`, and the contour's `highestEdge` takes the last. With bit 0 of `mode` all three coordinate planes
/// are tried. The two arrays are the caller's, kept from call to call with their starts at Origin::OneBelow; the first
/// entry of `triangles` is the DisplayTriangleTable. A failure (36, or -2) releases `clip`, and with bit 0 both.
YELT_ROUTINE void ystact(const Vec3* vertices, const int& count, const int& edgeCount, const Vec3& normal,
                         const std::uint8_t& mode, DisplayContour& contour, const int* runs, const void* clipBase,
                         const void* triangleBase, WorkArrayDescriptor& triangles, WorkArrayDescriptor& clip,
                         int& error);

/// One attempt of `ystact`. The error is a TriangulationStatus, 36, or 3999 for a zero normal.
YELT_ROUTINE int ystctr(const Vec3* vertices, const int& count, const int& edgeCount, const Vec3& normal,
                        RetryTolerance& shortest, RetryTolerance& flattest, const std::uint8_t& mode,
                        DisplayContour& contour, const int* runs, DisplayContour& clip, DisplayTriangleTable& triangles,
                        int& error);

}  // namespace yelt
