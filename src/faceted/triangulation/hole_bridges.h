// Turns a polygon with holes into one closed contour, which walks out to each hole and back along a bridge.
//
// Holes are taken in order, each by the shortest bridge to the boundary built so far that leaves both ends into the
// polygon and crosses nothing; one that has no such bridge yet waits for the next round. A hole that shares a vertex
// with the boundary is joined there without a bridge; one that reaches the boundary only through vertices that it
// shares with holes still to be joined waits for them, and is then joined at such a vertex. `closest` is the squared
// distance within which two different vertices cannot be told apart: that fails with TooCoarse and a smaller
// suggestion, or with Impossible when they coincide. After a failure the boundary keeps the holes joined before it.
#pragma once

#include "faceted/packed_solid.h"
#include "faceted/triangulation/contours.h"
#include "support/export.h"

namespace yelt {

/// For the marked runs of a loop, whose pairs lie in `holes`. Bridges get edge number 0. `boundary` needs room for two
/// pairs more for each hole; if it states its capacity, too little is error 36.
YELT_ROUTINE int crecomo(const Vec3* vertices, const void* unused, const PolyLoop& loop, const RunSlot* slots,
                         const PairList& holes, PairList& boundary, RetryTolerance& closest, const double& tolerance,
                         const int& sign, const int& axisU, const int& axisV, int& error);

/// For the polygon of `ystact`. The bridge of the k-th hole joined gets edge number `edgeCount` + k.
YELT_ROUTINE int ystccm(const Vec3* vertices, const int& count, const int& edgeCount, const int* runs,
                        const DisplayContour& contour, DisplayContour& boundary, RetryTolerance& closest,
                        const double& tolerance, const int& sign, const int& axisU, const int& axisV, int& error);

}  // namespace yelt
