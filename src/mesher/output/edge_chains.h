// The edges of a face in its result table, each as a chain of bars, and the table that leads from one face's chain to
// its neighbour's. The host reads these layouts.
#pragma once

#include <cstdint>

#include "mesher/result_table.h"
#include "support/export.h"

namespace yelt {
namespace mesher {

/// The head of a face table's `contours`. A TessContour follows for each loop of the face. Lengths are in 8-byte units.
struct TessContourList {
  int units;
  int contourCount;
  int barCount;
  int barCountCopy;
  int reserved[8];
};

/// A TessChain follows for each edge of the loop.
struct TessContour {
  int units;
  int chainCount;
  int reserved[2];
  FloatBox box;  ///< zero, unless `yszblc` has run
};

/// The bar numbers follow, in the order of travel.
struct TessChain {
  int units;
  int one;
  int zero;
  Element edge;  ///< a designation
  FloatBox box;  ///< zero, unless `yszblc` has run
  int barCount;

  static constexpr int unitsFor(int bars) { return 5 + (bars + 2) / 2; }
  /// Chains are known by a position that counts words, and is 1 for the first.
  static constexpr std::int64_t byteOffsetAt(int position) {
    return std::int64_t{sizeof(TessContourList) + sizeof(TessContour)} +
           (std::int64_t{position} - 1) * std::int64_t{sizeof(int)};
  }
  static constexpr int positionAt(std::int64_t byteOffset) {
    return static_cast<int>((byteOffset - byteOffsetAt(1)) / sizeof(int)) + 1;
  }

  Table<int> bars() { return {atByteOffset<int>(this, sizeof *this), barCount}; }
  Table<const int> bars() const { return {atByteOffset<int>(this, sizeof *this), barCount}; }
};
static_assert(sizeof(TessContourList) == 48 && sizeof(TessContour) == 40 && sizeof(TessChain) == 44);

/// One edge of the input. The table of them starts with five words, of which the first is their count.
struct SharedEdgeRecord {
  static constexpr int kWords = 5;

  int face[2];   ///< positions in the list of faces; the second is 0 for an edge of one face
  int chain[2];  ///< the position of the edge's TessChain in the table of each
  Element edge;  ///< the designation of the curve that they share, or of the one face's link
};
static_assert(sizeof(SharedEdgeRecord) == SharedEdgeRecord::kWords * sizeof(int));

/// A bar on an input edge, while the chains are being made.
struct ChainedBar {
  static constexpr int kEnd = -7;  ///< fills the record after the last

  int bar;
  Element edge;
  union {
    int loop;
    int chain;  ///< the position of its TessChain, once written
  };
  int reserved;
  int unshared;  ///< 1 when no other face has the edge
};

}  // namespace mesher

/// Makes the table `contours` of a patch whose bars are numbered, and leaves its `count` bars in `records`, chain by
/// chain. An edge whose bars form no chain is left out. `records` holds one more than the patch has half-edges on
/// input edges, and `work` twice as many.
YELT_ROUTINE int ysymi4(const int& patch, const int& unused, const mesher::TessBar* bars, int& count,
                        mesher::ChainedBar* records, int* work, int& contours, int& error);

/// Orders the bars of one edge into a chain, which grows at both ends from the first. Error 3999 when only `placed` of
/// them hang together.
YELT_ROUTINE int ysymi5(const int& count, mesher::ChainedBar* records, int* work, const mesher::TessBar* bars,
                        int& placed, int& error);

/// Writes ordered records into the cleared table that starts at entry `position` of `dynar`.
YELT_ROUTINE int ysymi6(const int& count, mesher::ChainedBar* records, const std::int64_t& position, int& error);

}  // namespace yelt
