// Lengths and positions within a packed solid.
#pragma once

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

/// Returns the length of a record in units. Callers pass the record twice, once for each width at which it is read.
YELT_ROUTINE int ilnsol(const PackedPolySolid& solid, const PackedPolySolid& sameSolid);

/// Finds the first unit of a face and of one of its loops. `faceUnit` is set even when the loop number is refused.
YELT_ROUTINE int pladfa(const PackedPolySolid& solid, const int& face, const int& loop, int& loopUnit, int& faceUnit,
                        int& error);

}  // namespace yelt
