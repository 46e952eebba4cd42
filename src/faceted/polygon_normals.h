// Area vectors, normals and convexity of polygons, which are closed implicitly.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

/// Twice the vector area of a polygon, summed over the fan from its last point, each side of which serves the two
/// triangles that share it. Zero below three points.
inline Vec3 doubleAreaOf(int count, const Vec3* points) {
  Vec3 sum;
  if (count >= 3) {
    const Vec3 last = points[count - 1];
    Vec3 from = points[0] - last;
    for (int i = 0; i + 2 < count; ++i) {
      const Vec3 to = points[i + 1] - last;
      sum += cross(from, to);
      from = to;
    }
  }
  return sum;
}

/// Twice the vector area of a polygon, `doubleAreaOf`. With `convex` 1 on entry it also tests convexity, leaving 1 or
/// 0; any other value becomes 0. Four points or more without area fail with 142; fewer are not tested at all.
YELT_ROUTINE int ysaevd(const int& count, const Vec3* points, Vec3& area, int& convex, int& error);

/// `convex` is 1 when no corner turns against `normal` by more than a rounding error at the scale of `tolerance`.
YELT_ROUTINE void ysaevx(const int& count, const Vec3* points, const Vec3& normal, const double& tolerance,
                         int& convex);

/// What `yscevd` writes. An open chain has one vertex more than it has edges.
namespace ChainOutput {
inline constexpr int ClosedNumbers = 0;
inline constexpr int ClosedPoints = 1;
inline constexpr int OpenNumbers = 2;
inline constexpr int OpenPoints = 3;
}  // namespace ChainOutput

/// The vertices along a chain of edges, which is not checked. The output that `mode` does not ask for may be null.
YELT_ROUTINE int yscevd(const int& mode, const int& count, const std::int16_t* chain, const PolyEdge* edges,
                        const Vec3* vertices, std::int16_t* numbers, Vec3* points, int& error);

/// The unit normal about which a closed chain of edges runs anticlockwise; 4778 when it spans no plane.
YELT_ROUTINE int ysnevd(const int& count, const std::int16_t* chain, const PolyEdge* edges, const Vec3* vertices,
                        Vec3& normal, int& error);

}  // namespace yelt
