// Following a crease through the vertices of a loaded body.
#pragma once

#include <deque>

#include "breps/propagation/super_edge.h"
#include "breps/tables/topology_view.h"

namespace yelt::breps {

/// The role of an edge record that a marking propagation has taken.
inline constexpr int kTakenRole = 6;

struct EdgeChain {
  std::deque<int> edges;  ///< records, all on the same side of the crease, in the direction of their loops
  SA_TypeClose closure = SA_Open;
  SA_TypeFin start = SA_FinFree;
  SA_TypeFin end = SA_FinFree;
};

/// The chain through an edge record; 483 when that is smooth. At each vertex it turns over smooth edges on both sides
/// of the crease, and goes on when both turns stop at the same edge. It ends where the two faces become tangent, within
/// 0.04 radian; a free edge has one face, and goes on along its border. The cost is that of the edges met.
int computeChain(TopologyView topology, int edge, ModePropagation mode, EdgeChain& chain);

}  // namespace yelt::breps
