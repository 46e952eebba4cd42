// Boxes on their way into the view, and edges against the window.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

  /// The box of the points added since it was last taken.
  Box take() {
#if defined(__SSE2__)
    double low[2], high[2];
    _mm_storeu_pd(low, lowXY_);
    _mm_storeu_pd(high, highXY_);
    const Box box{low[0], high[0], low[1], high[1], _mm_cvtsd_f64(lowZ_), _mm_cvtsd_f64(highZ_)};
    *this = {};
    return box;
#else
    return std::exchange(box_, Box::empty());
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
