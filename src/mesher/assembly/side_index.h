// Finds the half-edges of some loops that pass near a point.
#pragma once

#include <vector>

#include "platform/box.h"

namespace yelt::mesher {

/// The half-edges of loops in their order, under a binary tree of boxes. Neighbours in a loop are neighbours in space,
/// so the order itself makes a good tree, and a search meets its candidates in that order. It holds no links: any
/// change to the loops makes it stale.
class SideIndex {
 public:
  /// Indexes one loop, or with `withHoles` all the live loops of its group.
  SideIndex(int loop, bool withHoles);

  const std::vector<int>& halfEdges() const { return halfEdges_; }

  /// Calls `visit` with each half-edge, from position `first` of halfEdges() on, whose box lies within `radius` of the
  /// point, until it answers true. `radius` is read anew as the search goes on.
  template <class Visit>
  bool findNear(const Vec3& point, const double& radius, int first, Visit visit) const {
    return search(1, 0, leafCount_, {point, radius, first}, visit);
  }

 private:
  struct Query {
    const Vec3& point;
    const double& radius;
    int first;
  };

  static bool reaches(const Box& box, const Query& query) {
    for (int axis = 0; axis < 3; ++axis)
      if (query.point[axis] + query.radius < box.low(axis) || query.point[axis] - query.radius > box.high(axis))
        return false;
    return true;
  }

  template <class Visit>
  bool search(int node, int begin, int end, const Query& query, Visit& visit) const {
    if (end <= query.first || begin >= std::ssize(halfEdges_) || !reaches(boxes_[node], query)) return false;
    if (node >= leafCount_) return visit(halfEdges_[begin]);
    const int middle = (begin + end) / 2;
    return search(2 * node, begin, middle, query, visit) || search(2 * node + 1, middle, end, query, visit);
  }

  std::vector<int> halfEdges_;
  int leafCount_ = 1;       ///< a power of two
  std::vector<Box> boxes_;  ///< node n has the children 2n and 2n + 1
};

}  // namespace yelt::mesher
