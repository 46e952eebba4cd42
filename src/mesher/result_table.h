// A tessellation as it is kept in the table store: a header that names its sub-tables. The host reads these layouts.
//
// Two writers use them. The mesher makes one table for each face; the grid tessellator one for a whole surface. Where
// they differ a field says so.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/box.h"
#include "platform/commons.h"
#include "platform/system.h"
#include "platform/vec3.h"
#include "support/addressing.h"
#include "support/block_view.h"
#include "support/table.h"

namespace yelt::mesher {

/// The header: a table of 36 records of 4 bytes.
struct TessResultTable {
  static constexpr int kWords = 36;

  int type;  ///< 5
  Element element;
  int pointCount;
  int cellCount;
  int triangulatedBarCount;  ///< the bars when the cells were last triangulated
  int barCount;
  int groupCount;
  int normalCount;
  int contourGroupCount;  ///< face tables: 1 once the edge chains are written
  // Handles of the sub-tables, 0 when absent.
  int points;       ///< Vec3
  int parameters;   ///< TessParameter
  int bars;         ///< TessBar
  int normals;      ///< doubles, three for each point
  int contours;     ///< 8-byte units: the bars along each edge, loop by loop
  int groups;       ///< TessNode, each a list of patches
  int patches;      ///< TessNode, each a list of cells
  int cells;        ///< 8-byte units: TessCell
  Element surface;  ///< a designation
  FloatBox box;
  double sag;
  double step;
  double sagCopy;
  double stepCopy;
  union {
    int orientation;  ///< face tables: -1 when the face's outside is against the surface's normal, else 1
    int complete;     ///< grid tables: 1 once finished
  };
  int reserved;
  int extra;  ///< a handle
  int extraCount;
};
static_assert(sizeof(TessResultTable) == TessResultTable::kWords * sizeof(int));

/// Where a point lies on the surface.
struct TessParameter {
  Vec2 fraction;  ///< within its surface patch
  std::int16_t column;
  std::int16_t row;
  int mark;
};
static_assert(sizeof(TessParameter) == 24);

/// A negative kind -k says that the bar was split into bars k and k + 1.
namespace BarKind {
inline constexpr int Border = 0;  ///< face tables: shared with another face
inline constexpr int Inner = 1;
inline constexpr int Diagonal = 2;
inline constexpr int FreeBorder = 6;  ///< face tables only
inline constexpr int Degenerate = 8;
inline constexpr int Pole = 9999;  ///< degenerate too
}  // namespace BarKind

struct TessBar {
  int start;
  int end;
  int kind;

  bool touches(int point) const { return start == point || end == point; }
  int otherEnd(int point) const { return end == point ? start : end; }
};
static_assert(sizeof(TessBar) == 12);

/// A group or a patch record. Links and list heads are unit numbers, from 1, in the table that they lead to.
struct TessNode {
  static constexpr int kSurface = 6;
  static constexpr int kPlane = 7;
  static constexpr int kGridPatch = 8;

  int kind;
  std::int16_t column;  ///< 1 and 0 where the record is not about one surface patch
  std::int16_t row;
  int next;
  int first;
  FloatBox box;

  static constexpr int unitOfRecord(int record) { return 5 * record - 4; }
};
static_assert(sizeof(TessNode) == 40);

/// The head of a cell. Its loops follow, each a count and that many bar numbers; the first is the outer one.
struct TessCell {
  static constexpr int kHeadWords = 10;

  std::int16_t convex;  ///< face tables: 1 or 0; grid tables: 0
  std::int16_t style;   ///< face tables: 0; grid tables: 10
  int units;
  int next;
  int loopCount;
  Vec3 normal;

  /// The length of a cell with that many loops, and bars in all its loops together.
  static constexpr int unitsFor(int loops, int bars) { return (kHeadWords + loops + bars + 1) / 2; }

  int* loopWords() { return atByteOffset<int>(this, sizeof *this); }
  const int* loopWords() const { return atByteOffset<int>(this, sizeof *this); }
  Table<int> outerBars() { return {loopWords() + 1, *loopWords()}; }
  Table<const int> outerBars() const { return {loopWords() + 1, *loopWords()}; }

  /// Calls `visit` with the bar numbers of each loop.
  template <class Visit>
  void forEachLoop(Visit visit) const {
    const int* word = loopWords();
    for (int loop = 0; loop < loopCount; ++loop, word += 1 + *word) visit(Table<const int>{word + 1, *word});
  }
};
static_assert(sizeof(TessCell) == TessCell::kHeadWords * sizeof(int));

/// A table of the store in place, until it is grown or deleted; none, with the store's error word, for a bad handle.
inline BlockView locateTable(int handle, int& error) {
  int recordBytes = 0, count = 0;
  std::int64_t first = 0;
  if (platform::yuttab(handle, recordBytes, first, count, error) != 0) return {};
  return {atByteOffset<void>(platform::dynar, first * recordBytes), std::int64_t{count} * recordBytes};
}

/// Makes a table filled with zeros; none, with the store's error word, when there is no room.
inline BlockView makeTable(int recordBytes, int count, int& handle, int& error) {
  if (platform::yutinis(recordBytes, count, handle, error) != 0) return {};
  const BlockView table = locateTable(handle, error);
  if (table) std::memset(table.data(), 0, table.bytes());
  return table;
}

/// The header of a result; null for a handle that names none.
inline TessResultTable* locateResult(int handle, int& error) {
  return locateTable(handle, error).record<TessResultTable>();
}

/// Makes a table filled with zeros and names it in a field of a result's header, which is found again for that: making
/// a table may move every other. Where the header lay before is stale afterwards. False, with the store's error word,
/// when there is no room; the table is then not kept.
inline bool makeTableOf(int result, int TessResultTable::*field, int recordBytes, int count, int& error) {
  int made = 0;
  if (!makeTable(recordBytes, count, made, error)) return false;
  TessResultTable* header = locateResult(result, error);
  if (!header) {
    int ignored = 0;
    platform::yutends(made, ignored);
    return false;
  }
  header->*field = made;
  return true;
}

/// Calls `visit` with each record of a list of TessNodes or TessCells, from the one at `unit`. The walk ends early at a
/// link that leaves the table, or that has taken it over more records than the table holds.
template <class Record, class Visit>
void forEachLinked(BlockView table, int unit, Visit visit) {
  if (!table) return;
  // The last offset at which a whole record lies in the table.
  const std::int64_t lastOffset = table.bytes() - std::int64_t{sizeof(Record)};
  for (std::int64_t left = table.bytes() / sizeof(Record); unit > 0 && left > 0; --left) {
    const std::int64_t offset = (std::int64_t{unit} - 1) * kUnitBytes;
    if (offset > lastOffset) return;
    Record& record = *reinterpret_cast<Record*>(table.data() + offset);
    visit(record);
    unit = record.next;
  }
}

/// Calls `visit` with each cell of a result, group by group and patch by patch.
template <class Visit>
void forEachCell(BlockView groups, BlockView patches, BlockView cells, Visit visit) {
  for (const TessNode& group : groups.as<const TessNode>())
    forEachLinked<TessNode>(patches, group.first,
                            [&](const TessNode& patch) { forEachLinked<TessCell>(cells, patch.first, visit); });
}

}  // namespace yelt::mesher
