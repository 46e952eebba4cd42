/*
 * Copies the half-edges of loops and builds the tree of boxes over them from the leaves up.
 */
#include "mesher/assembly/side_index.h"

#include "mesher/assembly/half_edges.h"

namespace yelt::mesher {

SideIndex::SideIndex(int loop, bool withHoles) {
  if (withHoles)
    forEachHalfEdgeOfGroup(loop, [&](int halfEdge) { halfEdges_.push_back(halfEdge); });
  else
    for (int halfEdge : halfEdgesOf(loop)) halfEdges_.push_back(halfEdge);

  while (leafCount_ < std::ssize(halfEdges_)) leafCount_ *= 2;
  // Three half-edges give 4 leaves, nodes 4 to 7; node 7 stays empty.
  boxes_.assign(2 * static_cast<std::size_t>(leafCount_), Box::empty());
  int leaf = leafCount_;
  for (int halfEdge : halfEdges_) {
    Box& box = boxes_[leaf++];
    box.add(startPointOf(run.halfEdges[halfEdge]).position);
    box.add(endPointOf(run.halfEdges[halfEdge]).position);
  }
  // Counting down completes both children before their parent is passed on.
  for (int node = 2 * leafCount_ - 1; node > 1; --node) boxes_[node / 2].addBox(boxes_[node]);
}

}  // namespace yelt::mesher
