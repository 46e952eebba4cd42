// A static hierarchy of rectangles, to find the few points or segments near a long thin shape.
#pragma once

#include <algorithm>
#include <vector>

#include "support/vec3.h"

namespace yelt::triangulation {

struct Rectangle {
  Vec2 low;
  Vec2 high;

  static Rectangle at(Vec2 point) { return {point, point}; }
  Rectangle with(const Rectangle& other) const {
    return {{std::min(low.x, other.low.x), std::min(low.y, other.low.y)},
            {std::max(high.x, other.high.x), std::max(high.y, other.high.y)}};
  }
  Rectangle with(Vec2 point) const { return with(at(point)); }
  Rectangle widened(double margin) const { return {low - Vec2{margin, margin}, high + Vec2{margin, margin}}; }

  bool overlaps(const Rectangle& other) const {
    return low.x <= other.high.x && other.low.x <= high.x && low.y <= other.high.y && other.low.y <= high.y;
  }
  double squaredDistanceTo(Vec2 point) const {
    return squaredLength(point -
                         Vec2{std::max(low.x, std::min(point.x, high.x)), std::max(low.y, std::min(point.y, high.y))});
  }
  /// The corner that lies farthest to the left of a line with that direction.
  Vec2 leftmost(Vec2 direction) const { return {direction.y < 0 ? high.x : low.x, direction.x > 0 ? high.y : low.y}; }
};

/// Built by median splits in O(n log n). A search along a line visits about the square root of n nodes.
class BoxTree {
 public:
  struct Item {
    Rectangle box;
    int id;
  };

  BoxTree() = default;
  explicit BoxTree(std::vector<Item> items);

  /// Whether `found(id)` holds for an item whose box passes `reaches`, which must also pass every box around that one.
  template <class Reaches, class Found>
  bool any(Reaches reaches, Found found) const {
    for (std::size_t index = 0; index < nodes_.size();) {
      const Node& node = nodes_[index];
      if (!reaches(node.box)) {
        index = node.skip;
        continue;
      }
      for (int item = node.firstItem; item < node.endItem; ++item)
        if (reaches(items_[item].box) && found(items_[item].id)) return true;
      ++index;
    }
    return false;
  }

 private:
  /// Nodes lie in prefix order. Only leaves have items.
  struct Node {
    Rectangle box;
    int firstItem;
    int endItem;
    int skip;  ///< the first node that is not under this one
  };

  void build(int first, int end);

  std::vector<Item> items_;
  std::vector<Node> nodes_;
};

}  // namespace yelt::triangulation
