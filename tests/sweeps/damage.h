// Seeded damage to what a road reads.
#pragma once

#include "tests/sweeps/roads.h"

namespace yelt::sweeps {

/// Spoils one of the things named in `reads`, in the model or in `inputs`. A seed does the same on every platform.
void damage(Inputs& inputs, int reads, unsigned seed);

}  // namespace yelt::sweeps
