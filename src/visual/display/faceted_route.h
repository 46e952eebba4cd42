// Shades the faceted forms of a solid.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Fills three arrays afresh, face by face; faces share no vertices. An opaque element gives all faces its colour;
/// otherwise an opaque face has its own, and any other is white. A face that cannot be triangulated is left out.
///
/// It serves types 16 and 17, and 18 and 24 through the optional library, and fills the face table and the borders of
/// the display state when they are wanted. The table store must be open. The sag is not used.
YELT_ROUTINE int solchr(const int& model, const Element& element, const double& sag, const int& triangleList,
                        const void* vertexBase, WorkArrayDescriptor& vertices, const void* normalBase,
                        WorkArrayDescriptor& normals, const void* stripBase, WorkArrayDescriptor& strips, int& error);

}  // namespace yelt
