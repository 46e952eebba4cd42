// An element's place in the model: its tolerance set, its number for the user, and copies of it.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// Answers the number of the element's own tolerance set; 0 when it has none.
YELT_HOST_ROUTINE int jelovl(const Element& element);
/// Where a tolerance set lies: its first value is entry `offset` + 1 of `toler`. Answers 2 for a set that stands for
/// the current one.
YELT_HOST_ROUTINE int lecof7(const int& set, std::int64_t& offset, int& error);
/// The number under which the user knows the element; 0 when it has none.
YELT_HOST_ROUTINE int lecnuo(const Element& element, int& number);
/// Copies an element, with its blocks, attributes and parents, into an area.
YELT_HOST_ROUTINE int dupelt(const Element& element, const int& area, Element& copy, int& error);

}  // namespace yelt::platform
