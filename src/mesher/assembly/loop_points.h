// Lays out parts of the assembled mesh in flat arrays, for the triangulator and the strip builder.
#pragma once

#include <cstdint>

#include "mesher/run.h"

namespace yelt {

/// Gathers the points of a group into `work`, as Vec3, the `outerCount` of its outer loop first. Each point's `number`
/// becomes its position there. `small` is 1 when the group is one loop of at most six points that a fixed pattern can
/// split; the pattern should then start at `splitHalfEdge`, unless that is 0. `repeated` is true when points occur more
/// than once. An outer loop that touches itself is separated first, which may add loops and requeue groups.
YELT_ROUTINE int ysyex1(const int& group, int& pointCount, int& outerCount, int& small, int& splitHalfEdge,
                        WorkAreaDescriptor& work, int& repeated, int& error);

/// The same, but the mesh is taken as it is.
YELT_ROUTINE int ysyex3(const int& group, int& pointCount, int& outerCount, int& small, int& splitHalfEdge,
                        WorkAreaDescriptor& work, int& repeated, int& error);

namespace mesher {

/// The most points of a small loop.
inline constexpr int kMostSmallPoints = 6;

/// The start points of the sides of a gathered group's outer loop, when it has at most `kMostSmallPoints` sides, in the
/// order in which they were gathered and then once more, so that they run on from any side; `count` is 0 for a larger
/// loop. `splitIndex` is the place of the split half-edge chosen.
struct GatheredCorners {
  int count = 0;
  int splitIndex = 0;
  PatchPointRecord* points[2 * kMostSmallPoints];
};

/// What `ysyex1` finds out about a group, in its words, with the corners of the group's outer loop.
struct GatheredGroup {
  int pointCount = 0;
  int outerCount = 0;
  int small = 0;
  int splitHalfEdge = 0;
  int repeated = 0;
  GatheredCorners corners;
};

/// `ysyex1` into `found`. The corners hold until the mesh or the points change.
int gatherGroup(int group, WorkAreaDescriptor& work, GatheredGroup& found, int& error);

}  // namespace mesher

/// Copies the triangles of a patch into eight tables of integers in one area, whose start is that of the first table;
/// each start is an index of `data`. Triangle t has the entries 3t - 2 to 3t. The last table is by point, and holds
/// twice the number of edges there. The `number` of the patch's half-edges must be 0.
///
/// Error -1 when the patch has other loops than triangles and failures are not tolerated; the tables are valid then.
YELT_ROUTINE int ysyex2(const int& patch, int& triangleCount, int& entryCount, int& highestPoint, std::int64_t& starts,
                        std::int64_t& ends, std::int64_t& triangles, std::int64_t& nexts, std::int64_t& previouses,
                        std::int64_t& halfEdges, std::int64_t& twins, std::int64_t& valences, std::int64_t& handle,
                        std::int64_t& capacity, int& error);

}  // namespace yelt
