// Shades a whole surface as one grid of points.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Fills three empty arrays with the grid of a surface of type 5 or 47, u running fastest, and with one strip for each
/// pair of neighbouring grid lines along the longer direction. All patches of a row or column share their count, so the
/// grid has no cracks. A sag or step that is not positive stands for the default sag, or for no step.
YELT_ROUTINE int surchr(const int& model, const Element& designation, const double& sag, const double& step,
                        const void* vertexBase, WorkArrayDescriptor& vertices, const void* normalBase,
                        WorkArrayDescriptor& normals, const void* stripBase, WorkArrayDescriptor& strips, int& error);

}  // namespace yelt
