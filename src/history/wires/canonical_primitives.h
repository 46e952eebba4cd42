// Primitives made from recognised geometry.
#pragma once

#include "platform/maths.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Makes the prism of a closed planar profile, extruded along a direction between two planes. `list` is
/// reset to empty.
YELT_ROUTINE int sofcpr(const int& count, const Element* profile, const int& unused1, const Vec3& direction,
                        const platform::PlaneData& firstFrame, const platform::PlaneData& secondFrame,
                        const int& unused2, Element& prism, const int& unused3, WorkArrayDescriptor& list, int& error);

/// Makes the volume primitive over an element whose block 2 starts with the number and the sizes of its groups of
/// faces.
YELT_ROUTINE int sofcvo(const Element& source, const int& unused1, const int& unused2, const int& value,
                        Element& volume, int& error);

}  // namespace yelt
