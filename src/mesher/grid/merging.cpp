/*
 * Joins the grid points that short or degenerate bars connect, then carries the new numbers into
 * the normals, cells and contours. `yszbar` drives the steps, which share one work table indexed
 * by old numbers. `yszba3` has to come first, since it fills that table while compacting points,
 * parameters and bars. `yszba5` then rewrites the cells and corrects the bar numbers in the work
 * table, so `yszba4` can renumber the contours only after it.
 */
#include "mesher/grid/merging.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "mesher/grid/result_view.h"
#include "mesher/grid/tessellator.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kDeleted = MergeRecord::kDeleted;

// The first walk finds the root, the second hangs each point it passes directly under it, which
// shortens later searches. With 7 under 5 under 2, both 7 and 5 end up under 2.
int rootOf(Table<MergeRecord> work, int point) {
  int root = point;
  while (work[root].parent != 0) root = work[root].parent;
  while (point != root) point = std::exchange(work[point].parent, root);
  return root;
}

/// Moves the entries of the surviving points to their new numbers, and clears the rest.
template <class Entry>
void keepRoots(Table<Entry> entries, Table<const MergeRecord> work) {
  // Copying in place works because `kept` cannot overtake `point`. With point 2 of four merged
  // into 1, entries 3 and 4 move to 2 and 3, and entry 4 is cleared. The order matches the
  // ascending `newPoint` numbers of `yszba3`.
  int kept = 0;
  for (int point : entries.numbers())
    if (work[point].parent == 0) entries[++kept] = entries[point];
  std::fill(entries.begin() + kept, entries.end(), Entry{});
}

/// Writes the new numbers of the surviving bars from `target` on, which may be where they stand, and counts them.
template <class Renumber>
int renumberBars(Table<const int> bars, int* target, Renumber renumber) {
  int kept = 0;
  for (int bar : bars)
    if (const int number = renumber(bar); number > 0) target[kept++] = number;
  return kept;
}

int newNumberOf(Table<const MergeRecord> work, int bar) { return work.has(bar) ? work[bar].newBar : kDeleted; }

class CellRenumbering {
 public:
  CellRenumbering(Table<TessNode> patches, BlockView cells, Table<const TessBar> bars)
      : patches_(patches), cells_(cells), bars_(bars), replacements_(bars.size() + 1) {}

  /// Answers the number of cells left.
  int run(Table<MergeRecord> work) {
    // Cells hold old numbers only until this first pass has rewritten them, so the repeats go
    // through `current` instead of `work`. A join calls for a repeat, as cells visited earlier may
    // still name the replaced bar. Each join retires at least one bar, so the repeats come to an
    // end.
    int cellCount = pass([&](int bar) { return newNumberOf(work, bar); });
    while (std::exchange(barsJoined_, false)) cellCount = pass([&](int bar) { return current(bar); });
    for (MergeRecord& record : work) record.newBar = current(record.newBar);
    return cellCount;
  }

 private:
  // Replacements can chain: with 7 replaced by 4 and 4 by 2, the answer for 7 is 2. A chain may
  // also end in kDeleted.
  int current(int bar) const {
    while (bars_.has(bar) && replacements_[bar] != 0) bar = replacements_[bar];
    return bars_.has(bar) ? bar : kDeleted;
  }

  template <class Renumber>
  int pass(Renumber renumber) {
    int cellCount = 0;
    for (TessNode& patch : patches_) {
      // `link` is the field that leads to the current cell: `first` of the patch, or `next` of the
      // last cell kept. Writing the successor there unlinks a collapsed cell.
      int* link = &patch.first;
      forEachLinked<TessCell>(cells_, patch.first, [&](TessCell& cell) {
        if (rewrite(cell, renumber)) {
          link = &cell.next;
          ++cellCount;
        } else {
          *link = cell.next;
        }
      });
    }
    return cellCount;
  }

  /// Answers whether a loop is left.
  template <class Renumber>
  bool rewrite(TessCell& cell, Renumber renumber) {
    // Reader and writer share the words of the cell, where each loop is a count followed by its
    // bars. Loops do not grow, so the writer stays at or behind the reader. If 4, a, b, c, d loses
    // b, it becomes 3, a, c, d and the next loop starts a word earlier.
    BlockReader words{cells_.from(byteOffsetOf(cell.loopWords(), cells_.data()))};
    int* target = cell.loopWords();
    int loops = 0, bars = 0;
    for (int left = cell.loopCount; left > 0 && words.ok(); --left) {
      const int kept = renumberBars(words.nextTable<int>(words.next<int>()), target + 1, renumber);
      // Earlier joins of the same pass may have replaced either side. Joining only the ends of
      // chains keeps the replacements free of cycles.
      if (kept == 2) join(current(target[1]), current(target[2]));
      if (kept < 3) continue;
      *target = kept;
      target += 1 + kept;
      ++loops;
      bars += kept;
    }
    cell.loopCount = loops;
    cell.units = TessCell::unitsFor(loops, bars);
    return loops > 0;
  }

  /// The two sides of a collapsed loop become one. A border bar wins, so that the border stays known.
  void join(int first, int second) {
    if (first == second || first == kDeleted || second == kDeleted) return;
    const bool firstOnBorder = bars_[first].kind == BarKind::Border;
    const bool secondOnBorder = bars_[second].kind == BarKind::Border;
    if (firstOnBorder && secondOnBorder)
      replacements_[first] = replacements_[second] = kDeleted;
    else if (secondOnBorder)
      replacements_[first] = second;
    else
      replacements_[second] = first;
    barsJoined_ = true;
  }

  Table<TessNode> patches_;
  BlockView cells_;
  Table<const TessBar> bars_;
  std::vector<int> replacements_;  ///< by new bar number; 0 for a bar that stands for itself
  bool barsJoined_ = false;
};

}  // namespace

int yszbar(const int& table, const int& skippedKind, int& merged, int& error) {
  const Report report = Report::icod("YSZBAR", error);
  merged = 0;
  ResultView result;
  if (const Fault fault = result.open(table)) return report.fail(fault);
  TessResultTable& header = *result.header;
  if (header.parameters == 0) return report.fail(4, GridStatus::Unusable);
  BlockView normals;
  if (header.normals != 0 && !(normals = locateTable(header.normals, error))) return report.fail(4);

  // `yszba3` lowers the counts in the header itself, while `work` stays indexed by old numbers.
  const int oldPointCount = header.pointCount, oldBarCount = header.barCount;
  ScratchArray<MergeRecord, 100> work;
  if (!work.obtain(std::max(oldPointCount, oldBarCount))) return report.fail(5, Status::NoMemory);
  const std::int64_t barIndex = storeIndexOf(result.bars.data());
  if (yszba3(header.barCount, header.pointCount, skippedKind, merged, barIndex, storeIndexOf(result.points.data()),
             storeIndexOf(result.parameters.data()), work.data(), pointTolerance(), error) != 0)
    return report.fail(6);
  if (merged == 0) return report.ok();

  const int normalCount = std::min(header.normalCount, normals.as<Vec3>().size());
  if (yszba6(normalCount, oldPointCount, storeIndexOf(normals.record<double>()), work.data(), error) != 0)
    return report.fail(10);
  header.normalCount = header.pointCount;
  header.triangulatedBarCount = header.barCount;
  if (yszba5(header.patches, header.cells, oldBarCount, header.barCount, barIndex, work.data(), header.cellCount,
             error) != 0)
    return report.fail(7);
  if (header.contours != 0 &&
      yszba4(header.contourGroupCount, header.contours, oldBarCount, work.data(), merged, error) != 0)
    return report.fail(9);
  return report.ok();
}

int yszba3(int& barCount, int& pointCount, const int& skippedKind, int& merged, const std::int64_t& barIndex,
           const std::int64_t& pointIndex, const std::int64_t& parameterIndex, MergeRecord* records,
           const double& tolerance, int& error) {
  const Table<TessBar> bars = recordsAt<TessBar>(barIndex, barCount);
  const Table<Vec3> points = recordsAt<Vec3>(pointIndex, pointCount);
  const Table<MergeRecord> work{records, std::max(barCount, pointCount)};
  std::fill(work.begin(), work.end(), MergeRecord{});

  merged = 0;
  for (const TessBar& bar : bars) {
    if (bar.kind == skippedKind) continue;
    const bool degenerate = bar.kind == BarKind::Degenerate || bar.kind == BarKind::Pole;
    // Squares are compared: a tolerance of 0.01 merges bars up to 0.02 long. The negated test
    // keeps a bar whose length is not a number from merging.
    if (!degenerate && !(squaredDistance(points[bar.start], points[bar.end]) <= 4 * tolerance * tolerance)) continue;
    const int start = rootOf(work, bar.start), end = rootOf(work, bar.end);
    // A root linked to itself would make `rootOf` loop forever. `merged` is set even when the ends
    // already share a root, because this bar still has to be dropped.
    if (start != end) work[end].parent = start;
    merged = 1;
  }
  if (merged == 0) return error = 0;

  pointCount = 0;
  for (int point : points.numbers())
    if (work[point].parent == 0) work[point].newPoint = ++pointCount;
  // This needs a second pass because a root can have a higher number than its members: a bar from
  // 5 to 2 puts 2 under 5.
  for (int point : points.numbers()) work[point].newPoint = work[rootOf(work, point)].newPoint;
  keepRoots(points, work);
  keepRoots(recordsAt<TessParameter>(parameterIndex, points.size()), work);

  // A longer bar goes too when a path of short ones has joined its ends.
  barCount = 0;
  for (int number : bars.numbers()) {
    // The slot is emptied before it may be written again. As `barCount` does not exceed `number`,
    // unread bars stay intact and the tail ends up cleared.
    const TessBar old = std::exchange(bars[number], {});
    const TessBar bar{work[old.start].newPoint, work[old.end].newPoint, old.kind};
    const bool kept = bar.start != bar.end || bar.kind == skippedKind;
    work[number].newBar = kept ? ++barCount : kDeleted;
    if (kept) bars[barCount] = bar;
  }
  return error = 0;
}

int yszba4(const int& groupCount, const int& contours, const int& oldBarCount, const MergeRecord* work,
           const int& merged, int& error) {
  const Report report = Report::icod("YSZBA4", error);
  return report.unlessOutOfMemory([&] {
    if (merged != 1) return report.ok();
    const BlockView table = locateTable(contours, error);
    if (!table) return report.fail(1);

    const auto renumber = [&](int bar) { return newNumberOf({work, oldBarCount}, bar); };
    bool anyEmptied = false;
    const bool walked = forEachContour(table, groupCount, [&](TessContour&, const std::vector<TessChain*>& chains) {
      int kept = 0;
      for (TessChain* chain : chains)
        kept += chain->barCount = renumberBars(chain->bars(), chain->bars().data(), renumber);
      // The walk goes on after an emptied contour, and the failure is reported at the end. A
      // contour without chains does not count as emptied.
      anyEmptied = anyEmptied || (kept == 0 && !chains.empty());
    });
    return walked && !anyEmptied ? report.ok() : report.fail(9, GridStatus::Unusable);
  });
}

int yszba5(const int& patches, const int& cells, const int& oldBarCount, const int& barCount,
           const std::int64_t& barIndex, MergeRecord* work, int& cellCount, int& error) {
  const Report report = Report::icod("YSZBA5", error);
  return report.unlessOutOfMemory([&] {
    BlockView patchTable, cellTable;
    if (!(patchTable = locateTable(patches, error)) || !(cellTable = locateTable(cells, error))) return report.fail(2);

    // Kinds are looked up by new number, so the bar table has the new size, while `work` keeps the
    // old one.
    CellRenumbering renumbering{patchTable.as<TessNode>(), cellTable, recordsAt<TessBar>(barIndex, barCount)};
    cellCount = renumbering.run({work, oldBarCount});
    return cellCount == 0 ? report.fail(1, Status::Malformed) : report.ok();
  });
}

int yszba6(const int& normalCount, const int& oldPointCount, const std::int64_t& normalIndex, const MergeRecord* work,
           int& error) {
  const Table<Vec3> normals{reinterpret_cast<Vec3*>(recordsAt<double>(normalIndex).data()),
                            std::min(normalCount, oldPointCount)};
  keepRoots(normals, {work, oldPointCount});
  return error = 0;
}

}  // namespace yelt
