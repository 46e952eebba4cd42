// What the geometry library offers for laying grids over whole surfaces, and for judging their triangles.
// A `patch` is a column and a row, from 1; `counts` are numbers of points along u and along v.
#pragma once

#include "platform/linkage.h"
#include "platform/types.h"
#include "platform/vec3.h"

namespace yelt::platform {

namespace SurfaceStatus {
inline constexpr int NoSurface = 4501;
inline constexpr int NoNormals = 4814;  ///< the points are good all the same
}  // namespace SurfaceStatus

// These serve surfaces of types 5 and 47. Any other element gives NoSurface, and a patch that the surface lacks 262.

/// The numbers of columns and rows of patches.
YELT_HOST_ROUTINE int ysrsel(const Element& surface, int* patchCounts, int& error);
/// The corners of the surface's box.
YELT_HOST_ROUTINE int ysrxyz(const Element& surface, Vec3& lowest, Vec3& highest, int& error);
/// The range of a patch's own parameters.
YELT_HOST_ROUTINE int yprlim(const Element& surface, const int* patch, Vec2& first, Vec2& last, int& error);
/// The points that a patch needs at the reference sag, value 6 of the tolerance set. `mode` is 1.
YELT_HOST_ROUTINE int yprndi(const Element& surface, const int* patch, const int& mode, int* counts, int& error);
/// The points that a part of a patch needs for the triangles of its grid to keep within the sag, and its sides within
/// the step.
YELT_HOST_ROUTINE int yszdi3(const Element& surface, const int* patch, const Vec2& first, const Vec2& last,
                             const double& sag, const double& step, int* counts, int& error);

/// Modes of `yssnca`.
namespace GridValues {
inline constexpr int Points = 1;
inline constexpr int PointsAndNormals = 3;
}  // namespace GridValues

/// Evaluates a grid spaced evenly from `first` to `last`, u running fastest. A count of 1 stays at `first`.
YELT_HOST_ROUTINE int yssnca(const Element& surface, const int* patch, const int* counts, const Vec2& first,
                             const Vec2& last, const int& mode, Vec3* points, Vec3* normals, int& error);

/// Measures how far a triangle (`count` is 3) strays from the patch record `patch`, on which its corners have the
/// given `fractions`. The measure keeps a tenth of `threshold` in hand: above the rest, `split` is not 0, and `side` is
/// to be split at `newFraction` and `newPoint`. Side k, from 1, runs from corner k to the next. Of two
/// triangles on one bar, the one with the larger `deviation` is split first.
YELT_HOST_ROUTINE int wsflpo(const int& count, const Vec3* corners, const void* patch, const Vec2* fractions,
                             const double& threshold, int& split, double& deviation, int& side, Vec2& newFraction,
                             Vec3& newPoint, int& error);

}  // namespace yelt::platform
