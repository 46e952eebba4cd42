// Where the parts of a faceted solid lie with respect to a cutting plane.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

using SideFlag = std::int16_t;

/// An edge or loop that only touches the plane takes the side of the rest of it; a face with an edge in it is OnPlane.
namespace PlaneSide {
inline constexpr SideFlag Unknown = -1;  ///< a face without edges
inline constexpr SideFlag OnPlane = 0;   ///< also: across it
inline constexpr SideFlag Negative = 1;
inline constexpr SideFlag Positive = 2;
inline constexpr SideFlag Crossing = 3;  ///< only while classifying
}  // namespace PlaneSide

/// What `volflg` finds of the whole solid.
namespace SolidSide {
inline constexpr int Cut = 0;
inline constexpr int Positive = 1;  ///< also: its box lies exactly in the plane
inline constexpr int Negative = 2;  ///< nothing of it is on the positive side
}  // namespace SolidSide

/// normal . p + offset = 0, with a unit normal.
struct CuttingPlane {
  Vec3 normal;
  double offset = 0;
};
static_assert(sizeof(CuttingPlane) == 4 * sizeof(double));

/// Flags every vertex, edge, loop and face, and counts the vertices within the fine tolerance of the plane and the
/// edges that cross it. Unless `verdict` is Cut the flags are incomplete. The solid is passed once for each width.
YELT_ROUTINE int volflg(PackedPolySolid& solid, PackedPolySolid&, PackedPolySolid&, const CuttingPlane& plane,
                        SideFlag* loopSides, int& verticesOnPlane, SideFlag* edgeSides, int& crossingEdges,
                        SideFlag* vertexSides, SideFlag* faceSides, int& verdict);

}  // namespace yelt
