// The boundary of the loaded patch as rings of segments.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

namespace mesher::BoundaryMode {
inline constexpr int Build = 0;
inline constexpr int BoxOnly = 1;
}  // namespace mesher::BoundaryMode

/// Samples every arc of the loops from `firstLoop` on, and takes the box of the points. Each loop becomes a ring of
/// segments in its own direction, but consecutive arcs do not share their end points yet. `sags` holds the sag for a
/// curve that the neighbouring patch uses too, then the sag for any other.
YELT_ROUTINE int ysyfa2(const int& mode, const int& patch, const int& firstLoop, const void* surface,
                        const int& surfaceType, const double* sags, const double& step, WorkAreaDescriptor& buffer,
                        int& error);

/// Closes each gap in the rings with a junction segment. One that stays within a cell is marked to be collapsed.
YELT_ROUTINE int ysyfa5(const int& firstLoop, int& error);

}  // namespace yelt
