// Describes the boundary of each patch of the finished mesh as PatchBorderRecords.
#pragma once

#include "support/export.h"

namespace yelt {

/// Builds the borders. When the mesh proves inconsistent there are none, and that is no failure.
YELT_ROUTINE int ysym50(int& error);

/// The half-edge that continues the boundary of a patch after `halfEdge`, and the point at which it starts.
YELT_ROUTINE int ysym51(const int& halfEdge, int& next, int& point, int& error);

}  // namespace yelt
