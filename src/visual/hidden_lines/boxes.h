// Boxes on their way into the view, and edges against the window.
#pragma once

#include "faceted/packed_solid.h"
#include "platform/box.h"
#include "support/export.h"
#include "visual/hidden_lines/matrix.h"

namespace yelt::hlr {

/// Where a box lies with respect to the window.
namespace ViewClass {
inline constexpr int Outside = 0;
inline constexpr int Crossing = 1;
inline constexpr int Inside = 2;
}  // namespace ViewClass

/// A point lies in the plane of the eye, and has no image.
inline constexpr int kAtInfinity = 101;

/// The box of a box that may have a placement. A status that `trablo` gives for want of points is no failure.
int placeBox(FloatBox& box, bool placed, const Placement& placement, int& error);

/// The box in single precision, with the margin that makes up for that and for the view's tolerance.
FloatBox widened(const Box& box);

/// Whether all of `points` lie in `box`, as `sobrin` judges the ends of an edge.
bool allInBox(Table<const Vec3> points, const Box& box, bool testDepth);

}  // namespace yelt::hlr

namespace yelt {

/// The box of a placed box.
YELT_ROUTINE int trablo(const FloatBox& box, const hlr::Placement& placement, FloatBox& placed, int& error);

/// Projects a box of the model, widens it and gives its ViewClass.
YELT_ROUTINE int vshbe1(const FloatBox& box, FloatBox& projected, int& viewClass, int& error);

/// Tells for each edge whether it has a part in `box` (1) or none (0), and with bit 0 of `clip` gives the two ends of
/// that part. The z axis counts only with bit 0 of `testDepth`. `allInside` is -1 when no edge leaves the box.
YELT_ROUTINE int sobrin(const PolyEdge* edges, const int& edgeCount, const Vec3* vertices, const Box& box,
                        const int& clip, const int& testDepth, int* results, Vec3* clippedEnds, int& allInside,
                        int& error);

}  // namespace yelt
