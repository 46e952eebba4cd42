// The host's first pass at finding which loops of a packed solid hang together. Loops are numbered from 1 through the
// whole record.
#pragma once

#include "platform/linkage.h"

namespace yelt::platform {

struct EdgeLoops {
  int count;     ///< of all passes
  int loops[4];  ///< of the first four
};
static_assert(sizeof(EdgeLoops) == 20);

/// Lists the edges of each loop (a count, then the numbers, from index `listStarts[loop - 1]` of `edgeLists`) and the
/// loops of each edge. `edgeLoops` is clear on entry.
YELT_HOST_ROUTINE void flafc0(const void* packedSolid, int* listStarts, int* edgeLists, EdgeLoops* edgeLoops);

/// Gives one group number, from 1 in the order of the loops, to loops joined by edges that have just two. Fails on an
/// edge with three loops, or with more than four.
YELT_HOST_ROUTINE int flafc3(const int& loopCount, const int* listStarts, const int* edgeLists,
                             const EdgeLoops* edgeLoops, int* groups, int& groupCount);

}  // namespace yelt::platform
