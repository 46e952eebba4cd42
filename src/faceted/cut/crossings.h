// The steps of the plane cut that give the plane its vertices: afterwards no edge crosses it.
// They lengthen the record within room that the caller has reserved.
#pragma once

#include <cstdint>

#include "faceted/cut/sides.h"
#include "faceted/walkers.h"
#include "platform/maths.h"

namespace yelt {

/// One for each crossing edge, in the order of the new vertices.
struct CrossingRecord {
  std::int16_t vertex;  ///< negated once the vertex has been merged or repaired
  std::int16_t oldEdge;
  std::int16_t newEdge;

  void markHandled() { vertex = word(vertex > 0 ? -vertex : vertex); }
};

/// Moves the vertices that count as lying in the plane exactly onto it.
YELT_ROUTINE int soprg0(const CuttingPlane& plane, const int& vertexCount, const SideFlag* vertexSides, Vec3* vertices,
                        int& error);

/// Splits every crossing edge where it meets the plane, and flags what that adds.
YELT_ROUTINE int soajpt(PackedPolySolid& solid, PackedPolySolid&, PackedPolySolid&, const platform::PlaneData& plane,
                        CrossingRecord* crossings, SideFlag* edgeSides, SideFlag* vertexSides, int& error);

/// Merges new vertices that coincide and have a neighbour in common, as where the plane cuts a sliver. The vertices
/// and edges that this leaves unused stay in their tables.
YELT_ROUTINE int soprg1(const int& oldVertexCount, PackedPolySolid& solid, PackedPolySolid&, Vec3* vertices,
                        CrossingRecord* crossings, int& error);

/// Mends the T-junctions at new vertices: an edge that runs through one is shortened to start there, and the split edge
/// that it overlapped takes the freed stretch. `candidates` is scratch, one entry for each edge.
YELT_ROUTINE int soprg2(const int& oldVertexCount, PackedPolySolid& solid, PackedPolySolid&, const Vec3* vertices,
                        CrossingRecord* crossings, std::int16_t* candidates, SideFlag* edgeSides,
                        const SideFlag* vertexSides, const SideFlag* loopSides, SideFlag* faceSides, int& error);

/// `inside` is 0xFF when the point's foot lies strictly between `p` and `q`, and `squaredGap` then its squared distance
/// from the point. Fails with 89 when the point lies ahead of a segment shorter than the (squared) tolerance.
YELT_ROUTINE int soprg3(const Vec3& point, const Vec3& p, const Vec3& q, const double& tolerance, std::uint8_t& inside,
                        double& squaredGap, int& error);

/// Inserts an edge beside a use of another, on the side where it chains.
YELT_ROUTINE int soprg4(const EdgeUse& use, const int& edge, PackedPolySolid& solid, PackedPolySolid&, PackedPolySolid&,
                        int& error);

/// Lists, in ascending order, the edges of the loops that cross the plane or lie in it, and clears their display codes.
YELT_ROUTINE int soprg5(const SideFlag* loopSides, const SideFlag* faceSides, const PackedPolySolid& solid,
                        PolyEdge* edges, std::int16_t* list, int& count);

}  // namespace yelt
