// One grid over all patches of a spline surface (type 47), sized from the host's own point counts.
#pragma once

#include "mesher/result_table.h"
#include "support/export.h"

namespace yelt {

/// Which of its far sides a patch writes, as bits. It leaves the others to its neighbours.
namespace mesher::PatchKeeps {
inline constexpr int LastColumn = 1;
inline constexpr int LastRow = 2;
}  // namespace mesher::PatchKeeps

namespace mesher {
/// The points that a patch needs at a sag, from those that it needs at the reference sag.
int pointsAtSag(int referenceCount, double sag);
}  // namespace mesher

/// Makes the result table of a surface, given by its designation. No points are merged, one patch record holds every
/// cell, and the step is only recorded. After a failure `table` may name a partial result, for `yszend`.
YELT_ROUTINE int yszsnu(const Element& surface, const double& sag, const double& step, const int& withNormals,
                        int& table, int& error);

/// Evaluates `alongU` x `alongV` points of a patch (column, row) into a grid that is `gridWidth` points wide, from its
/// point (`startColumn`, `startRow`) on; `keeps` is a set of PatchKeeps. Normals and parameters are written when their
/// flags are 1, and may be null otherwise. A patch without normals gets (1, 0, 0) throughout.
YELT_ROUTINE int yszfo3(const Element& surface, const int* patch, Vec3* points, Vec3* normals, const int& withNormals,
                        mesher::TessParameter* parameters, mesher::TessParameter* sameParameters,
                        const int& withParameters, const int& gridWidth, const int& gridHeight, const int& alongU,
                        const int& alongV, const int& startColumn, const int& startRow, const int& keeps, int& error);

}  // namespace yelt
