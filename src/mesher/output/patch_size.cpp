/*
 * Walks a patch once before it is written, to find how much room its faces, edges and groups can
 * need and to reset the numbers that the writer gives out.
 */
#include "mesher/output/patch_size.h"

namespace yelt::mesher {

PatchSize measureAndClearNumbers(int patch, int unitsFor(int rings, int sides)) {
  for (PatchPointRecord& point : contextOf(patch).points.table()) point.number = 0;

  const MeshTables mesh;
  PatchSize size;
  int edgeHalves = 0;
  SurfacePatchIndex surfacePatch;
  for (int group : mesh.groupsOf(patch)) {
    if (size.faces == 0 || mesh.loops[group].surfacePatch != surfacePatch) ++size.faces;
    surfacePatch = mesh.loops[group].surfacePatch;

    // Live rings of fewer than three sides count here although `GroupRings` drops them, which
    // keeps the result an upper bound.
    int rings = 0, sides = 0;
    for (int loop : mesh.loopsOf(group)) {
      if (!mesh.isLive(loop)) continue;
      ++rings;
      for (int halfEdge : mesh.halfEdgesOf(loop)) {
        MeshHalfEdgeRecord& side = mesh.halfEdges[halfEdge];
        side.number = 0;
        ++sides;
        // Only a twin that is counted here too can stand for the other half of the edge.
        const bool halved =
            !side.onInputEdge() && !mesh.isOnPatchBorder(side) && mesh.isLive(mesh.halfEdges[side.twin].loop);
        // Two live triangles that share an inner diagonal have 6 sides: the 2 along the diagonal
        // add 1 each and the other 4 add 2 each. That makes 10 halves, or 5 edges.
        edgeHalves += halved ? 1 : 2;
      }
    }
    size.groupUnits += unitsFor(rings, sides);
  }
  size.edges = edgeHalves / 2;
  return size;
}

}  // namespace yelt::mesher
