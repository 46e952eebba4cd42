#include "visual/hidden_lines/box_index.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace yelt::hlr {
namespace {

/// The depth that is not a number stays so: such an item is behind nothing, and so is every node above it.
Reach joined(const Reach& a, const Reach& b) {
  return {std::min(a.xMin, b.xMin), std::max(a.xMax, b.xMax), std::min(a.yMin, b.yMin), std::max(a.yMax, b.yMax),
          a.zMax < b.zMax || std::isnan(b.zMax) ? b.zMax : a.zMax};
}

}  // namespace

BoxIndex::BoxIndex(std::vector<Item> items) : items_(std::move(items)) {
  // An empty box, or one that is not made of numbers, covers nothing and could not be ordered.
  std::erase_if(items_, [](const Item& item) {
    return !(item.reach.xMin <= item.reach.xMax && item.reach.yMin <= item.reach.yMax);
  });
  const auto byNumber = [](const Item& a, const Item& b) { return a.number < b.number; };
  if (!std::is_sorted(items_.begin(), items_.end(), byNumber)) std::stable_sort(items_.begin(), items_.end(), byNumber);
  // No leaf holds fewer than half of kLeafItems, and there are fewer nodes than twice the leaves.
  nodes_.reserve(4 * items_.size() / kLeafItems + 1);
  if (!items_.empty()) addSubtree(0, static_cast<int>(items_.size()));
}

Reach BoxIndex::addSubtree(int firstItem, int endItem) {
  const std::size_t node = nodes_.size();
  nodes_.push_back({{}, firstItem, endItem, 0});
  Reach reach = items_[firstItem].reach;
  if (endItem - firstItem > kLeafItems) {
    const int middle = firstItem + (endItem - firstItem) / 2;
    const Reach low = addSubtree(firstItem, middle);  // its nodes come first
    reach = joined(low, addSubtree(middle, endItem));
  } else {
    for (int i = firstItem + 1; i < endItem; ++i) reach = joined(reach, items_[i].reach);
  }
  nodes_[node].reach = reach;
  nodes_[node].next = static_cast<int>(nodes_.size());
  return reach;
}

}  // namespace yelt::hlr
