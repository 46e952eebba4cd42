/*
 * Lays out the tree by recursive splits, each node ahead of its lower and then its upper half. The
 * boxes stay empty here; the constructor fills them from the back, children first.
 */
#include "faceted/triangulation/box_tree.h"

#include <cstdint>

namespace yelt::triangulation {

void BoxTree::arrange() {
  const int count = static_cast<int>(items_.size());
  if (count == 0) return;
  const int leafCount = leavesFor(count);
  nodes_.reserve(2 * leafCount - 1);
  split(0, count, leafCount);
}

void BoxTree::split(int first, int end, int leafCount) {
  const std::size_t index = nodes_.size();
  // An inner node gets an empty item range, by which the constructor tells it from a leaf.
  nodes_.push_back({{}, first, leafCount == 1 ? end : first, 0});
  if (leafCount > 1) {
    const auto keyOf = [&](int item) { return Vec2{items_[item].key[0], items_[item].key[1]}; };
    Rectangle spread = Rectangle::at(keyOf(first));
    for (int item = first + 1; item < end; ++item) spread = spread.with(keyOf(item));
    const Vec2 size = spread.high - spread.low;
    const int axis = size.x >= size.y ? 0 : 1;

    const int lowerLeaves = leafCount / 2;
    // Sharing items in proportion to leaves keeps each leaf between 1 and 8: 20 items on 3 leaves
    // split into 6 and 14, then 7 and 7.
    const int middle = first + static_cast<int>(std::int64_t{end - first} * lowerLeaves / leafCount);
    std::nth_element(items_.begin() + first, items_.begin() + middle, items_.begin() + end,
                     [axis](const Item& a, const Item& b) { return a.key[axis] < b.key[axis]; });
    split(first, middle, lowerLeaves);
    split(middle, end, leafCount - lowerLeaves);
  }
  nodes_[index].skip = static_cast<int>(nodes_.size());
}

}  // namespace yelt::triangulation
