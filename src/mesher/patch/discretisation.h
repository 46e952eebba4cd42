// How many grid lines one patch of a surface needs. A count is a number of points: n of them make n - 1 equal steps.
#pragma once

#include "platform/geometry.h"
#include "platform/vec3.h"
#include "support/export.h"

namespace yelt {

namespace mesher {

/// The whole part of a value, kept within limits. The lower limit for a value that is not a number.
constexpr int truncatedWithin(double value, int least, int most) {
  return value >= most ? most : value > least ? static_cast<int>(value) : least;
}

}  // namespace mesher

/// The counts along u and v that keep the chords of surface patch (column, row), between the parameters `low` and
/// `high`, within the sag, and two sides of a cell together within the step.
///
/// The host answers for spheres, cylinders, cones and tori. For any other surface the second fundamental form is
/// sampled at 25 places, which gives a safe first guess; that is coarsened while the samples allow it, raised to what
/// the patch's own sides need, and cut off at `most`.
YELT_ROUTINE int ysydi4(const Element& surface, const int* patch, const Vec2& low, const Vec2& high, const double& sag,
                        const double& step, const int& most, int* counts, int& error);

/// Samples a surface patch, or its derivative of `orders` (two in all at most), on an even grid; u runs fastest.
YELT_ROUTINE int ysydi5(const platform::PatchHead& record, const int& countU, const int& countV, const Vec2& low,
                        const Vec2& high, const int* orders, Vec3* points, int& error);

/// The counts that the four sides of a surface patch need. The error is 2, without a report, for a surface that lacks
/// it.
YELT_ROUTINE int ysydi2(const Element& surface, const int* patch, const double& sag, const double& step, int* counts,
                        int& error);

}  // namespace yelt
