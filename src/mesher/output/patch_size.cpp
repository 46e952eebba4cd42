#include "mesher/output/patch_size.h"

#include "mesher/assembly/half_edges.h"

namespace yelt::mesher {

void GroupRings::collect(int group) {
  loops.clear();
  sides = 0;
  for (int loop : loopsOf(group)) {
    const int count = isLive(loop) ? sidesOf(loop) : 0;
    if (count < 3) continue;
    loops.push_back(loop);
    sides += count;
  }
}

PatchSize measureAndClearNumbers(int patch, int unitsFor(int rings, int sides)) {
  for (PatchPointRecord& point : contextOf(patch).points) point.number = 0;

  PatchSize size;
  int edgeHalves = 0;
  SurfacePatchIndex surfacePatch;
  for (int group : groupsOf(patch)) {
    if (size.faces == 0 || run.loops[group].surfacePatch != surfacePatch) ++size.faces;
    surfacePatch = run.loops[group].surfacePatch;

    int rings = 0, sides = 0;
    for (int loop : loopsOf(group)) {
      if (!isLive(loop)) continue;
      ++rings;
      for (int halfEdge : halfEdgesOf(loop)) {
        MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
        side.number = 0;
        ++sides;
        // Only a twin that is counted here too can stand for the other half of the edge.
        const bool halved = !side.onInputEdge() && !isOnPatchBorder(side) && isLive(run.halfEdges[side.twin].loop);
        edgeHalves += halved ? 1 : 2;
      }
    }
    size.groupUnits += unitsFor(rings, sides);
  }
  size.edges = edgeHalves / 2;
  return size;
}

}  // namespace yelt::mesher
