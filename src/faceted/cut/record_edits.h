// The few ways in which the cut reshapes a packed solid in place. Whoever lengthens a record has made sure of the room.
#pragma once

#include <algorithm>
#include <cstdint>

#include "faceted/packed_solid.h"
#include "faceted/run_walk.h"
#include "faceted/walkers.h"

namespace yelt::cut {

/// The error word of a count or length that would outgrow its 16 bits, or its room.
inline constexpr int kNoRoom = 250;

inline constexpr int kWordsPerEdge = 3;
inline constexpr int kLoopHeadWords = PolyLoop::kHeadUnits * kWordsPerUnit;

/// A loop record as 16-bit words, as an EdgeUse numbers them.
inline Table<std::int16_t> wordsOf(PolyLoop& loop) {
  return {reinterpret_cast<std::int16_t*>(&loop), loop.units * kWordsPerUnit};
}

/// The words that the head and the runs take.
int wordsUsed(const PolyLoop& loop);
/// The words after the last run.
Table<std::int16_t> fillerOf(PolyLoop& loop);

/// Appends a run of `count` edges, the n-th (from 1) being `edgeAt(n)`, to a loop that is being written, and brings its
/// length up to date.
template <class EdgeAt>
void appendRun(PolyLoop& loop, int count, EdgeAt edgeAt) {
  const int countWord = wordsUsed(loop) + 1;
  loop.units = word(PolyLoop::unitsFor(loop.runCount + 1, edgeCountOf(loop) + count));
  ++loop.runCount;

  const Table<std::int16_t> words = wordsOf(loop);
  words[countWord] = word(count);
  for (int n = 1; n <= count; ++n) words[countWord + n] = word(edgeAt(n));
  std::fill(&words[countWord] + count + 1, words.end(), 0);
}

inline void appendRun(PolyLoop& loop, Table<const std::int16_t> edges) {
  appendRun(loop, edges.size(), [&](int n) { return edges[n]; });
}

/// Inserts cleared units before a unit that lies ahead of the edge table, or removes units from there on. The lengths
/// of the records around are the caller's to mend.
void insertUnits(PackedPolySolid& solid, int unit, int count);
void removeUnits(PackedPolySolid& solid, int unit, int count);

/// Sets the number of edges, and clears the rest of the edge table's last unit.
void setEdgeCount(PackedPolySolid& solid, int count);

/// Inserts an edge number into the run of `use`, where it becomes word `position`. The loop grows by a unit if it is
/// full; false, with nothing changed, when its face is too long for that.
[[nodiscard]] bool insertIntoRun(PackedPolySolid& solid, const EdgeUse& use, int position, int edge);
void removeFromRun(PackedPolySolid& solid, const EdgeUse& use);

/// The edges before and after a use, around its run.
struct RunNeighbours {
  int previousWord;
  int previous;
  int next;
};
RunNeighbours neighboursOf(PackedPolySolid& solid, const EdgeUse& use);

}  // namespace yelt::cut
