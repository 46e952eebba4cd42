/*
 * Splits one chain of cells into a list for each patch of a window, placing each cell by the mean
 * of its corners. A window of one patch needs no sorting: its single record takes over the chain
 * whole. Otherwise the chain is first read into an array, then filed from its last cell to its
 * first, which relinks the cells in place. An index from patch to record, all zero at the start,
 * tells whether a patch has been met yet.
 */
#include "mesher/grid/patch_lists.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "mesher/grid/bar_chains.h"
#include "mesher/grid/result_view.h"
#include "mesher/grid/tessellator.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {

using namespace mesher;

namespace {

TessNode patchRecord(int column, int row, int firstCell) {
  return {TessNode::kGridPatch, static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), 0, firstCell, {}};
}

class CellSorter {
 public:
  CellSorter(const GridWindow& window, Table<TessNode> patches) : window_(window), patches_(patches) {}

  Fault sort(int parameters, int bars, int cells, int cellCount) {
    int error = 0;
    parameters_ = locateTable(parameters, error).as<const TessParameter>();
    if (error == 0) bars_ = locateTable(bars, error).as<const TessBar>();
    if (error != 0 || !(cells_ = locateTable(cells, error))) return {3, error};

    // Patches are counted from 1 up to the window's last, so columns or rows before its first
    // leave unused entries. An entry of 0 stands for a patch without a record.
    const int patchNumbers = window_.last.patch[0] * window_.last.patch[1];
    if (!index_.obtain(patchNumbers)) return {11, Status::NoMemory};
    std::fill_n(index_.data(), patchNumbers, 0);

    // The links are about to change, so the chain is read first.
    WorkArray<TessCell*> chain;
    if (!chain.resize(cellCount)) return {4, Status::NoMemory};
    int unit = 1;
    for (TessCell*& cell : chain) {
      if (!(cell = recordAtUnit<TessCell>(cells_, unit))) return {13, GridStatus::Unusable};
      unit = cell->next;
    }
    // Filing puts a cell at the head of its patch's list, so going backwards keeps the order:
    // cells 1, 2, 3 of one patch are filed as 3, 2, 1 and end up linked 1, 2, 3.
    for (int k = cellCount; k >= 1; --k)
      if (const Fault fault = file(*chain[k])) return fault;
    return {};
  }

 private:
  /// The mean of the cell's corners, as patch numbers plus fractions.
  std::optional<Vec2> centreOf(const TessCell& cell) const {
    BlockReader words{cells_.from(byteOffsetOf(cell.loopWords(), cells_.data()))};
    const Table<const int> loop = words.nextTable<int>(words.next<int>());
    const auto isSound = [&](int bar) {
      return bars_.has(bar) && parameters_.has(bars_[bar].start) && parameters_.has(bars_[bar].end);
    };
    if (loop.empty() || !std::all_of(loop.begin(), loop.end(), isSound)) return {};

    Vec2 sum;
    int corners = 0;
    walkChain(loop, bars_, [&](int point) {
      const TessParameter& where = parameters_[point];
      // The walk ends on the point where it began; the count keeps that repeated point out of the
      // mean.
      if (corners++ < loop.size()) sum = sum + Vec2{where.column + where.fraction.x, where.row + where.fraction.y};
    });
    return sum / loop.size();
  }

  /// A centre on a side between two patches goes to the lower; 0 outside the window.
  int patchAt(const Vec2& centre, int direction) const {
    constexpr double kOnSide = 1e-15;
    const int first = window_.first.patch[direction];
    double patch = 0;
    // In a window of columns 2 to 4, a centre at 3.0 goes to 2, one at 2.0 stays in 2 and one on
    // the far edge, 5.0, goes to 4, while 5.5 gives 0.
    if (std::modf(centre[direction], &patch) <= kOnSide && patch > first) --patch;
    return patch >= first && patch <= window_.last.patch[direction] ? static_cast<int>(patch) : 0;
  }

  Fault file(TessCell& cell) {
    const std::optional<Vec2> centre = centreOf(cell);
    if (!centre) return {13, GridStatus::Unusable};
    const int column = patchAt(*centre, 0), row = patchAt(*centre, 1);
    if (column == 0 || row == 0) return {12, GridStatus::Unusable};

    // A reference, so that the number given below stays in the index for the patch's later cells.
    int& record = index_.data()[(row - 1) * window_.last.patch[0] + column - 1];
    if (record == 0) {
      record = ++recordsMade_;
      patches_[record] = patchRecord(column, row, 0);
      if (record > 1) patches_[record - 1].next = TessNode::unitOfRecord(record);
    }
    cell.next = patches_[record].first;
    patches_[record].first = unitOf(cells_, &cell);
    return {};
  }

  const GridWindow& window_;
  Table<TessNode> patches_;
  Table<const TessParameter> parameters_;
  Table<const TessBar> bars_;
  BlockView cells_;
  ScratchArray<int, 100> index_;  ///< from a patch to its record
  int recordsMade_ = 0;
};

Fault sortCells(int parameters, int bars, int cells, int cellCount, const GridWindow& window, int& patches) {
  if (!window.isSound()) return {1, GridStatus::Unusable};
  int error = 0;
  const Table<TessNode> records =
      (patches == 0 ? makeTable(sizeof(TessNode), window.patchCount(), patches, error) : locateTable(patches, error))
          .as<TessNode>();
  // A table that could not be had is empty and ends here too; the error word tells it from one
  // that is too small.
  if (records.size() < window.patchCount()) return {1, error != 0 ? error : GridStatus::Unusable};
  std::fill(records.begin(), records.end(), TessNode{});

  if (window.patchCount() > 1) return CellSorter{window, records}.sort(parameters, bars, cells, cellCount);
  records[1] = patchRecord(window.first.patch[0], window.first.patch[1], 1);
  return {};
}

}  // namespace

int yszcar(const int& parameters, const int& bars, const int& cells, const int& cellCount, const GridWindow& window,
           int& patches, int& error) {
  const Fault fault = sortCells(parameters, bars, cells, cellCount, window, patches);
  // On a fault even a table that the caller passed in is discarded.
  if (fault) discardTable(patches);
  return Report::icod("YSZCAR", error).finish(fault);
}

}  // namespace yelt
