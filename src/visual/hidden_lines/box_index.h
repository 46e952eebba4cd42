// Finds, among the many loops or bars of one face, the few near a bar.
#pragma once

#include <bit>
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

/// Reaches by number, one array per side, so that a run of them can be tested four at a time. A reach may cover a box
/// exactly when `ReachTest` says so: the same comparisons, unordered values included.
class ReachColumns {
 public:
  void resize(std::size_t count) {
    for (std::vector<float>* side : {&xMin_, &xMax_, &yMin_, &yMax_, &zMax_}) side->resize(count);
  }
  void set(int n, const Reach& reach) {
    xMin_[n] = reach.xMin, xMax_[n] = reach.xMax, yMin_[n] = reach.yMin, yMax_[n] = reach.yMax, zMax_[n] = reach.zMax;
  }
  Reach operator[](int n) const { return {xMin_[n], xMax_[n], yMin_[n], yMax_[n], zMax_[n]}; }
  /// The count of numbers held, from 0.
  int size() const { return static_cast<int>(xMin_.size()); }

  /// Calls `visit(n)` for each number of `first` to `end` (excluded) whose reach may cover `box`, ascending, until it
  /// returns false; then says whether all were visited.
  template <class Visit>
  bool visitCovering(const FloatBox& box, int first, int end, Visit visit) const;

 private:
  bool mayCover(const FloatBox& box, int n) const {
    return int{xMin_[n] <= box.xMax} & int{box.xMin <= xMax_[n]} & int{yMin_[n] <= box.yMax} &
           int{box.yMin <= yMax_[n]} & int{!(zMax_[n] < box.zMin)};
  }

  std::vector<float> xMin_, xMax_, yMin_, yMax_, zMax_;
};

template <class Visit>
bool ReachColumns::visitCovering(const FloatBox& box, int first, int end, Visit visit) const {
  int n = first;
#if defined(__SSE2__)
  const __m128 boxXMin = _mm_set1_ps(box.xMin), boxXMax = _mm_set1_ps(box.xMax);
  const __m128 boxYMin = _mm_set1_ps(box.yMin), boxYMax = _mm_set1_ps(box.yMax), boxZMin = _mm_set1_ps(box.zMin);
  for (; n + 4 <= end; n += 4) {
    const __m128 inX =
        _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(&xMin_[n]), boxXMax), _mm_cmple_ps(boxXMin, _mm_loadu_ps(&xMax_[n])));
    if (_mm_movemask_ps(inX) == 0) continue;  // the common case: all four lie beside the box
    const __m128 inY =
        _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(&yMin_[n]), boxYMax), _mm_cmple_ps(boxYMin, _mm_loadu_ps(&yMax_[n])));
    const __m128 notBehind = _mm_cmpnlt_ps(_mm_loadu_ps(&zMax_[n]), boxZMin);
    for (unsigned hits = _mm_movemask_ps(_mm_and_ps(_mm_and_ps(inX, inY), notBehind)); hits != 0; hits &= hits - 1)
      if (!visit(n + std::countr_zero(hits))) return false;
  }
#endif
  for (; n < end; ++n)
    if (mayCover(box, n) && !visit(n)) return false;
  return true;
}

/// A tree of boxes over the items in their order by number, each node split in the middle: n to build. The rows of a
/// face or a body lie side by side in the order they were made, so that a search is about log n and the answers;
/// rows in any other order are still all found, only less quickly.
class BoxIndex {
 public:
  struct Item {
    Reach reach;
    int number;
  };

  explicit BoxIndex(std::vector<Item> items);

  /// Calls `visit(number)` for each item that may cover `box`, ascending, until it returns false: what a scan would
  /// find, in the order it would, since the tree keeps the items in that order.
  template <class Visit>
  void visitCovering(const FloatBox& box, Visit visit) const;

 private:
  struct Node {
    Reach reach;
    int firstItem, endItem;
    int next;  ///< the node after its subtree; its own children follow it directly
  };

  static constexpr int kLeafItems = 8;

  Reach addSubtree(int firstItem, int endItem);

  std::vector<Item> items_;
  std::vector<Node> nodes_;
};

template <class Visit>
void BoxIndex::visitCovering(const FloatBox& box, Visit visit) const {
  const ReachTest test{box};
  for (std::size_t at = 0; at < nodes_.size();) {
    const Node& node = nodes_[at];
    if (!test.mayCover(node.reach)) {
      at = node.next;
      continue;
    }
    if (node.endItem - node.firstItem <= kLeafItems)
      for (int i = node.firstItem; i < node.endItem; ++i)
        if (test.mayCover(items_[i].reach) && !visit(items_[i].number)) return;
    ++at;
  }
}

}  // namespace yelt::hlr
