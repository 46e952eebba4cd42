// One hidden-line run, from the mode word to the last segment.
//
// The stages: take the scene in as polyhedral pieces (scene/), carry these into the view as bodies with hiding loops
// and bars, ordered by depth and laid on a grid (tables/), then test each bar against the loops in front of it and
// hand out what is left (visibility/).
#pragma once

#include <cstdint>

#include "support/export.h"

namespace yelt {

class RukYeltHLRMotor;

/// Runs within a meshing scope of its own; when one is open, as it is during a run, the status is 3999.
///
/// `mode` is eight characters. "VISU    " takes the function-pointer route, where `motor` is any handle but null, and
/// needs to be a motor only for instances that the host draws itself; with other characters after "VISU" the view of
/// the last run is kept. "PROJE" and three digits takes the motor route:
/// - the first digit: 1 closed contours, 2 a reference piece, 4 an empty scene is 20050;
/// - the second: 1 coplanar faces may hide, 2 faces are tested against the window one by one;
/// - the third: one less than the option word, which chooses the providers' labels; 1 also takes the view number.
/// Any other word gives 36.
YELT_ROUTINE int vshvis(RukYeltHLRMotor* const& motor, const char* mode, int& status);

/// The stages of a run. Whatever happens, nothing stays allocated.
YELT_ROUTINE int vshlr0(RukYeltHLRMotor* const& motor, const int& one, const char* mode, const std::int64_t& viewNumber,
                        const int& unused1, const int& unused2, int& status);

/// Writes the default tolerances into the current set.
YELT_ROUTINE int vshito();

}  // namespace yelt
