// Finds, among the many loops or bars of one face, the few near a bar.
#pragma once

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/box.h"

namespace yelt::hlr {

struct Reach;

/// A box made ready to be compared with many reaches. Touching counts. The comparisons are not short-circuited: their
/// outcomes are as good as random. Where the four sides can be compared at once, the upper sides of the reach and the
/// lower ones of the box change sign, so that each comparison reads "at most"; turning a sign is exact, so the outcome
/// is that of the plain comparisons, unordered values included.
class ReachTest {
 public:
  explicit ReachTest(const FloatBox& box);

  bool overlaps(const Reach& reach) const;
  /// Whether the reach lies wholly behind the box.
  bool isBehind(const Reach& reach) const;
  bool mayCover(const Reach& reach) const { return int{overlaps(reach)} & int{!isBehind(reach)}; }

 private:
#if defined(__SSE2__)
  static __m128 turned() { return _mm_setr_ps(0.0F, -0.0F, 0.0F, -0.0F); }
  __m128 highs_;  ///< xMax, -xMin, yMax, -yMin
#else
  FloatBox box_;
#endif
  float zMin_;
};

/// The part of a box that says what its contents can cover: their extent in the drawing, and their nearest depth.
struct Reach {
  float xMin, xMax, yMin, yMax, zMax;

  static Reach of(const FloatBox& box) { return {box.xMin, box.xMax, box.yMin, box.yMax, box.zMax}; }

  bool overlaps(const FloatBox& box) const { return ReachTest{box}.overlaps(*this); }
  bool isBehind(const FloatBox& box) const { return zMax < box.zMin; }
  bool mayCover(const FloatBox& box) const { return ReachTest{box}.mayCover(*this); }
};

#if defined(__SSE2__)
inline ReachTest::ReachTest(const FloatBox& box) : zMin_(box.zMin) {
  const __m128 sides = _mm_loadu_ps(&box.xMin);
  highs_ = _mm_xor_ps(_mm_shuffle_ps(sides, sides, _MM_SHUFFLE(2, 3, 0, 1)), turned());
}
inline bool ReachTest::overlaps(const Reach& reach) const {
  const __m128 lows = _mm_xor_ps(_mm_loadu_ps(&reach.xMin), turned());  // xMin, -xMax, yMin, -yMax
  return _mm_movemask_ps(_mm_cmple_ps(lows, highs_)) == 0xF;
}
#else
inline ReachTest::ReachTest(const FloatBox& box) : box_(box), zMin_(box.zMin) {}
inline bool ReachTest::overlaps(const Reach& reach) const {
  return (reach.xMin <= box_.xMax) & (box_.xMin <= reach.xMax) & (reach.yMin <= box_.yMax) & (box_.yMin <= reach.yMax);
}
#endif
inline bool ReachTest::isBehind(const Reach& reach) const { return reach.zMax < zMin_; }

inline bool mayCover(const FloatBox& cover, const FloatBox& box) { return Reach::of(cover).mayCover(box); }

/// A tree of boxes, split at the median of the longer side: n log n to build, log n and the answers to ask.
class BoxIndex {
 public:
  struct Item {
    Reach reach;
    int number;
  };

  explicit BoxIndex(std::vector<Item> items);

  /// The numbers of the items that may cover `box`, ascending: what a scan would find, in the order it would. They
  /// are valid until the next search.
  const std::vector<int>& find(const FloatBox& box);

 private:
  struct Node {
    Reach reach;
    int firstItem, endItem;
    int next;  ///< the node after its subtree; its own children follow it directly
  };

  void addSubtree(int firstItem, int endItem);

  std::vector<Item> items_;
  std::vector<Node> nodes_;
  std::vector<int> found_;
};

}  // namespace yelt::hlr
