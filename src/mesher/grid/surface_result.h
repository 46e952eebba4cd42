// The result table of a whole surface, as the mesher's entry asks for it.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Tessellates a surface of type 5 or 47 into triangles, at the run's sag and step. A positive `refinement` is the
/// deviation to which the result is refined.
YELT_ROUTINE int ysymis(const Element& surface, const double& refinement, int& table, int& error);

}  // namespace yelt
