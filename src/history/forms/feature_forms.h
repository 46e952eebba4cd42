// The last step in squaring a solid up: a feature without a form of its own gets the faces that its branch has and its
// operand has not.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// The host's entry: `soupr3`, for a solid of the current area that is not overlaid.
YELT_ROUTINE int gbmpra(const int& model, const Element& solid, int& error);

/// Builds the missing form of each feature whose branch and operand both have one.
YELT_ROUTINE int soupr3(const Element& designation, int& error);

/// Builds the form of feature `leaf`, not yet chained; 0 when it would have no face. With bit 0 of `flags`, the face
/// keys are lowered by `keyCorrection`.
YELT_ROUTINE int socmpb(const std::uint8_t& flags, const Element& operandForm, const Element& branchForm,
                        const int& leaf, const int& keyCorrection, const int& unused, const int& unusedToo,
                        Element& form, int& error);

}  // namespace yelt
