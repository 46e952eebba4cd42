// Whether a bridge between the boundary of a polygon and a hole stays inside the polygon. All work in the plane of two
// coordinate axes (1 to 3), and fail with TriangulationStatus::DegenerateEdge.
#pragma once

#include "faceted/packed_solid.h"
#include "faceted/triangulation/contours.h"
#include "support/export.h"

namespace yelt {

/// The anticlockwise angles, on a scale of 4 to the turn, at `vertex` from the way to `previous` to the ways to
/// `target` and to `next`.
YELT_ROUTINE int testba(const int& vertex, const int& previous, const int& next, const int& target,
                        const Vec3* vertices, const int& axisU, const int& axisV, const double& tolerance,
                        double& toTarget, double& toNext, int& error);

/// `hit` is 1 when segment 1-2 meets segment 3-4, which holds its end but not its start; never when they are parallel,
/// or when 3-4 ends at the spared point. The tolerance serves both as a length and as a fraction of a segment.
YELT_ROUTINE int calint(const double& x1, const double& y1, const double& x2, const double& y2, const double& x3,
                        const double& y3, const double& x4, const double& y4, const double& sparedX,
                        const double& sparedY, const double& tolerance, int& hit, int& error);

/// `hit` is 1 when the bridge crosses the boundary, or a marked hole whose flag in `connected` is 0.
YELT_ROUTINE int intbar(const int& boundaryVertex, const int& holeVertex, const Vec3* vertices, const PolyLoop& loop,
                        const RunSlot* slots, const int* connected, const PairList& holes, const PairList& boundary,
                        const double& tolerance, const int& axisU, const int& axisV, int& hit, int& error);

/// `intbar` for the polygon of `ystact`.
YELT_ROUTINE int ystiba(const int& boundaryVertex, const int& holeVertex, const Vec3* vertices, const int* runs,
                        const int* connected, const DisplayContour& contour, const DisplayContour& boundary,
                        const double& tolerance, const int& axisU, const int& axisV, int& hit, int& error);

}  // namespace yelt
