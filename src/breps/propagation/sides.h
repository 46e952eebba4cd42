// The free borders of an open body.
#pragma once

#include "breps/tables/topology_access.h"
#include "primitives/host_classes.h"

namespace yelt {

class YELT_API RukComputeSides {
 public:
  RukComputeSides& operator=(const RukComputeSides&);

  /// Gives the links of the borders of a volume, a skin or a piece, border after border and in the direction of their
  /// loops, and the number of links in each. The body is added to the caller's topology, which is made when it is null.
  /// The marks of that topology are cleared; each border edge is left with the number of its border.
  static int Run(Element body, RukTopoloAccess*& topology, RukRawCollint& links, RukRawCollint& counts);
};

}  // namespace yelt
