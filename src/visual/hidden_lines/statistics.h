// Diagnostics of the hidden-line engine, printed to the standard output. None changes the result of a run.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

/// Walks a table of pieces and shows each to the check hook; levels 2 and 3 also print their heads and counts.
YELT_ROUTINE int vshdtp(const int& level, const hlr::TabPol& table, int& status);

/// Clears the counters, and prints the sizes of the first `counts.lastDrawn` bodies of the current run: it is for use
/// from within an output callback.
YELT_ROUTINE int vshsti(const hlr::HlrRunCounts& counts, const int& unused, int& status);

/// Prints the counters.
YELT_ROUTINE int vshstc(const int& unused, int& status);

}  // namespace yelt
