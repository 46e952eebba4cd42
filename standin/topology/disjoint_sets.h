#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

namespace yelt::standin {

/// Sets of the numbers 1 to `count`, each known by its least member.
class DisjointSets {
 public:
  explicit DisjointSets(int count) : lesser_(count + 1) { std::iota(lesser_.begin(), lesser_.end(), 0); }

  int leastOf(int member) {
    while (lesser_[member] != member) member = lesser_[member] = lesser_[lesser_[member]];
    return member;
  }

  void join(int a, int b) {
    a = leastOf(a);
    b = leastOf(b);
    lesser_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<int> lesser_;
};

}  // namespace yelt::standin
