// Checking that the boundary of a patch still bounds it once its points have been moved onto the grid.
#pragma once

#include "mesher/patch_records.h"

namespace yelt::mesher {

/// Counts the pieces of the boundary that do not stay within one cell, and the pairs of pieces that cross or touch
/// without being neighbours in their ring. A sweep, about linear unless many long pieces lie side by side.
std::int64_t countTangles(const PatchContext& context);

}  // namespace yelt::mesher
