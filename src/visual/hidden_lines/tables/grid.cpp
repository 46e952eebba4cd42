/*
 * Sorts the bodies into the cells of a grid over x and y, so that the ones near a given place can
 * be read cell by cell. The cell size comes from all drawn bodies, but only the solid-like ones
 * and the polylines get entries, each kind in its own layer. The entries are laid down in two
 * passes, one that counts and one that writes, so the body table must not change in between.
 */
#include "visual/hidden_lines/tables/grid.h"

#include "support/report.h"
#include "support/status.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;

namespace {

BodyGrid::Axis axisOver(Table<const BodyRow> bodies, int axis) {
  constexpr int kMostCells = 128;
  constexpr double kCellToBody = 0.8;

  FloatBox all = FloatBox::empty();
  double sizes = 0;
  for (const BodyRow& body : bodies) {
    all.addBox(body.box);
    sizes += double{body.box.high(axis)} - body.box.low(axis);
  }
  const double extent = double{all.high(axis)} - all.low(axis);
  if (!(extent > 0 && sizes > 0)) return {all.low(axis), 1, 1};

  // Bodies 10 wide on average over an extent of 100 ask for cells 8 wide: 100 / 8 + 1 = 13.5, so
  // 13 cells of about 7.7. The limit is applied before the cast, as a huge quotient would not fit
  // an int.
  const double wanted = extent / (kCellToBody * sizes / bodies.size()) + 1;
  const int cells = wanted < kMostCells ? static_cast<int>(wanted) : kMostCells;
  return {all.low(axis), extent / cells, cells};
}

/// Calls `visit(cell, entry)` for each cell that each body of the grid reaches into, in the order of the bodies.
template <class Visit>
void forEachEntry(const HlrRunCounts& counts, Visit visit) {
  BodyGrid& grid = run().grid;
  for (int n : Numbers{run().options.referencePiece ? 2 : 1, counts.lastPolyline}) {
    const BodyRow& body = run().work.bodies[n];
    const int layer = n <= counts.lastSolid ? BodyGrid::kSolidLayer : BodyGrid::kPolylineLayer;
    const BodyGrid::CellRange range = grid.cellsUnder(body.box);
    const BodyGrid::Entry entry{Reach::of(body.box),
                                n,
                                static_cast<std::uint8_t>(range.firstColumn),
                                static_cast<std::uint8_t>(range.firstRow),
                                body.hasLoops,
                                body.hasBars};
    for (int row : Numbers{range.firstRow, range.lastRow})
      for (int column : Numbers{range.firstColumn, range.lastColumn}) visit(grid.cell(layer, column, row), entry);
  }
}

}  // namespace

int vshqti(const HlrRunCounts& counts, int& status) {
  constexpr int kLayers = 2;
  const Report report = Report::icod("VSHQTI", status);
  BodyGrid& grid = run().grid;
  const Table<const BodyRow> bodies = run().work.bodies.table().slice(1, counts.lastDrawn);
  grid.x = axisOver(bodies, 0);
  grid.y = axisOver(bodies, 1);
  // `vshtr1` sorts by depth only when there is more than one solid-like piece.
  grid.nearestFirst = counts.lastSolid > 1;
  if (!grid.cells.assign(std::int64_t{kLayers} * grid.x.cells * grid.y.cells, Rows{}))
    return report.fail(1, Status::NoMemory);

  std::int64_t total = 0;
  forEachEntry(counts, [&](Rows& cell, const BodyGrid::Entry&) {
    ++cell.count;
    ++total;
  });
  if (!grid.entries.resizeUncleared(total)) return report.fail(2, Status::NoMemory);

  // Counts of 2, 0 and 3 give the starts 1, 3 and 3. Each count returns to 0, as the second pass
  // uses it to find the next free slot.
  int next = 1;
  for (Rows& cell : grid.cells) {
    cell.first = next;
    next += std::exchange(cell.count, 0);
  }
  forEachEntry(counts,
               [&](Rows& cell, const BodyGrid::Entry& entry) { grid.entries[cell.first + cell.count++] = entry; });
  return report.ok();
}

}  // namespace yelt
