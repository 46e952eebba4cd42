// Which loops of a packed solid form one shell. Loops are numbered from 1 through the whole record.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "platform/facet_groups.h"
#include "support/export.h"

namespace yelt {

/// Writes each loop's group: equal for the loops of one shell, different for shells that only touch along edges.
YELT_ROUTINE int solmcx(PackedPolySolid& solid, PackedPolySolid& sameSolid, int& error);

/// Writes the groups and gives that of the outer shell, found at the flattest edge that leaves the lowest vertex.
/// Fails with 89 unless exactly two loops pass that edge.
YELT_ROUTINE int solpxt(const Vec3* vertices, const PolyEdge* edges, PackedPolySolid& solid, int& group, int& error);

/// Where four loops pass one edge, merges the groups of those that have material between them. Fails with 257 when the
/// groups contradict that, and with 89 when two of the loops lie on each other.
YELT_ROUTINE int flafc1(const PackedPolySolid& solid, const PackedPolySolid& sameSolid, const int& loopCount,
                        const platform::EdgeLoops* edgeLoops, int* groups, int& groupCount, const Vec3* vertices,
                        const PolyEdge* edges, int& error);

/// Renames group `dropped` to the lower `kept`, and closes the gap in the numbers.
YELT_ROUTINE void flafc2(const int& kept, const int& dropped, const int& count, int* groups, int& groupCount);

/// A loop as seen along one of its edges.
struct LoopAroundEdge {
  int loop;
  int side;      ///< +1 when its normal points towards greater angles, otherwise -1
  double angle;  ///< on a scale of 4 to the turn
};
static_assert(sizeof(LoopAroundEdge) == 16);

namespace AroundEdgeMode {
inline constexpr int SidesOnly = 1;   ///< seen from a to b
inline constexpr int WithAngles = 2;  ///< seen along the coordinate axis nearest to the edge
}  // namespace AroundEdgeMode

/// Measures the loops around an edge, in record order. Fails with 89 unless there are `expected` of them.
YELT_ROUTINE int flfc01(const int& mode, const int& edge, const int& expected, const PackedPolySolid& solid,
                        const Vec3* vertices, const PolyEdge* edges, LoopAroundEdge* loops, LoopAroundEdge* sameLoops,
                        int& error);

/// A loop that passes an edge, as the plane cut notes it.
struct LoopOccurrence {
  int faceUnit;
  int loopUnit;
  int loop;
  int loopUnits;
  int face;
  int side;  ///< of the cutting plane
};

/// `convex` is 0xFF when the two loops at an edge fold away from their normals, as on the edge of a cube, otherwise 0.
YELT_ROUTINE int sodri(const int& edge, const LoopOccurrence* loops, const PackedPolySolid& solid, std::uint8_t& convex,
                       int& error);

}  // namespace yelt
