// Triangulates one loop of a packed solid, without adding a point, into a table of edges and triangles.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "faceted/triangulation/contours.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

struct LoopTriangleEdge {
  std::int16_t index;
  std::int16_t solidEdge;  ///< 0 for a bridge or a diagonal
  std::int16_t a;
  std::int16_t b;
  std::int16_t spare[2];
  std::int16_t triangles[2];  ///< 0 for none
};

/// Each corner with the index of the edge to the next. The second corner is the tip of the ear that was cut.
struct LoopTriangle {
  VertexEdgePair corners[3];
  std::int16_t spare[2];
};

/// The head of the result. The edges follow it, and the triangles follow the room for the edges. The caller proposes
/// the room for edges, which is doubled until they fit, and gives the room for triangles, which stays as given.
struct LoopTriangleTable {
  static constexpr int kHeadUnits = 3;
  static constexpr int kRecordUnits = 2;

  static constexpr int unitsFor(int edges, int triangles) { return kHeadUnits + kRecordUnits * (edges + triangles); }

  Table<LoopTriangleEdge> edges() { return {recordsAt<LoopTriangleEdge>(edgeUnit), edgeCount}; }
  Table<LoopTriangle> triangles() { return {recordsAt<LoopTriangle>(triangleUnit), triangleCount}; }

  std::int16_t edgeUnit = 0;
  std::int32_t triangleUnit = 0;
  alignas(4) std::int16_t edgeCount = 0;
  alignas(4) std::int16_t edgeRoom = 0;
  alignas(4) std::int16_t triangleCount = 0;
  alignas(4) std::int16_t triangleRoom = 0;

 private:
  template <class Record>
  Record* recordsAt(int unit) {
    return atByteOffset<Record>(this, (std::int64_t{unit} - 1) * kUnitBytes);
  }
};
static_assert(sizeof(LoopTriangleTable) == std::size_t{LoopTriangleTable::kHeadUnits} * kUnitBytes);
static_assert(sizeof(LoopTriangleEdge) == std::size_t{LoopTriangleTable::kRecordUnits} * kUnitBytes);
static_assert(sizeof(LoopTriangle) == std::size_t{LoopTriangleTable::kRecordUnits} * kUnitBytes);

namespace ProjectionMode {
inline constexpr int AllThree = -1;
inline constexpr int BestOnly = 0;
}  // namespace ProjectionMode

/// Triangulates a loop into `result`, which has `room` units, growing three work areas of units whose starts are kept
/// at Origin::OneBelow. `status` is 0 on entry, and ends as 0, 36 or a TriangulationStatus; after NeedsRoom the caller
/// grows the result and calls again with that status. It makes no report of its own. After TooCoarse the result holds
/// the ears that were cut, and the PairList in `clip` the rest, with negated vertices and the indexes of its edges.
/// After Impossible from an edge that would border a triangle too many, the result holds the ears up to that one, and
/// `clip` and the tolerances to retry with are as that ear found them.
YELT_ROUTINE void trian3(const Vec3* vertices, const int& vertexCount, const PolyEdge* edges, const int& loopEdgeCount,
                         const PolyLoop& loop, const PolyLoop& sameLoop, RetryTolerance& shortest,
                         RetryTolerance& flattest, const void* base, WorkAreaDescriptor& runContours,
                         WorkAreaDescriptor& runIndex, WorkAreaDescriptor& clip, LoopTriangleTable& result,
                         const int& room, int& status, const int& mode);

/// The work of `trian3`, once that has listed the runs. `runIndex` has a head of one slot.
YELT_ROUTINE void trian0(const Vec3* vertices, const int& vertexCount, const PolyEdge* edges, const int& loopEdgeCount,
                         const PolyLoop& loop, const PolyLoop& sameLoop, const RunSlot* runIndex,
                         const PairList& runContours, RetryTolerance& shortest, RetryTolerance& flattest,
                         PairList& clip, int& status, const int& mode, LoopTriangleTable& result, const int& room);

}  // namespace yelt
