// The holes of a polygon, as the two triangulators hold them.
#pragma once

#include <vector>

#include "faceted/packed_solid.h"
#include "faceted/triangulation/contours.h"

namespace yelt::triangulation {

template <class Word>
struct Hole {
  int run;  ///< from 0, the outer boundary's
  Table<const BasicContourEntry<Word>> entries;
};

/// Calls `visit(hole)` for each run of a loop, but the first, that its slot marks as a hole to bridge.
template <class Visit>
void forEachMarkedHole(const PolyLoop& loop, const RunSlot* slots, const PairList& pairs, Visit visit) {
  int index = 0;
  for (const PolyRun& run : loop.runs()) {
    if (index > 0 && slots[index].vertexCounts[0] > 0)
      visit(Hole<std::int16_t>{index, pairs.entries().slice(slots[index].firstWord / 2 + 1, run.edgeCount)});
    ++index;
  }
}

inline std::vector<Hole<std::int16_t>> markedHoles(const PolyLoop& loop, const RunSlot* slots, const PairList& pairs) {
  std::vector<Hole<std::int16_t>> holes;
  forEachMarkedHole(loop, slots, pairs, [&](const Hole<std::int16_t>& hole) { holes.push_back(hole); });
  return holes;
}

/// Calls `visit(hole)` for each run but the first. `runs` holds the number of runs, then the length of each.
template <class Visit>
void forEachHoleOf(const int* runs, const DisplayContour& contour, Visit visit) {
  int passed = runs[1];
  for (int index = 1; index < runs[0]; ++index) {
    visit(Hole<std::int32_t>{index, contour.entries().slice(passed + 1, runs[index + 1])});
    passed += runs[index + 1];
  }
}

inline std::vector<Hole<std::int32_t>> holesOf(const int* runs, const DisplayContour& contour) {
  std::vector<Hole<std::int32_t>> holes;
  forEachHoleOf(runs, contour, [&](const Hole<std::int32_t>& hole) { holes.push_back(hole); });
  return holes;
}

}  // namespace yelt::triangulation
