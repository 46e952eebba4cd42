// Orders loose edges into polylines.
#pragma once

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

struct ChainedEdge {
  int edge;
  int chain;  ///< from 1; negative when the edge is travelled from b to a
};

/// Reorders the list so that each chain's edges follow each other in the order of travel. A chain grows at either end
/// by the first edge left in the list that fits. O(n log n).
YELT_ROUTINE int sorbo2(const PolyEdge* edges, const int& count, ChainedEdge* list, int& error);

}  // namespace yelt
