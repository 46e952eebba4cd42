// The outline of the section, once every loop lies on one side of the cutting plane.
#pragma once

#include <cstdint>

#include "faceted/cut/sides.h"

namespace yelt {

/// Lists the edges in the plane that bound material there, and makes them sharp. An edge along which the solid only
/// grazes the plane from within is listed twice. Pairs of coincident loops that meet at such an edge are removed from
/// the solid, with their flags. Fails with 89 unless each edge in the plane then has two loops.
YELT_ROUTINE int barnu2(PackedPolySolid& solid, SideFlag* loopSides, int& loopCount, const SideFlag* edgeSides,
                        SideFlag* faceSides, std::int16_t* list, int& count, const CuttingPlane& plane, int& error);

/// Lists the edges that lie in the plane, in ascending order.
YELT_ROUTINE int rchba0(const PackedPolySolid& solid, const SideFlag* edgeSides, std::int16_t* list, int& count);

}  // namespace yelt
