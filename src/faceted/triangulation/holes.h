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

inline std::vector<Hole<std::int16_t>> markedHoles(const PolyLoop& loop, const RunSlot* slots, const PairList& pairs) {
  std::vector<Hole<std::int16_t>> holes;
  int index = 0;
  for (const PolyRun& run : loop.runs()) {
    if (index > 0 && slots[index].vertexCounts[0] > 0)
      holes.push_back({index, pairs.entries().slice(slots[index].firstWord / 2 + 1, run.edgeCount)});
    ++index;
  }
  return holes;
}

/// `runs` holds the number of runs, then the length of each.
inline std::vector<Hole<std::int32_t>> holesOf(const int* runs, const DisplayContour& contour) {
  std::vector<Hole<std::int32_t>> holes;
  int passed = runs[1];
  for (int index = 1; index < runs[0]; ++index) {
    holes.push_back({index, contour.entries().slice(passed + 1, runs[index + 1])});
    passed += runs[index + 1];
  }
  return holes;
}

}  // namespace yelt::triangulation
