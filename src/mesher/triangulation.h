// Turns the pending loops of the assembled mesh into triangles, or accepts them as polygons.
#pragma once

#include "mesher/run.h"

namespace yelt {

/// Takes the whole pending list and settles each group on it. The groups that cannot be triangulated as they stand
/// form the new list.
YELT_ROUTINE int ysytri(mesher::MesherRunArrays& arrays, int& error);

/// Splits a loop of 4, 5 or 6 points by a fixed pattern that starts at `startHalfEdge`, if that is one of its own.
/// Error -2, unreported, when a triangle would be degenerate, would run against the loop in the surface's parameters,
/// or, with `checkOrientation`, would face against the loop's normal.
/// Without `triangulate` the loop is only tested, and accepted whole.
YELT_ROUTINE int ysytr0(const int& loop, const int& pointCount, const int& startHalfEdge, const int& triangulate,
                        const int& checkOrientation, int& error);

/// Triangulates a group with its holes in its mean plane. Error -1, unreported, when that cannot be done. `check` has
/// the triangles verified first. Without `triangulate` the group is only tested, and accepted whole.
/// `startHalfEdge` is not read. When failures are tolerated a malformed group is dropped, or without `triangulate` left
/// as it is; one that is too large for a faceted record is always the caller's to deal with (527).
YELT_ROUTINE int ysytr1(const int& loop, const int& pointCount, const int& startHalfEdge, const int& triangulate,
                        mesher::MesherRunArrays& arrays, const int& check, int& error);

/// Swaps the diagonals from `firstHalfEdge` on for as long as that brings their triangles closer to `normal`.
YELT_ROUTINE int ysytr2(const Vec3& normal, const int& firstHalfEdge, int& error);

/// The unit normal of a triangle. Error 142, unreported, when a side or a height is below half the length tolerance.
YELT_ROUTINE int ysytr3(const Vec3& p1, const Vec3& p2, const Vec3& p3, Vec3& normal, int& error);

}  // namespace yelt
