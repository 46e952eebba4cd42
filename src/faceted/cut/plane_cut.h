// Cuts a faceted solid along a plane, so that every loop lies on one side of it.
#pragma once

#include <cstdint>

#include "faceted/cut/sides.h"
#include "platform/maths.h"

namespace yelt {

/// The error word of `solco2` for a solid that needs no cut. It is not reported.
inline constexpr int kWhollyOnOneSide = 6;
/// The mark of every face of such a solid when its side is the positive one; otherwise the mark is 0.
inline constexpr int kPositiveSideMark = 4096;

/// Cuts, in place, the solid that starts at unit `start` of `base`, growing its work array as needed. The section is
/// not capped. `soelfc` with the loop flags and PlaneSide::Positive then extracts the positive part.
///
/// It leaves the caller two 16-bit work arrays, to be released whatever the outcome unless their handles are 0: the
/// edges of the section's outline, and the side flags with the starts of their four sections. After a failure the
/// solid may be half cut.
YELT_ROUTINE int solco2(const platform::PlaneData& plane, void* base, const void* unused, void* sameBase, int& capacity,
                        std::int64_t& start, int& handle, const void* sectionBase, std::int64_t& sectionStart,
                        int& sectionHandle, int& sectionCount, const void* flagBase, std::int64_t& vertexFlagStart,
                        std::int64_t& edgeFlagStart, std::int64_t& loopFlagStart, std::int64_t& faceFlagStart,
                        int& flagHandle, int& loopCount, int& error);

}  // namespace yelt
