// Opens a primitive as an object of its kind.
#pragma once

#include <memory>

#include "primitives/kinds/primitive.h"

namespace yelt {

/// Makes and initialises the object of a primitive of the solid; the caller deletes it. After a failure `object` is
/// null and the result is 262 for a missing argument, 256 for an unknown subtype, 36, or else 27.
YELT_API int CreateModelPrimitive(KordynModel* model, Element solid, Element primitive, RukSolPrimitive*& object);

}  // namespace yelt
