// A static hierarchy of rectangles, to find the few points or segments near a long thin shape.
#pragma once

#include <algorithm>
#include <memory_resource>
#include <vector>

#include "platform/vec3.h"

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
  /// The memory that a tree of that many items takes.
  static std::size_t bytesFor(int count) {
    return std::size_t(count) * sizeof(Item) + 2 * std::size_t(leavesFor(count)) * sizeof(Node);
  }

  /// Over the items 0 to `count` - 1, which `boxOf(item)` bounds.
  template <class BoxOf>
  BoxTree(int count, BoxOf boxOf, std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : items_(memory), nodes_(memory) {
    items_.reserve(count);
    for (int item = 0; item < count; ++item) {
      const Vec2 corner = boxOf(item).low;
      items_.push_back({{static_cast<float>(corner.x), static_cast<float>(corner.y)}, item});
    }
    arrange();
    for (auto index = std::ssize(nodes_) - 1; index >= 0; --index) {
      Node& node = nodes_[index];
      const bool isLeaf = node.firstItem < node.endItem;
      node.box =
          isLeaf ? boxOf(items_[node.firstItem].id) : nodes_[index + 1].box.with(nodes_[nodes_[index + 1].skip].box);
      for (int item = node.firstItem + 1; item < node.endItem; ++item) node.box = node.box.with(boxOf(items_[item].id));
    }
  }

  /// Whether `found(item)` holds for an item. It passes over the groups of items whose common box fails `reaches`.
  template <class Reaches, class Found>
  bool any(Reaches reaches, Found found) const {
    for (std::size_t index = 0; index < nodes_.size();) {
      const Node& node = nodes_[index];
      if (!reaches(node.box)) {
        index = node.skip;
        continue;
      }
      for (int item = node.firstItem; item < node.endItem; ++item)
        if (found(items_[item].id)) return true;
      ++index;
    }
    return false;
  }

 private:
  struct Item {
    float key[2];  ///< roughly where it lies: this only decides which items share a node
    int id;
  };

  /// Nodes lie in prefix order. Only leaves have items.
  struct Node {
    Rectangle box;
    int firstItem;
    int endItem;
    int skip;  ///< the first node that is not under this one
  };

  static constexpr int kLeafItems = 8;
  static constexpr int leavesFor(int count) { return (count + kLeafItems - 1) / kLeafItems; }

  /// Makes the nodes, without their boxes.
  void arrange();
  void split(int first, int end, int leafCount);

  std::pmr::vector<Item> items_;
  std::pmr::vector<Node> nodes_;
};

}  // namespace yelt::triangulation
