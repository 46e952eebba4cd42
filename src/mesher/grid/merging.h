// Merges the points of a grid that coincide, as at a pole, and renumbers all that refers to them.
#pragma once

#include <cstdint>

#include "mesher/result_table.h"
#include "support/export.h"

namespace yelt {

namespace mesher {
/// Record n is about both point n and bar n, by their old numbers.
struct MergeRecord {
  static constexpr int kDeleted = -1;

  int parent;  ///< of the point in the forest of merged points; 0 for a root
  int newBar;  ///< or kDeleted
  int newPoint;
};
}  // namespace mesher

/// Merges the ends of every bar that is no longer than twice the fine tolerance, or of a degenerate kind, unless it is
/// of `skippedKind`. Only bars are looked at, so the two sides of a seam stay apart. `merged` becomes 1 or 0.
YELT_ROUTINE int yszbar(const int& table, const int& skippedKind, int& merged, int& error);

/// The merge itself, on tables that lie where `yuttab` says. It compacts them, lowers the two counts and fills `work`,
/// which has a record for each point and each bar.
YELT_ROUTINE int yszba3(int& barCount, int& pointCount, const int& skippedKind, int& merged,
                        const std::int64_t& barIndex, const std::int64_t& pointIndex,
                        const std::int64_t& parameterIndex, mesher::MergeRecord* work, const double& tolerance,
                        int& error);

/// Renumbers the bars of the contour table, when `merged` is 1. A loop that loses them all gives 4776.
YELT_ROUTINE int yszba4(const int& groupCount, const int& contours, const int& oldBarCount,
                        const mesher::MergeRecord* work, const int& merged, int& error);

/// Renumbers the bars of the cells, and unlinks the cells that have collapsed; 23 when all have. Where a loop is down
/// to two bars, one takes the place of both, in `work` too. `cellCount` takes the number of cells left.
YELT_ROUTINE int yszba5(const int& patches, const int& cells, const int& oldBarCount, const int& barCount,
                        const std::int64_t& barIndex, mesher::MergeRecord* work, int& cellCount, int& error);

/// Moves the normals of the points that survive, of the `normalCount` there were, and clears the rest.
YELT_ROUTINE int yszba6(const int& normalCount, const int& oldPointCount, const std::int64_t& normalIndex,
                        const mesher::MergeRecord* work, int& error);

}  // namespace yelt
