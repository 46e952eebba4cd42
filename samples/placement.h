#pragma once

#include "standin/geometry/frame.h"

namespace yelt::samples {

/// A right-handed orthonormal frame.
using Placement = standin::Frame;

/// A placement in general position: no axis along a model axis, and away from the origin.
inline Placement tilted() { return Placement::turned({1, 2, 3}, 0.7, {12, -7, 31}); }

}  // namespace yelt::samples
