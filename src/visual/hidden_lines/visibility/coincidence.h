// Where a bar falls on a nearer bar in the drawing, only that one is drawn.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/visibility/bar.h"
#include "visual/hidden_lines/visibility/candidates.h"

namespace yelt {

namespace hlr {

/// A segment of the current bar, made ready for its comparison with many others.
struct CoincidenceTest {
  const CurrentBar& bar;
  Segment segment;
  BarLine line;
  double tolerance;  ///< the view's, in units of the segment's length
  double startTolerance, endTolerance;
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

/// Adds to `list` what edge `otherEdge` of `otherBody`, which lies at `other`, covers.
YELT_ROUTINE int vshbcb(const hlr::CoincidenceTest& test, const int& spareCoplanar, const int& otherEdge,
                        const hlr::BodyRow& otherBody, const hlr::Segment& other, bool& allCovered,
                        hlr::BarIntervalList& list, int& status);

/// The part of `t1` to `t2` on which `other` lies, nearer to the eye. `result` is a Coincidence.
YELT_ROUTINE int vshcbb(const hlr::Segment& segment, const hlr::BarLine& line, const double& t1, const double& t2,
                        const hlr::Segment& other, const double& tolerance, const int& spareCoplanar, int& result,
                        double* interval, int& status);

}  // namespace yelt
