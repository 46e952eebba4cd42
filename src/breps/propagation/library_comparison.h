// A debugging aid of the host: every edge propagation is checked against the topology library's own.
#pragma once

#include "breps/propagation/edge_chains.h"

namespace yelt::breps {

/// Fails with 161 at the first difference from `chain`, which was found from `link`. A marking run marks the library's
/// edges too, so that later runs can be compared.
Fault compareWithLibrary(TopologyView topology, Element body, Element link, ModePropagation mode,
                         const EdgeChain& chain);

}  // namespace yelt::breps
