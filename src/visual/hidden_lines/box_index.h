// Finds, among the many loops or bars of one face, the few near a bar.
#pragma once

#include <vector>

#include "platform/box.h"

namespace yelt::hlr {

/// The part of a box that says what its contents can cover: their extent in the drawing, and their nearest depth.
struct Reach {
  float xMin, xMax, yMin, yMax, zMax;

  static Reach of(const FloatBox& box) { return {box.xMin, box.xMax, box.yMin, box.yMax, box.zMax}; }

  /// Touching counts. The comparisons are not short-circuited: their outcomes are as good as random.
  bool overlaps(const FloatBox& box) const {
    return (xMin <= box.xMax) & (box.xMin <= xMax) & (yMin <= box.yMax) & (box.yMin <= yMax);
  }
  bool isBehind(const FloatBox& box) const { return zMax < box.zMin; }
  bool mayCover(const FloatBox& box) const { return int{overlaps(box)} & int{!isBehind(box)}; }
};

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
