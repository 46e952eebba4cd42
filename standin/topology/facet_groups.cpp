/*
 * Groups the loops of a faceted solid that hang together through shared edges. `flafc0` writes the
 * edge list of each loop and, per edge, the loops that pass it; `flafc3` then floods from loop to
 * loop over these lists, so it needs them filled first.
 */
#include "platform/facet_groups.h"

#include <algorithm>
#include <vector>

#include "faceted/packed_solid.h"

namespace yelt::platform {

void flafc0(const void* packedSolid, int* listStarts, int* edgeLists, EdgeLoops* edgeLoops) {
  const PackedPolySolid& solid = PackedPolySolid::at(packedSolid);
  int loopNumber = 0, used = 0;
  for (const PolyFace& face : solid.faces()) {
    for (const PolyLoop& loop : face.loops()) {
      // The slot ahead of the edges is kept for their number: a first loop of 3 edges fills slots
      // 1 to 3, puts 3 in slot 0, and the next loop starts at 4.
      const int start = listStarts[loopNumber++] = used++;
      for (const PolyRun& run : loop.runs()) {
        for (int edge : run.edges()) {
          edgeLists[used++] = edge;
          // Counts are only added to, so they must be zero on entry.
          EdgeLoops& passes = edgeLoops[edge - 1];
          if (++passes.count <= std::ssize(passes.loops)) passes.loops[passes.count - 1] = loopNumber;
        }
      }
      edgeLists[start] = used - start - 1;
    }
  }
}

int flafc3(const int& loopCount, const int* listStarts, const int* edgeLists, const EdgeLoops* edgeLoops, int* groups,
           int& groupCount) {
  std::fill_n(groups, loopCount, 0);
  groupCount = 0;
  std::vector<int> unexplored;
  const auto reach = [&](int loop) {
    if (groups[loop - 1] != 0) return;
    groups[loop - 1] = groupCount;
    unexplored.push_back(loop);
  };

  for (int seed : oneTo(loopCount)) {
    if (groups[seed - 1] == 0) ++groupCount;
    reach(seed);
    while (!unexplored.empty()) {
      const int* list = edgeLists + listStarts[unexplored.back() - 1];
      unexplored.pop_back();
      for (int edge : Table<const int>{list + 1, *list}) {
        const EdgeLoops& passes = edgeLoops[edge - 1];
        // Two passes join their loops; one or four join nothing.
        if (passes.count == 3 || passes.count > 4) return 1;
        if (passes.count == 2) std::for_each_n(passes.loops, 2, reach);
      }
    }
  }
  return 0;
}

}  // namespace yelt::platform
