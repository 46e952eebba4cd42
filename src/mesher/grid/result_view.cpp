/*
 * Gives access to a result table in place, vets what it holds and makes copies of it. Opening
 * finds the header first, since it names every other table, and ends with a check of the counts,
 * the bars and the loops of the cells, so that later code can index by the numbers found there.
 * Copying makes a new header and then the sub-tables one after another, finding the copy's header
 * again after each, because the store may move tables whenever one is made.
 */
#include "mesher/grid/result_view.h"

#include <algorithm>
#include <cstring>

#include "mesher/grid/tessellator.h"
#include "support/status.h"

namespace yelt::mesher {
namespace {

constexpr Fault kUnsound{1, GridStatus::Unusable};

// A negative kind holds the negated number of the first of two consecutive pieces. With 10 bars,
// bar 7 may have kind -8 (pieces 8 and 9), but not -7, which names itself, nor -10, whose second
// piece would be bar 11.
bool barsAreSound(const ResultView& result) {
  const TessResultTable& header = *result.header;
  // The table is cut down to the points in use, so that an end in its spare room is refused.
  const Table<Vec3> points{result.points.data(), header.pointCount};
  for (int number : oneTo(header.barCount)) {
    const TessBar& bar = result.bars[number];
    if (!points.has(bar.start) || !points.has(bar.end)) return false;
    // The pieces of a split bar come after it, so that every descent through them ends.
    if (bar.kind < 0 && (bar.kind >= -number || bar.kind <= -header.barCount)) return false;
  }
  return true;
}

bool cellIsSound(const ResultView& result, const TessCell& cell) {
  // Refinement marks its triangles by negating their two counts.
  const bool single = cell.loopCount == 1 || cell.loopCount == -1;
  // Reading is bounded by the cells table, so a loop that runs past its end shows in `ok()`.
  BlockReader words{result.cells.from(byteOffsetOf(cell.loopWords(), result.cells.data()))};
  for (int left = single ? 1 : cell.loopCount; left > 0 && words.ok(); --left) {
    const int count = words.next<int>();
    // The count -3 is read as 3 only in a cell of a single loop, the only kind of cell that
    // carries the mark.
    for (int bar : words.nextTable<int>(single && count == -3 ? 3 : count))
      if (bar < 1 || bar > result.header->barCount) return false;
  }
  return words.ok();
}

Fault check(const ResultView& result) {
  const TessResultTable& header = *result.header;
  // The order matters: the bar count is held against the table's room before `barsAreSound` uses
  // it as an index limit.
  if (header.pointCount < 0 || header.pointCount > result.points.size() || header.barCount > result.bars.size() ||
      header.triangulatedBarCount < 0 || header.triangulatedBarCount > header.barCount ||
      (header.parameters != 0 && header.pointCount > result.parameters.size()) || !barsAreSound(result))
    return kUnsound;
  // Cells are counted as the lists are walked, and one more than the header states makes the
  // result unusable. Fewer are accepted.
  int cells = 0;
  return result.tryEachCell([&](const TessNode&, const TessCell& cell) {
    return ++cells <= header.cellCount && cellIsSound(result, cell) ? Fault{} : kUnsound;
  });
}

// A source of 0 succeeds and leaves `copy` as it was. The new table has the larger of the two
// counts: 200 records with a least count of 350 give room for 350, of which the first 200 are
// filled. If copying the contents fails, `copy` already names the new table, and the caller has to
// release it.
Fault copyTable(int source, std::int64_t leastCount, bool withContents, int& copy) {
  int recordBytes = 0, count = 0, error = 0;
  if (source == 0) return {};
  if (platform::yutinf(source, recordBytes, count, error) != 0) return {4, error};
  if (leastCount > INT_MAX) return {5, Status::NoMemory};
  if (!makeTable(recordBytes, std::max(count, static_cast<int>(leastCount)), copy, error)) return {5, error};
  if (withContents && platform::yutcop(source, 1, count, copy, 1, error) != 0) return {5, error};
  return {};
}

}  // namespace

Fault ResultView::open(int handle) {
  int error = 0;
  if (!(header = locateResult(handle, error))) return {1, error != 0 ? error : GridStatus::Unreadable};
  bars = locateTable(header->bars, error).as<TessBar>();
  if (error != 0) return {2, error};
  points = locateTable(header->points, error).as<Vec3>();
  if (error != 0) return {3, error};
  if (header->parameters != 0) parameters = locateTable(header->parameters, error).as<TessParameter>();
  if (error != 0 || !(groups = locateTable(header->groups, error)) ||
      !(patches = locateTable(header->patches, error)) || !(cells = locateTable(header->cells, error)))
    return {4, error};
  // Comes last, because the check reads through all the views set above.
  return check(*this);
}

Fault copyResult(const TessResultTable& source, const CopyRoom& room, int& copy) {
  using Header = TessResultTable;
  // Parameters get the same room as points, as both are indexed by point number. Normals are
  // copied at their present size, whatever room is asked for points.
  const struct {
    int Header::*handle;
    std::int64_t leastCount = 0;
    bool withContents = true;
  } subTables[] = {{&Header::points, room.points},
                   {&Header::parameters, room.points},
                   {&Header::bars, room.bars},
                   {&Header::normals},
                   {&Header::contours},
                   {&Header::groups},
                   {&Header::patches},
                   {&Header::cells, room.cellUnits, room.cellUnits == 0},
                   {&Header::extra}};

  // Taken first: making the copy's header may move the source's.
  Header original = source;
  int error = 0;
  Header* header = makeTable(sizeof(int), Header::kWords, copy, error).record<Header>();
  if (!header) return {2, error};
  // Handle and count are cleared together, so that the copy never states a count without a table;
  // `copyTable` then passes over the 0.
  if (original.extra == 0 || original.extraCount <= 0) original.extra = original.extraCount = 0;
  *header = original;
  // A half-made copy must not name the tables of its source when it is released.
  for (const auto& table : subTables) header->*table.handle = 0;

  // Making a table may move the others: each is named in the copy's header once that is found again.
  for (const auto& [handle, leastCount, withContents] : subTables) {
    int made = 0;
    Fault fault = copyTable(original.*handle, leastCount, withContents, made);
    if (!fault && !(header = locateResult(copy, error))) fault = {2, error};
    if (fault) {
      // The header does not name this table yet, so releasing the copy would not reach it.
      discardTable(made);
      discardResult(copy);
      return fault;
    }
    header->*handle = made;
  }
  return {};
}

// The error word goes to a local, so that cleaning up does not overwrite the failure being
// reported.
void discardResult(int& handle) {
  int ignored = 0;
  yszend(handle, ignored);
  handle = 0;
}

void discardTable(int& handle) {
  int ignored = 0;
  platform::yutend(handle, ignored);
  handle = 0;
}

// The loop is its count followed by the bar numbers: bars 4, 9 and 12 are stored as 3, 4, 9, 12.
// The words lie behind the record, so they are copied in after it has been assigned.
TessCell& writeTriangle(void* block, const TessCell& parent, int first, int second, int third) {
  TessCell& triangle = *static_cast<TessCell*>(block);
  triangle = {parent.convex, parent.style, kTriangleUnits, 0, 1, {}};
  const int loop[] = {3, first, second, third};
  std::memcpy(triangle.loopWords(), loop, sizeof loop);
  return triangle;
}

}  // namespace yelt::mesher
