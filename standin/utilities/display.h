// What a sample or a test can attach to an element for the operations of platform/display.h to answer from.
#pragma once

#include <vector>

#include "platform/types.h"

namespace yelt::standin {

/// For type 25: the surface that `gsssnt` copies.
struct OwnSurface {
  Element surface;
};

/// For type 11: the outputs of `cptchr`.
struct OwnTriangles {
  std::vector<double> vertices;
  std::vector<double> normals;
  std::vector<int> strips;
};

}  // namespace yelt::standin
