// The fillet operation.
#pragma once

#include "primitives/kinds/primitive.h"

namespace yelt {

class YELT_API RukModelFillet : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelFillet);

  /// The range of its radii. `min` and `max` are written only when `known` is not 0.
  int GetMinMaxRadii(int& known, double& min, double& max);

 protected:
  int InitPrimitive() override;
};

}  // namespace yelt
