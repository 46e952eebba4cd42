// Prepares the settled loops for the writers of results.
#pragma once

#include "mesher/run.h"

namespace yelt {

/// Gives the outer loop of each group its LoopShape. `work` is scratch, and stays the caller's.
YELT_ROUTINE int ysym43(WorkAreaDescriptor& work, int& error);

/// Joins to its outer loop each hole that touches it at a point.
YELT_ROUTINE int ysym21(int& noneJoined, int& error);

/// Brings together, in each patch's chain, the groups that lie in the same patch of the surface. Their order is kept
/// otherwise, and each learns its `previousGroup`.
YELT_ROUTINE int ysym44(int& error);

}  // namespace yelt
