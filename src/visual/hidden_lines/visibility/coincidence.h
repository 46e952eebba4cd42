// Where a bar falls on a nearer bar in the drawing, only that one is drawn.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/visibility/bar.h"
#include "visual/hidden_lines/visibility/candidates.h"

namespace yelt {

namespace hlr {

/// Of the comparison of one bar with others.
struct CoincidenceTolerances {
  double epsilon;
  double inDrawing;   ///< the view's
  double acrossLine;  ///< the same, in units of the bar's length
  double atStart;     ///< in depth
  double atEnd;
};

/// The answers of `vshcbb`.
namespace Coincidence {
inline constexpr int None = 0;
inline constexpr int Covered = 1;
inline constexpr int Twin = 2;  ///< at the same depth too: both are drawn
}  // namespace Coincidence

}  // namespace hlr

/// Gives the framed list of the parts of `segment` that other bars cover, and tells whether that is all of it. A bar
/// whose hidden parts are drawn (`drawnHidden`) gives way only to bars of which that is true as well.
YELT_ROUTINE int vshbcf(const hlr::CurrentBar& bar, const hlr::Segment& segment,
                        const hlr::CandidateSvlLists& candidates, const bool& drawnHidden, bool& allCovered,
                        hlr::BarIntervalList& list, int& status);

/// Adds to a BarIntervalList what another bar covers of the part `t1` to `t2` of this one, and sets `allCovered` to -1
/// when that completes its cover. A bar is known by its edge and body, and never covers itself. `planes` are those of
/// the two loops that meet at the bar, each counting with bit 0 of its flag.
YELT_ROUTINE int vshbcb(const int& edge, const int& body, const Vec3& start, const Vec3& end, const hlr::BarLine& line,
                        const double& t1, const double& t2, const int* planeFlags, const hlr::Plane* planes,
                        const FloatBox& box, const int& spareCoplanar, const int& otherEdge, const int& otherBody,
                        const Vec3& otherStart, const Vec3& otherEnd, const hlr::CoincidenceTolerances& tolerances,
                        int& allCovered, double* listBase, WorkArrayDescriptor& listDescriptor, int& status);

/// The part of `t1` to `t2` on which the other bar lies, nearer to the eye. `result` is a Coincidence.
YELT_ROUTINE int vshcbb(const Vec3& start, const Vec3& end, const hlr::BarLine& line, const double& t1,
                        const double& t2, const Vec3& otherStart, const Vec3& otherEnd, const double& tolerance,
                        const int& spareCoplanar, int& result, double* interval, int& status);

}  // namespace yelt
