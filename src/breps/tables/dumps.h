// Writing the tables of loaded bodies to the dump stream. Nothing is loaded or changed on the way.
#pragma once

#include "breps/tables/topology_access.h"

namespace yelt {

class YELT_API RukDbgTopolo {
 public:
  RukDbgTopolo& operator=(const RukDbgTopolo&);

  /// `table` is a TableKind, or 0 for all. The bodies, counts and capacities come first unless `headerOff` is set.
  static void Dump(RukTopoloAccess* topology, int table, int headerOff);
};

class YELT_API RukDbgMacgeo {
 public:
  RukDbgMacgeo& operator=(const RukDbgMacgeo&);

  /// `table` is 1 to 5 for the blocks, zones, extremities, UV boxes and XYZ boxes, or 0 for all.
  static void Dump(RukMacgeoAccess* geometry, int table, int);
};

}  // namespace yelt
