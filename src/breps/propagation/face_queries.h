// Whether faces hang together, and a point of a face with its normal.
#pragma once

#include "breps/tables/topology_access.h"
#include "primitives/host_classes.h"

namespace yelt {

class YELT_API RukYeltProcConnexity {
 public:
  RukYeltProcConnexity& operator=(const RukYeltProcConnexity&);

  /// 1 when the faces are joined, among themselves, by edges of the loaded bodies, and 0 when they are not. A single
  /// face is connected without being looked up; an empty list leaves `connected` alone.
  static int IsConnected(const RukRawCollint& faces, RukTopoloAccess* topology, int& connected);
};

/// The arrays are the caller's, of three reals each.
class YELT_API RukYeltProcGetPointFromFace {
 public:
  RukYeltProcGetPointFromFace& operator=(const RukYeltProcGetPointFromFace&);

  /// A point well inside a face, or inside the first parent of another element, and the unit normal of its surface.
  static int Get(Element face, double*& point, double*& normal);
  static int Get(Element face, RukMathPoint& point, RukMathVector& normal);
  /// The same for a loaded face, with the normal turned out of the material and the point moved `offset` into it.
  static int Get(Element face, double offset, RukTopoloAccess* topology, double*& point, double*& normal);
  static int Get(Element face, double offset, RukTopoloAccess* topology, RukMathPoint& point, RukMathVector& normal);
};

}  // namespace yelt
