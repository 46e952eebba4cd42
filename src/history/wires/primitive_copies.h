// Making primitives, and copying them with their profiles taken back through their placement.
#pragma once

#include "platform/maths.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Makes an unmoved primitive from its parameter block and its parents. After a failure `primitive` is 0.
YELT_ROUTINE int defpca(const int& subtype, const void* parameters, const int& units, const Element* references,
                        const int& count, Element& primitive, int& error);

/// Copies wires, surfaces, planes and axis systems under a placement; any other element gets copy 0.
YELT_ROUTINE int traver(const int& count, const Element* references, const platform::Placement& placement,
                        Element* copies, int& error);

/// Copies a primitive into the frame of its parameters: the copy stands on copies of the parents, under the inverse of
/// block 34. `copy` is 0 for a primitive without parents and for the operations on a whole body.
YELT_ROUTINE int travo1(const Element& source, Element& copy, int& error);
/// `travo1` without copies of the parents, whose ranks stay empty. `first` and `second` are cleared.
YELT_ROUTINE int travoi(const Element& source, Element& copy, int& first, int& second, int& error);
/// `travoi` that also undoes a distorting placement.
YELT_ROUTINE int travob(const Element& source, Element& copy, int& error);

namespace wires {

/// Whether `travo1` leaves the parents of a primitive where they are, since its placement distorts. What is worked out
/// on such a copy must not be carried back.
bool isCopiedUnmoved(Element primitive);

}  // namespace wires
}  // namespace yelt
