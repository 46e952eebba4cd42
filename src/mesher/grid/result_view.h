// A result table opened in place and vetted, and copies of one.
#pragma once

#include <cstdint>
#include <vector>

#include "mesher/output/edge_chains.h"
#include "mesher/result_table.h"
#include "support/report.h"

namespace yelt::mesher {

inline constexpr int kTriangleUnits = TessCell::unitsFor(1, 3);

/// The records of the table that `yuttab` places at `index`, and the way back.
template <class Record>
Table<Record> recordsAt(std::int64_t index, int count = INT_MAX) {
  return {entryAt<Record>(platform::dynar, index + 1), count};
}
template <class Record>
std::int64_t storeIndexOf(const Record* first) {
  return byteOffsetOf(first, platform::dynar) / static_cast<std::int64_t>(sizeof(Record));
}

/// The record that starts at a unit of its table; null outside the table.
template <class Record>
Record* recordAtUnit(BlockView table, std::int64_t unit) {
  return table.record<Record>((unit - 1) * kUnitBytes);
}
inline int unitOf(BlockView table, const void* record) {
  return static_cast<int>(byteOffsetOf(record, table.data()) / kUnitBytes) + 1;
}

/// The tables hold their whole room, which the header's counts may not fill.
struct ResultView {
  /// Fails with step 1 for the header, 2 the bars, 3 the points and 4 any other table, and the store's error word; or
  /// with step 1 and 4776 when a count, a bar or a cell names something that is not there. Parameters may be absent.
  Fault open(int handle);

  template <class Visit>
  void forEachPatch(Visit visit) const {
    for (const TessNode& group : groups.as<const TessNode>()) forEachLinked<TessNode>(patches, group.first, visit);
  }
  /// Calls `visit` with each patch and each of its cells, until that answers a fault.
  template <class Visit>
  Fault tryEachCell(Visit visit) const {
    Fault fault;
    forEachPatch([&](TessNode& patch) {
      forEachLinked<TessCell>(cells, patch.first, [&](TessCell& cell) {
        if (!fault) fault = visit(patch, cell);
      });
    });
    return fault;
  }

  TessResultTable* header = nullptr;
  Table<Vec3> points;
  Table<TessParameter> parameters;
  Table<TessBar> bars;
  BlockView groups, patches, cells;
};

/// The least room that a copy is to have.
struct CopyRoom {
  std::int64_t points = 0;
  std::int64_t bars = 0;
  std::int64_t cellUnits = 0;  ///< above 0, the cells are left for the caller to write
};

/// Copies a header and each of its sub-tables. Fails with step 2 for the header, 4 for a table that cannot be read and
/// 5 for one that cannot be made, with the store's error word; `copy` is then 0.
Fault copyResult(const TessResultTable& source, const CopyRoom& room, int& copy);

/// Releases a result where a failure could change nothing.
void discardResult(int& handle);
/// The same for a single table.
void discardTable(int& handle);

/// Writes a triangle that ends its list, without a normal. It takes the first word of the cell that it comes from.
TessCell& writeTriangle(void* block, const TessCell& parent, int first, int second, int third);

/// Calls `visit` with each loop of a contour table that has `groupCount` lists, and with the chains of that loop.
/// False when a record leaves the table.
template <class Visit>
bool forEachContour(BlockView table, int groupCount, Visit visit) {
  std::int64_t listOffset = 0;
  for (int group = 0; group < groupCount; ++group) {
    const TessContourList* list = table.record<TessContourList>(listOffset);
    if (!list || list->units < 1) return false;
    std::int64_t offset = listOffset + std::int64_t{sizeof *list};
    for (int loop = 0; loop < list->contourCount; ++loop) {
      TessContour* contour = table.record<TessContour>(offset);
      if (!contour) return false;
      offset += sizeof *contour;
      std::vector<TessChain*> chains;
      for (int edge = 0; edge < contour->chainCount; ++edge) {
        TessChain* chain = table.record<TessChain>(offset);
        if (!chain || chain->units < 1 ||
            !table.holds(offset + std::int64_t{sizeof *chain}, std::int64_t{4} * chain->barCount))
          return false;
        chains.push_back(chain);
        offset += std::int64_t{chain->units} * kUnitBytes;
      }
      visit(*contour, chains);
    }
    listOffset += std::int64_t{list->units} * kUnitBytes;
  }
  return true;
}

}  // namespace yelt::mesher
