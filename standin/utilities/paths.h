#pragma once

#include <vector>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::standin {

/// A path element of a kind. Its elements become its parents, and its keys follow the head of its block 190.
YELT_HOST_API Element createPath(int kind, const std::vector<Element>& elements, const std::vector<int>& keys);

}  // namespace yelt::standin
