// What the two triangulators exchange with their callers: contours, tolerances and outcomes.
#pragma once

#include <cstdint>

#include "support/addressing.h"
#include "support/table.h"

namespace yelt {

/// A corner of a closed contour and the edge that leaves it.
template <class Word>
struct BasicContourEntry {
  Word vertex;
  Word edge;
};

/// The head of a list of contour entries, which follow it in place.
template <class Word>
struct BasicContour {
  using Entry = BasicContourEntry<Word>;

  Table<Entry> entries() { return {atByteOffset<Entry>(this, sizeof *this), count}; }
  Table<const Entry> entries() const { return {atByteOffset<Entry>(this, sizeof *this), count}; }

  /// The room for a list, in multiples of this head: two entries take as much as it does.
  static constexpr int unitsFor(int entries) { return (entries + 1) / 2 + 1; }

  union {
    Word capacity;     ///< in a PairList
    Word highestEdge;  ///< in a DisplayContour
  };
  Word unitsUsed;
  Word spare;
  Word count;
};

/// With the numbers of a packed solid.
using PairList = BasicContour<std::int16_t>;
using VertexEdgePair = PairList::Entry;
static_assert(sizeof(PairList) == 8);

/// With 32-bit numbers, for display.
using DisplayContour = BasicContour<std::int32_t>;
using ContourEntry = DisplayContour::Entry;
static_assert(sizeof(DisplayContour) == 16);

/// One run of a loop within a PairList that holds them all.
struct RunSlot {
  std::int16_t vertexCounts[3];  ///< on a cutting plane and on its two sides; a first above 0 marks a hole to bridge
  std::int16_t firstWord;        ///< twice the number of pairs before the run's
};
static_assert(sizeof(RunSlot) == 8);

/// A tolerance, and the value to try next should it prove too coarse. The triangulators only ever lower `suggested`.
struct RetryTolerance {
  double value;
  double suggested = value;

  void suggest(double smaller) {
    if (smaller < suggested) suggested = smaller;
  }
};

/// How a triangulation, or the bridging of its holes, ends, besides 0 and Status::NoMemory.
namespace TriangulationStatus {
inline constexpr int NeedsRoom = 1;
inline constexpr int TooCoarse = -1;  ///< smaller tolerances may succeed
inline constexpr int Impossible = -2;
inline constexpr int DegenerateEdge = -3;
}  // namespace TriangulationStatus

}  // namespace yelt
