#pragma once

#include "support/export.h"

namespace yelt {

/// Takes the points of the meshed patches from the cells of the grid back to the surface's own terms: its patch and the
/// fractions there, or for a plane cell 1 and its parameters.
YELT_ROUTINE int ysyruv(int& error);

}  // namespace yelt
