// One structured grid over a window of a patch surface (type 5).
//
// A grid of nu x nv cells numbers its points and cells with u running fastest. Its bars are first those along u, row by
// row, then those along v, column by column; the border's bars run anticlockwise. Elements are given by designation.
#pragma once

#include <cstdint>
#include <utility>

#include "mesher/result_table.h"
#include "support/export.h"
#include "support/report.h"

namespace yelt {
namespace mesher {

struct GridWindow {
  struct Corner {
    int patch[2] = {1, 1};  ///< column and row
    Vec2 fraction;
  };

  Corner first, last;

  /// The number of its columns (direction 0) or rows (1).
  int patchCount(int direction) const { return last.patch[direction] - first.patch[direction] + 1; }
  int patchCount() const { return patchCount(0) * patchCount(1); }
  /// Whether it holds a patch or more, all of which a TessParameter can name.
  bool isSound() const;
};
static_assert(sizeof(GridWindow) == 48);

struct GridFineness {
  double sag;
  double step;
};

/// How one patch of the window is divided. The table of them runs row by row.
struct PatchDivision {
  int points[2];  ///< along u and v
  Vec2 first, last;
};
static_assert(sizeof(PatchDivision) == 40);

/// The counts of a grid, and the room that its result gets so that it can be triangulated in place.
struct GridSize {
  std::int64_t nu = 0, nv = 0;

  /// The rest holds only for a grid that fits.
  bool fits() const { return nu < INT_MAX && nv < INT_MAX && (nu + 1) * (nv + 1) <= INT_MAX / 14; }
  int points() const { return static_cast<int>((nu + 1) * (nv + 1)); }
  int barRoom() const { return 3 * points() - 6; }
  int cellRoom() const { return 14 * points() - 28; }
  void writeCounts(TessResultTable& header) const;
};

/// Makes the cleared header of a grid result, with one group; null, with the store's error word, without room.
TessResultTable* makeGridHeader(Element surface, int& handle, int& error);
/// Makes a table of one group or patch record, whose list starts at unit 1, and names it in a field of the header of
/// `result`. Fails at `steps.first` when the table cannot be made, at `steps.second` when it cannot be found.
Fault makeSingleNode(int result, int TessResultTable::*field, std::pair<int, int> steps);

}  // namespace mesher

/// The window of a whole surface, or the parameter box of a face.
YELT_ROUTINE int yszpav(const Element& element, mesher::GridWindow& window, mesher::GridWindow& sameWindow, int& error);

/// Builds the result of a window, and leaves the table of PatchDivisions for the caller to release.
YELT_ROUTINE int yszfon(const Element& surface, const mesher::GridWindow& window, const mesher::GridFineness& fineness,
                        int& divisions, int& table, int& error);

/// Makes the table of PatchDivisions, each as its patch alone needs.
YELT_ROUTINE int yszndi(const Element& surface, const mesher::GridWindow& window, const mesher::GridWindow& sameWindow,
                        const mesher::GridFineness& fineness, int& divisions, int& error);

/// Gives every patch the finest division of its column and of its row, so that no crack opens between patches, and
/// makes the parameter table. A point on a side between two patches belongs to the lower one.
YELT_ROUTINE int yszsuv(const int& divisions, const mesher::GridWindow& window, const mesher::GridWindow& sameWindow,
                        int& parameters, int& nu, int& nv, int& error);

/// Writes the bars and the cells of a grid, all cells in one chain.
YELT_ROUTINE int yszgri(const int& nu, const int& nv, mesher::TessBar* bars, void* cells, int& error);

/// Makes the table of the points that the parameters name.
YELT_ROUTINE int yszs3d(const Element& surface, const int& pointCount, const int& parameters, int& points, int& error);

}  // namespace yelt
