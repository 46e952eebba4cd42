// The box of any element, and its number. `model` is the context of the element interface.
#pragma once

#include "platform/box.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// The corners of an element's box. `form` picks one resolved form of a solid; 0 takes them all.
///
/// A type without a box gives 27, a group with nothing to bound 1886. When the service for the type fails the error is
/// 3997, and the service's own is in `gmacer`.
YELT_ROUTINE int gcwbox(const int& model, const Element& designation, const int& form, Vec3& lowest, Vec3& highest,
                        int& error);

/// The box of a curve, a surface, a face, a body or a solid. All zero on failure.
YELT_ROUTINE int tpgbox(const Element& element, const int& form, Box& box, int& error);

/// The number under which the user knows an element; 0 when it has none.
YELT_ROUTINE int girele(const int& model, const Element& element, const void* unused1, int& number, const void* unused2,
                        const void* unused3, const void* unused4, int& error);

}  // namespace yelt
