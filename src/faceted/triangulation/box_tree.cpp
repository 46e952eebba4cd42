#include "faceted/triangulation/box_tree.h"

#include <utility>

namespace yelt::triangulation {
namespace {

constexpr int kLeafItems = 8;

}  // namespace

BoxTree::BoxTree(std::vector<Item> items) : items_(std::move(items)) {
  nodes_.reserve(4 * items_.size() / kLeafItems + 1);
  if (!items_.empty()) build(0, static_cast<int>(items_.size()));
}

void BoxTree::build(int first, int end) {
  Rectangle box = items_[first].box;
  for (int item = first + 1; item < end; ++item) box = box.with(items_[item].box);

  const bool isLeaf = end - first <= kLeafItems;
  const std::size_t index = nodes_.size();
  nodes_.push_back({box, first, isLeaf ? end : first, 0});
  if (!isLeaf) {
    const Vec2 size = box.high - box.low;
    const double Vec2::*axis = size.x >= size.y ? &Vec2::x : &Vec2::y;
    const int middle = first + (end - first) / 2;
    std::nth_element(items_.begin() + first, items_.begin() + middle, items_.begin() + end,
                     [axis](const Item& a, const Item& b) { return a.box.low.*axis < b.box.low.*axis; });
    build(first, middle);
    build(middle, end);
  }
  nodes_[index].skip = static_cast<int>(nodes_.size());
}

}  // namespace yelt::triangulation
