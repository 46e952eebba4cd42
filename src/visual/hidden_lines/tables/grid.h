// The grid that finds the bodies near a body.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

/// Lays the bodies on a grid of at most 128 by 128 cells, each a little smaller than the mean body.
YELT_ROUTINE int vshqti(const hlr::HlrRunCounts& counts, int& status);

}  // namespace yelt
