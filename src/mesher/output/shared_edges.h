// Builds the table of SharedEdgeRecords alongside the face tables. Until it is finished its records name patches by
// their numbers.
#pragma once

#include "mesher/output/edge_chains.h"
#include "support/report.h"
#include "support/work_array.h"

namespace yelt::mesher {

/// The records within the table's words.
Table<SharedEdgeRecord> sharedEdgesIn(CallerArray<int> words);

/// Starts the table with a record for each edge of the input, sorted by edge. The steps are those of `ysymid`.
Fault listSharedEdges(CallerArray<int> words);

/// Enters the positions of the chains that `ysymi4` wrote for a patch. The steps are those of `ysymi2`.
Fault enterChains(int patch, Table<const ChainedBar> bars, Table<SharedEdgeRecord> shared);

/// Drops the sides that got no chain, and names the patches by their positions in the run's order. `work` is scratch.
Fault finishSharedEdges(CallerArray<int> words, WorkAreaDescriptor& work);

}  // namespace yelt::mesher
