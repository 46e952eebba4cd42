// The last stage of a run, which tests every bar and point and hands the drawing to the host.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

/// For each SVL row of the pieces that are drawn, in their order: a header, the row's points, then its hidden and its
/// visible segments in batches of at most 500. What has gone out before a failure stays out.
YELT_ROUTINE int vshlrc(const Table<hlr::HlrFrRecord>& pieces, const hlr::HlrRunCounts& counts, int& status);

}  // namespace yelt
