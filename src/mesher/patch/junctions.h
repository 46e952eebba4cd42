// Removing the boundary segments of the loaded patch that have no length.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Merges the start of every segment marked for collapse into its end. The grid pieces that this leaves without length
/// go too, the rings are closed over the gaps, and a curve that loses all its segments is collapsed. `work` is a
/// scratch area in `data`; `bound` is not read.
YELT_ROUTINE int ysydel(WorkAreaDescriptor& work, const double& bound, int& error);

}  // namespace yelt
