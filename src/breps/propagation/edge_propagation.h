// The chain of sharp edges that continues an edge or a curve.
//
// The topology is the caller's to delete: one is made when `topology` is null, and the body is added to it otherwise.
// The chains through the `others`, which may be null, are marked as taken first; a marking run refuses them. Marks stay
// in the topology, also after a failure. The list forms give the elements of the chain alone.
#pragma once

#include "breps/propagation/super_edge.h"
#include "breps/tables/topology_access.h"

namespace yelt {

/// From a link of a volume, a skin or a closed piece, to links on the same side of the crease. 483 for a smooth edge.
class YELT_API RukEdgePropagate {
 public:
  RukEdgePropagate& operator=(const RukEdgePropagate&);

  static int Run(Element body, Element link, ModePropagation mode, RukTopoloAccess*& topology, RukSuperArete* chain,
                 RukRawCollint* others);
  static int Run(Element body, Element link, ModePropagation mode, RukTopoloAccess*& topology, RukRawCollint* links,
                 RukRawCollint* others);
};

/// From the curve of an edge, to curves. The body may also be a solid, a holder or a branch form; 262 when no face of
/// it uses the curve.
class YELT_API RukCurvePropagate {
 public:
  RukCurvePropagate& operator=(const RukCurvePropagate&);

  static int Run(Element body, Element curve, ModePropagation mode, RukTopoloAccess*& topology, RukSuperArete* chain,
                 RukRawCollint* others);
  static int Run(Element body, Element curve, ModePropagation mode, RukTopoloAccess*& topology, RukRawCollint* curves,
                 RukRawCollint* others);
};

}  // namespace yelt
