#include "visual/hidden_lines/box_index.h"

#include <algorithm>
#include <utility>

namespace yelt::hlr {
namespace {

constexpr int kLeafItems = 8;

Reach joined(const Reach& a, const Reach& b) {
  return {std::min(a.xMin, b.xMin), std::max(a.xMax, b.xMax), std::min(a.yMin, b.yMin), std::max(a.yMax, b.yMax),
          std::max(a.zMax, b.zMax)};
}

}  // namespace

BoxIndex::BoxIndex(std::vector<Item> items) : items_(std::move(items)) {
  // An empty box, or one that is not made of numbers, covers nothing and could not be ordered.
  std::erase_if(items_, [](const Item& item) {
    return !(item.reach.xMin <= item.reach.xMax && item.reach.yMin <= item.reach.yMax);
  });
  if (!items_.empty()) addSubtree(0, static_cast<int>(items_.size()));
}

void BoxIndex::addSubtree(int firstItem, int endItem) {
  Reach reach = items_[firstItem].reach;
  for (int i = firstItem + 1; i < endItem; ++i) reach = joined(reach, items_[i].reach);
  const std::size_t node = nodes_.size();
  nodes_.push_back({reach, firstItem, endItem, 0});

  if (endItem - firstItem > kLeafItems) {
    const bool wide = reach.xMax - reach.xMin > reach.yMax - reach.yMin;
    const auto lowSide = [wide](const Item& item) { return wide ? item.reach.xMin : item.reach.yMin; };
    const int middle = firstItem + (endItem - firstItem) / 2;
    std::nth_element(items_.begin() + firstItem, items_.begin() + middle, items_.begin() + endItem,
                     [&](const Item& a, const Item& b) { return lowSide(a) < lowSide(b); });
    addSubtree(firstItem, middle);
    addSubtree(middle, endItem);
  }
  nodes_[node].next = static_cast<int>(nodes_.size());
}

const std::vector<int>& BoxIndex::find(const FloatBox& box) {
  found_.clear();
  const ReachTest test{box};
  for (std::size_t at = 0; at < nodes_.size();) {
    const Node& node = nodes_[at];
    if (!test.mayCover(node.reach)) {
      at = node.next;
      continue;
    }
    if (node.endItem - node.firstItem <= kLeafItems)
      for (int i = node.firstItem; i < node.endItem; ++i)
        if (test.mayCover(items_[i].reach)) found_.push_back(items_[i].number);
    ++at;
  }
  std::sort(found_.begin(), found_.end());
  return found_;
}

}  // namespace yelt::hlr
