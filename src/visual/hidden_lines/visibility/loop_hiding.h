// What the loops hide of a bar: the parts that lie behind a loop's plane and, in the drawing, within its outline.
// An outline includes its boundary. `tolerance` is how far a vertex may be from the bar's line and lie on it.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/visibility/bar.h"
#include "visual/hidden_lines/visibility/candidates.h"

namespace yelt {

/// Gives the framed list of the hidden parts of `segment`, which is the bar or a part of it. `visible` is cleared when
/// it is all hidden; a degenerate one gets an empty list.
YELT_ROUTINE int vshbch(hlr::CurrentBar& bar, const hlr::Segment& segment, const hlr::CandidateSvlLists& candidates,
                        bool& visible, bool& degenerate, hlr::BarIntervalList& list, int& status);

/// The part behind a plane of a segment whose ends have the parameters `t1` and `t2`. `result` is -1 when no end is
/// behind by more than its tolerance, else 0; a segment in the plane counts as behind unless bit 0 of `spareCoplanar`
/// is set.
YELT_ROUTINE int vshibp(const hlr::Plane& plane, const Vec3& start, const Vec3& end, const double& t1, const double& t2,
                        const double& startTolerance, const double& endTolerance, const int& spareCoplanar,
                        double& from, double& to, int& result, int& status);

/// The part of `t1` to `t2`, of the bar from `start` on `line`, that lies within a convex loop whose edges join
/// `vertices`. `count` is 2 or 0.
YELT_ROUTINE int vshbcx(const hlr::BarLine& line, const Vec3& start, const double& t1, const double& t2,
                        const Vec3* vertices, const hlr::LoopAddress& loop, const double& tolerance, double* interval,
                        int& count, int& status);

/// The parts within any loop, by the even-odd rule, as a BarIntervalList without its frame. Holes whose boxes are clear
/// of `barBox` are passed over.
YELT_ROUTINE int vshbnc(const hlr::BarLine& line, const Vec3& start, const double& t1, const double& t2,
                        const Vec3* vertices, const FloatBox& barBox, const FloatBox* holeBoxes,
                        const hlr::LoopAddress& loop, const double& tolerance, double* listBase,
                        WorkArrayDescriptor& listDescriptor, int& status);

}  // namespace yelt
