// Whether a loop hides a point: when it lies behind the loop's plane and strictly within its outline.
// Each `result` is 0 for a point that may be hidden, and -1 for one that is not.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/visibility/bar.h"
#include "visual/hidden_lines/visibility/candidates.h"

namespace yelt {

/// Clears `visible` when one of the candidates' loops hides the point.
YELT_ROUTINE int vshpch(const Vec3& point, const hlr::CandidateSvlLists& candidates, int& visible, int& status);

YELT_ROUTINE int vshipp(const hlr::Plane& plane, const Vec3& point, const double& tolerance, int& result, int& status);

/// For a convex loop whose edges join `vertices`, and for any loop, with the boxes of its holes.
YELT_ROUTINE int vshpcx(const Vec3& point, const Vec3* vertices, const hlr::LoopAddress& loop, const double& tolerance,
                        int& result, int& status);
YELT_ROUTINE int vshpnc(const Vec3& point, const Vec3* vertices, const FloatBox* holeBoxes,
                        const hlr::LoopAddress& loop, const double& tolerance, int& result, int& status);

}  // namespace yelt
