// Replaces a loop record of a packed solid, in place, by one loop record for each of its triangles.
//
// The solid starts at unit `start` of `base` (passed twice) and has `capacity` units. When it outgrows them it is
// grown through `handle`; with handle 0 it is copied to a new work array, which the caller then owns. Either way
// `start` may change. New edges have mark 2 and follow the old ones.
//
// `count` takes the number of records that stand in the loop's place. After a split, `loopUnit` names the last of them
// and `totalUnits` takes the solid's new length. Errors: 23 no triangulation, 36 no memory, 62 the loop or its face is
// too long, 63 too many edges, 64 no mean plane. Unless stated, a failure leaves the solid as it was.
#pragma once

#include <cstdint>

#include "platform/system.h"
#include "support/export.h"

namespace yelt {

/// The work tables that `scatr1` keeps from call to call, in `data`. Whoever owns them releases their handles.
struct TriangulationTables {
  WorkAreaDescriptor triangles;
  WorkAreaDescriptor runContours;  ///< the starts of these three are kept at Origin::OneBelow
  WorkAreaDescriptor runIndex;
  WorkAreaDescriptor clipContour;
};
static_assert(sizeof(TriangulationTables) == std::size_t{12} * 8);

/// Tables that are released at the end of the scope.
struct ScopedTriangulationTables : TriangulationTables {
  ScopedTriangulationTables() = default;
  ScopedTriangulationTables(const ScopedTriangulationTables&) = delete;
  ScopedTriangulationTables& operator=(const ScopedTriangulationTables&) = delete;
  ~ScopedTriangulationTables() {
    platform::detes64(triangles.handle);
    platform::detes64(runContours.handle);
    platform::detes64(runIndex.handle);
    platform::detes64(clipContour.handle);
  }
};

/// Splits a loop only if it strays from its mean plane by more than half the fine tolerance; a flat one just gets that
/// plane's normal.
YELT_ROUTINE int scatri(void* base, void* sameBase, std::int64_t& start, int& handle, int& capacity, int& loopUnit,
                        const int& faceUnit, int& totalUnits, int& count, int& error);

/// Splits any loop that is not a triangle.
YELT_ROUTINE int scatr0(void* base, void* sameBase, std::int64_t& start, int& handle, int& capacity, int& loopUnit,
                        const int& faceUnit, int& totalUnits, int& count, int& error);

/// Splits any loop that is not a triangle, trusting its normal, which should be near the z axis. When only some ears
/// can be cut they are kept, and one more record, the last, holds the rest; unless that is a triangle too, the error is
/// 23 although the solid and the outputs have been written. Three corners left over must turn the loop's way and lie
/// inside it, as each ear must, or nothing is written. Any other failure leaves `count` at 1.
YELT_ROUTINE int scatr1(void* base, void* sameBase, std::int64_t& start, int& handle, int& capacity, int& loopUnit,
                        const int& faceUnit, int& totalUnits, int& count, TriangulationTables& tables, int& error);

/// Answers as `scatr1` would, with the same reports, but leaves the loop and the records after it as they are: for a
/// caller that only needs to know whether the loop can be split. The solid may still be grown, as `scatr1` grows it.
int trySplittingLoop(void* base, std::int64_t& start, int& handle, int& capacity, int loopUnit, int faceUnit,
                     TriangulationTables& tables, int& error);

}  // namespace yelt
