/*
 * Reshapes a packed solid in place by shifting 16-bit words within a loop or whole units behind
 * it, and keeps the counts and lengths that describe them in step. A run is edited within its
 * loop's filler as long as possible; units move only when the filler has run out or has grown to a
 * full unit. Such a move renumbers everything behind the spot, so a use found there earlier no
 * longer holds.
 */
#include "faceted/cut/record_edits.h"

#include <algorithm>
#include <cstdlib>

namespace yelt::cut {
namespace {

std::uint64_t* unitAt(PackedPolySolid& solid, int unit) { return &solid.atUnit<std::uint64_t>(unit); }

}  // namespace

int wordsUsed(const PolyLoop& loop) { return kLoopHeadWords + loop.runCount + edgeCountOf(loop); }

Table<std::int16_t> fillerOf(PolyLoop& loop) {
  const int used = wordsUsed(loop);
  return wordsOf(loop).slice(used + 1, wordsOf(loop).size() - used);
}

void insertUnits(PackedPolySolid& solid, int unit, int count) {
  solcop(unitAt(solid, unit), (solid.units() - unit + 1) * kUnitBytes, unitAt(solid, unit + count));
  std::fill_n(unitAt(solid, unit), count, 0);
  solid.edgeTableUnit += count;
}

void removeUnits(PackedPolySolid& solid, int unit, int count) {
  std::uint64_t* const oldEnd = unitAt(solid, solid.units() + 1);
  std::fill(std::copy(unitAt(solid, unit + count), oldEnd, unitAt(solid, unit)), oldEnd, 0);
  solid.edgeTableUnit -= count;
}

void setEdgeCount(PackedPolySolid& solid, int count) {
  solid.edgeCount = word(count);
  auto* const table = &solid.atUnit<std::int16_t>(solid.edgeTableUnit);
  std::fill(table + std::ptrdiff_t{kWordsPerEdge} * count, &solid.atUnit<std::int16_t>(solid.units() + 1), 0);
}

bool insertIntoRun(PackedPolySolid& solid, const EdgeUse& use, int position, int edge) {
  auto& loop = solid.atUnit<PolyLoop>(use.loopUnit);
  if (fillerOf(loop).empty()) {
    auto& face = solid.atUnit<PolyFace>(use.faceUnit);
    if (face.units + 1 >= PackedPolySolid::kMaxCount) return false;
    insertUnits(solid, use.loopUnit + loop.units, 1);
    ++loop.units;
    ++face.units;
  }
  const Table<std::int16_t> words = wordsOf(loop);
  // The last word is filler by now, so the shift loses nothing. With the run's count in word 9 and
  // its edges in words 10 to 12, an insertion at 11 moves words 11 and 12 up by one, and word 9
  // then reads 4.
  std::copy_backward(&words[position], words.end() - 1, words.end());
  words[position] = word(edge);
  ++words[use.runWord];
  return true;
}

void removeFromRun(PackedPolySolid& solid, const EdgeUse& use) {
  auto& loop = solid.atUnit<PolyLoop>(use.loopUnit);
  const Table<std::int16_t> words = wordsOf(loop);
  *std::copy(&words[use.edgeWord] + 1, words.end(), &words[use.edgeWord]) = 0;
  --words[use.runWord];
  if (fillerOf(loop).size() < kWordsPerUnit) return;

  // The loop's length drops first, so that loopUnit + units names the unit that has become all
  // filler.
  --loop.units;
  --solid.atUnit<PolyFace>(use.faceUnit).units;
  removeUnits(solid, use.loopUnit + loop.units, 1);
}

// The run is taken as a ring: before its first edge comes its last. In a run of one edge both
// neighbours are that edge.
RunNeighbours neighboursOf(PackedPolySolid& solid, const EdgeUse& use) {
  const Table<std::int16_t> words = wordsOf(solid.atUnit<PolyLoop>(use.loopUnit));
  const int first = use.runWord + 1;
  const int last = use.runWord + words[use.runWord];
  const int previousWord = use.edgeWord == first ? last : use.edgeWord - 1;
  const int nextWord = use.edgeWord == last ? first : use.edgeWord + 1;
  return {previousWord, std::abs(words[previousWord]), std::abs(words[nextWord])};
}

}  // namespace yelt::cut
