// The points along a chain of bars of a result table.
#pragma once

#include "mesher/result_table.h"
#include "support/export.h"

namespace yelt {

/// A mode of `yszmas` is one of the first four, plus any of the others.
namespace mesher::ChainOutput {
inline constexpr int Numbers = 0;
inline constexpr int Coordinates = 1;
inline constexpr int ClosedNumbers = 2;  ///< with the far end of the last bar
inline constexpr int ClosedCoordinates = 3;
inline constexpr int AreaNormal = 10;  ///< after the coordinates
inline constexpr int UnitNormal = 20;  ///< of the mean plane, after the coordinates
inline constexpr int Convexity = 100;  ///< in the first number
}  // namespace mesher::ChainOutput

namespace mesher {

/// Calls `visit` with each point along a chain of one bar or more, both ends included. The chain starts at the end of
/// its first bar that the second does not share. Answers whether each bar goes on from the one before.
template <class Visit>
bool walkChain(Table<const int> chain, Table<const TessBar> bars, Visit visit) {
  const TessBar& first = bars[chain[1]];
  const bool backwards = chain.size() > 1 && bars[chain[2]].touches(first.start) && !bars[chain[2]].touches(first.end);
  int point = backwards ? first.end : first.start;
  bool connected = true;
  visit(point);
  for (int number : chain) {
    connected = connected && bars[number].touches(point);
    point = bars[number].otherEnd(point);
    visit(point);
  }
  return connected;
}

/// The unit vector along a polygon's area vector; (1, 0, 0) when it has no area.
Vec3 unitNormalOf(Vec3 area);

}  // namespace mesher

/// Lists the points of a chain of bars in order, by ChainOutput. An output that the mode does not ask for may be null.
YELT_ROUTINE int yszmas(const int& mode, const int& count, const int* chain, const mesher::TessBar* bars,
                        const Vec3* points, int* numbers, Vec3* coordinates, int& error);

}  // namespace yelt
