// Questions about a primitive object whose class the caller does not know. A failure zeroes the outputs; a primitive
// of the wrong kind gives 27.
#pragma once

#include "primitives/kinds/primitive.h"

namespace yelt {

class YELT_API RukSolPrimCanonicServices {
 public:
  RukSolPrimCanonicServices& operator=(const RukSolPrimCanonicServices&);

  /// The axis of a torus.
  static int GetAxis(RukSolPrimitive* primitive, RukMathVector& axis);
  /// End 1 or 2 of a cylinder or a cone; as point 1, also the centre of a sphere or a torus.
  static int GetPoint(RukSolPrimitive* primitive, RukMathPoint& point, int which);
  /// Radius 1 (outer, first or main) or 2 (inner, second or of the section) of any of those four.
  static int GetRadius(RukSolPrimitive* primitive, double& radius, int which);
};

class YELT_API RukSolPrimFilletServices {
 public:
  RukSolPrimFilletServices& operator=(const RukSolPrimFilletServices&);

  static int GetMinMaxRadii(RukSolPrimitive* primitive, int& known, double& min, double& max);
};

}  // namespace yelt
