// What the sub-checks of a packed solid share: numbered walks, and the contexts in which they say what they found.
#pragma once

#include <algorithm>

#include "faceted/packed_solid.h"

namespace yelt::checks {

inline constexpr int kContextSize = 10;
inline constexpr int kBadRequest = 1;

/// A loop or run by its numbers, each counted from 1 within what holds it.
struct Place {
  int face = 0;
  int loop = 0;
  int run = 0;
};

/// Calls `check(loop, place)` for each loop until one gives a result other than 0, which it returns.
template <class Check>
int checkEachLoop(RecordRange<const PolyFace> faces, Check check) {
  Place place;
  for (const PolyFace& face : faces) {
    place = {place.face + 1};
    for (const PolyLoop& loop : face.loops()) {
      ++place.loop;
      if (const int result = check(loop, place)) return result;
    }
  }
  return 0;
}

/// The same with `check(loop, run, place)` for each run.
template <class Check>
int checkEachRun(RecordRange<const PolyFace> faces, Check check) {
  return checkEachLoop(faces, [&](const PolyLoop& loop, Place place) {
    for (const PolyRun& run : loop.runs()) {
      ++place.run;
      if (const int result = check(loop, run, place)) return result;
    }
    return 0;
  });
}

/// Writes the first entries of a context, and returns the result that they explain.
inline int found(int result, int* context, std::initializer_list<int> values) {
  std::copy(values.begin(), values.end(), context);
  return result;
}

/// Counts an item in `list[0]`, and lists it after that while there is room.
inline void tally(int* list, int room, int item) {
  if (++list[0] <= room) list[list[0]] = item;
}

}  // namespace yelt::checks
