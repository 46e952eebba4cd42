// Boxes on their way into the view, and edges against the window.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>
#include <utility>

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

/// Stands for infinity in the boxes that the host and the providers give.
inline constexpr float kBoxUnbounded = 1e38f;
/// Of the margin that `widened` adds: its share of a bound's size.
inline constexpr double kBoxRelativeMargin = 1e-6;

#if defined(__SSE2__)
/// The low and high bound of one axis, side by side, widened as `widened` widens them and narrowed into `narrow[0]` and
/// `narrow[1]`: the maxima and minima pick as std::max and std::clamp do, unordered values included.
inline void widenAxis(__m128d bounds, double hostTol, float* narrow) {
  const __m128d tolerance = _mm_set1_pd(hostTol), relative = _mm_set1_pd(kBoxRelativeMargin);
  const __m128d signBit = _mm_set1_pd(-0.0);
  const __m128d lowest = _mm_set1_pd(-kBoxUnbounded), highest = _mm_set1_pd(kBoxUnbounded);
  const __m128d margin = _mm_max_pd(_mm_mul_pd(relative, _mm_andnot_pd(signBit, bounds)), tolerance);
  const __m128d moved = _mm_move_sd(_mm_add_pd(bounds, margin), _mm_sub_pd(bounds, margin));  // low - m, high + m
  const __m128d clamped = _mm_max_pd(lowest, _mm_min_pd(highest, moved));
  _mm_storel_pi(reinterpret_cast<__m64*>(narrow), _mm_cvtpd_ps(clamped));
}
#endif

/// The box in single precision, with the margin that makes up for that and for the view's tolerance.
FloatBox widened(const Box& box);

/// Gathers the box of points one at a time, with the bounds that `Box::add` gives: a bound moves only to a coordinate
/// strictly beyond it, so unordered values never enter and the first of equal values stays.
class BoxGatherer {
 public:
  void add(const Vec3& point) {
#if defined(__SSE2__)
    // MINPD and MAXPD give their first operand where it is strictly beyond the second, and the second otherwise.
    const __m128d xy = _mm_loadu_pd(&point.x), z = _mm_load_sd(&point.z);
    lowXY_ = _mm_min_pd(xy, lowXY_);
    highXY_ = _mm_max_pd(xy, highXY_);
    lowZ_ = _mm_min_sd(z, lowZ_);
    highZ_ = _mm_max_sd(z, highZ_);
#else
    box_.add(point);
#endif
  }

  /// widened(box) of the box of the points added since it was last taken, with the view's tolerance `hostTol`.
  FloatBox takeWidened(double hostTol) {
#if defined(__SSE2__)
    // The bounds of each axis are brought side by side, as `widened` reads them from the box.
    float narrow[6];
    widenAxis(_mm_unpacklo_pd(lowXY_, highXY_), hostTol, narrow);
    widenAxis(_mm_unpackhi_pd(lowXY_, highXY_), hostTol, narrow + 2);
    widenAxis(_mm_unpacklo_pd(lowZ_, highZ_), hostTol, narrow + 4);
    *this = {};
    static_assert(sizeof(FloatBox) == sizeof narrow);
    FloatBox box;
    std::memcpy(&box, narrow, sizeof narrow);
    return box;
#else
    (void)hostTol;
    return widened(std::exchange(box_, Box::empty()));
#endif
  }

 private:
#if defined(__SSE2__)
  __m128d lowXY_ = _mm_set1_pd(Box::empty().xMin), highXY_ = _mm_set1_pd(Box::empty().xMax);
  __m128d lowZ_ = lowXY_, highZ_ = highXY_;
#else
  Box box_ = Box::empty();
#endif
};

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
