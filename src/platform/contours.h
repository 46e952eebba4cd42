// The host's analysis of contours: lines, curves and composite curves that lie end to end.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt {

/// The error words of `conton` that are answers.
namespace ContourShape {
inline constexpr int Planar = 0;
inline constexpr int Warped = 17;
inline constexpr int Straight = 23;
}  // namespace ContourShape

namespace platform {

/// The plane of a contour: a unit normal (a, b, c) and d, with ax + by + cz + d = 0. A warped contour gets a plane near
/// it, a straight one none. `work` (`count` entries) and `workWords` (`count` + 1) are the host's scratch.
YELT_HOST_ROUTINE int conton(const int& count, const Element* elements, const int& mode, int* work,
                             std::int16_t* workWords, double* plane, int& error);

}  // namespace platform
}  // namespace yelt
