// The first step in squaring a solid up: dropping the single-leaf forms that do not fit their primitive.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// What the error word of `sonetb` may ask on entry. Both also repair cuboids; any other value only deletes.
namespace CleanupMode {
inline constexpr int ReportOnly = -111;
inline constexpr int DeleteAndRepair = -333;
}  // namespace CleanupMode

/// Reports and deletes the branch forms that do not fit; a solid left without any loses its block 195. The error word
/// always comes back 0.
YELT_ROUTINE int sonetb(const Element& solid, int& reportedCount, int& formCount, int& error);

/// Chooses which of two forms for one import goes: the new one, unless the solid's other forms are built on it.
YELT_ROUTINE int sonetc(const Element& solid, const Element& import, const int& leaf, const Element& recordedForm,
                        const Element& newForm, Element& dropped, int& error);

}  // namespace yelt
