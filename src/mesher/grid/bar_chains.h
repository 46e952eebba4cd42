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

/// Lists the points of a chain of bars in order, by ChainOutput.
YELT_ROUTINE int yszmas(const int& mode, const int& count, const int* chain, const mesher::TessBar* bars,
                        const Vec3* points, int* numbers, Vec3* coordinates, int& error);

}  // namespace yelt
