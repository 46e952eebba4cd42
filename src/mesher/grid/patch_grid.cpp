/*
 * Lays a grid of points, bars and four-sided cells over a window of surface patches. `yszpav`
 * derives the window from a surface or face, and `yszfon` runs the steps that fill a result table
 * from it. `yszndi` divides each patch by itself, `yszsuv` evens out those divisions and lists the
 * parameters, `yszgri` numbers bars and cells, and `yszs3d` evaluates the points. The steps agree
 * on one point order, row by row with u fastest, so a change of order in one has to be made in the
 * others.
 */
#include "mesher/grid/patch_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "mesher/grid/patch_lists.h"
#include "mesher/grid/patchwork.h"
#include "mesher/grid/result_view.h"
#include "mesher/grid/tessellator.h"
#include "platform/entities.h"
#include "platform/surface_grids.h"
#include "platform/topology.h"
#include "support/elements.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

/// A bound that lies on a side between two patches goes to the patch inside the window.
void setBounds(GridWindow& window, int direction, double low, double high) {
  constexpr double kOnSide = 1e-15;
  const auto place = [&](GridWindow::Corner& corner, double patch, double fraction) {
    corner.patch[direction] = static_cast<int>(patch);
    corner.fraction[direction] = fraction;
  };
  double patch = 0;
  // The whole part of a bound is the patch number, the rest the place in it. Bounds 2.25 and 4.5
  // give patch 2 from 0.25 and patch 4 up to 0.5. Bounds 2 and 4 give patch 2 from 0 and patch 3
  // up to 1, so patch 4 is not entered for a mere side.
  if (const double fraction = std::modf(low, &patch); fraction < 1 - kOnSide)
    place(window.first, patch, fraction);
  else
    place(window.first, patch + 1, 0);
  if (const double fraction = std::modf(high, &patch); fraction > kOnSide)
    place(window.last, patch, fraction);
  else
    place(window.last, patch - 1, 1);
}

/// The divisions of a window, by direction and by position from 0 in it.
class Divisions {
 public:
  Divisions(Table<PatchDivision> records, const GridWindow& window) : records_(records), window_(window) {}

  /// Evens out the counts of one direction, and answers its number of intervals.
  std::int64_t merge(int direction) const {
    std::int64_t intervals = 0;
    for (int band = 0; band < window_.patchCount(direction); ++band) {
      // Grid lines run through the whole window, so all patches of a band take the highest count
      // found in it: 3 and 5 points both become 5, which is 4 intervals. The minimum of 2 leaves
      // at least one interval, on which the division in `lines` relies.
      int most = 2;
      for (int k = 0; k < window_.patchCount(1 - direction); ++k)
        most = std::max(most, at(direction, band, k).points[direction]);
      for (int k = 0; k < window_.patchCount(1 - direction); ++k) at(direction, band, k).points[direction] = most;
      intervals += most - 1;
    }
    return intervals;
  }

  struct Line {
    double fraction;
    std::int16_t patch;
  };

  std::vector<Line> lines(int direction) const {
    std::vector<Line> lines;
    for (int band = 0; band < window_.patchCount(direction); ++band) {
      // One patch can speak for its band only after `merge` has evened out the counts; the ends
      // agree already, as `yszndi` sets them by column or row alone.
      const PatchDivision& division = at(direction, band, 0);
      const auto patch = static_cast<std::int16_t>(window_.first.patch[direction] + band);
      const int intervals = division.points[direction] - 1;
      const double first = division.first[direction], last = division.last[direction];
      // Later bands skip their first line, which is the last one of the band before. Two whole
      // patches of 3 points give 5 lines: 0, 0.5 and 1 in the first patch, 0.5 and 1 in the
      // second.
      for (int k = band == 0 ? 0 : 1; k < intervals; ++k)
        lines.push_back({first + k * (last - first) / intervals, patch});
      lines.push_back({last, patch});
    }
    return lines;
  }

 private:
  /// Patch `k` of a column (direction 0) or a row.
  PatchDivision& at(int direction, int band, int k) const {
    // Records start at 1 and run row by row, as `yszndi` writes them. With 3 columns, band 1 and
    // `k` 2 in direction 0 give record 1 + 2 * 3 + 1 = 8.
    const int columns = window_.patchCount(0);
    return records_[1 + (direction == 0 ? k * columns + band : band * columns + k)];
  }

  Table<PatchDivision> records_;
  const GridWindow& window_;
};

/// Names a table that a routine made in a field of the header, or releases it when the header cannot be found.
bool keepTable(int result, int TessResultTable::*field, int& made, int& error) {
  TessResultTable* header = locateResult(result, error);
  if (!header) {
    discardTable(made);
    return false;
  }
  header->*field = std::exchange(made, 0);
  return true;
}

// Every table made may move the others, the header among them, so tables are named by handle and found when used.
Fault buildGrid(Element surface, const GridWindow& window, const GridFineness& fineness, int& divisions, int& table) {
  using Header = TessResultTable;
  // After a failure, what has been made so far stays in `table` and `divisions`, and `yszfon`
  // releases it.
  int error = 0, nu = 0, nv = 0, made = 0;
  if (!makeGridHeader(surface, table, error)) return {1, error};
  if (const Fault fault = makeSingleNode(table, &Header::groups, {4, 14})) return fault;
  if (yszndi(surface, window, window, fineness, divisions, error) != 0) return {5, error};
  if (yszsuv(divisions, window, window, made, nu, nv, error) != 0) return {6, error};
  if (!keepTable(table, &Header::parameters, made, error)) return {2, error};

  const GridSize size{nu, nv};
  if (!makeTableOf(table, &Header::bars, sizeof(TessBar), size.barRoom(), error)) return {10, error};
  if (!makeTableOf(table, &Header::cells, kUnitBytes, size.cellRoom(), error)) return {12, error};
  Header* header = locateResult(table, error);
  if (!header) return {2, error};
  size.writeCounts(*header);
  // A copy outlives any move of the header by the tables made below. Its `patches` and `points`
  // are not filled in yet, so only the handles and counts set so far may be read from it.
  const Header written = *header;
  const BlockView bars = locateTable(written.bars, error), cells = locateTable(written.cells, error);
  if (!bars || !cells) return {bars ? 13 : 11, error};

  if (yszgri(nu, nv, bars.record<TessBar>(), cells.data(), error) != 0) return {7, error};
  if (yszcar(written.parameters, written.bars, written.cells, written.cellCount, window, made, error) != 0)
    return {8, error};
  if (!keepTable(table, &Header::patches, made, error)) return {2, error};
  if (yszs3d(surface, written.pointCount, written.parameters, made, error) != 0) return {9, error};
  if (!keepTable(table, &Header::points, made, error)) return {2, error};
  return {};
}

Fault evaluatePoints(Element surface, int pointCount, int parameterTable, int& pointTable) {
  int error = 0;
  const BlockView points = makeTable(sizeof(Vec3), pointCount, pointTable, error);
  if (!points) return {3, error};
  // Located only now, because making the point table may have moved it. A table with too few
  // parameters is refused before any point is evaluated.
  const Table<TessParameter> parameters = locateTable(parameterTable, error).table<TessParameter>(0, pointCount);
  if (parameters.size() != pointCount) return {6, error != 0 ? error : GridStatus::Unusable};
  Element element = 0;
  if (platform::giucnz(surface, element, error) != 0) return {1, error};
  const double* patchData = patchDataOf(element);
  if (!patchData) return {2, GridStatus::Unusable};

  Vec3* point = points.record<Vec3>();
  for (const TessParameter& where : parameters) {
    const double* patch = patchRecordIn(patchData, where.column, where.row);
    if (!patch) return {2, GridStatus::Unusable};
    platform::coltpt(patch, where.fraction.x, where.fraction.y, &point++->x);
  }
  return {};
}

}  // namespace

// The upper limit matters because `Divisions::lines` narrows patch numbers to 16 bits.
bool GridWindow::isSound() const {
  const auto spans = [&](int k) {
    return first.patch[k] >= 1 && first.patch[k] <= last.patch[k] && last.patch[k] <= INT16_MAX;
  };
  return spans(0) && spans(1);
}

void GridSize::writeCounts(TessResultTable& header) const {
  // For `nu` 3 and `nv` 2 there are 12 points, 6 cells and 2 * 4 + 3 * 3 = 17 bars, which has to
  // agree with what `yszgri` writes.
  header.pointCount = points();
  header.cellCount = static_cast<int>(nu * nv);
  header.barCount = header.triangulatedBarCount = static_cast<int>(nv * (nu + 1) + nu * (nv + 1));
}

TessResultTable* mesher::makeGridHeader(Element surface, int& handle, int& error) {
  auto* header = makeTable(sizeof(int), TessResultTable::kWords, handle, error).record<TessResultTable>();
  if (!header) return nullptr;
  header->type = ElementType::Surface;
  header->element = header->surface = surface;
  header->groupCount = 1;
  return header;
}

// `steps` holds the failure numbers of the caller: the first for a table that cannot be made, the
// second for one that cannot be found again afterwards.
Fault mesher::makeSingleNode(int result, int TessResultTable::*field, std::pair<int, int> steps) {
  int error = 0;
  if (!makeTableOf(result, field, sizeof(TessNode), 1, error)) return {steps.first, error};
  const TessResultTable* header = locateResult(result, error);
  TessNode* node = header ? locateTable(header->*field, error).record<TessNode>() : nullptr;
  if (!node) return {steps.second, error};
  *node = {TessNode::kSurface, 1, 0, 0, 1, {}};
  return {};
}

int yszpav(const Element& element, GridWindow& window, GridWindow&, int& error) {
  const Report report = Report::icod("YSZPAV", error);
  Element found = 0;
  if (platform::giucnz(element, found, error) != 0) return report.fail(1);

  if (typeOf(found) == ElementType::Surface) {
    int columns = 0, rows = 0, units = 0;
    std::int64_t address = 0;
    if (platform::adrsur(found, columns, rows, units, address) != 1) return report.fail(2, GridStatus::Unusable);
    window = {{{1, 1}, {0, 0}}, {{columns, rows}, {1, 1}}};
    return report.ok();
  }
  if (typeOf(found) != ElementType::Face) return report.fail(3, GridStatus::Unusable);

  float box[4];
  // Tested before `setBounds` converts the bounds to integers; a bound that is not a number fails
  // too. The limit is one above INT16_MAX because the far side of patch 32767 is the bound 32768.
  const auto namesPatch = [](float bound) { return std::abs(bound) <= INT16_MAX + 1; };
  if (platform::volfa1(found, box, error) != 0 || !std::all_of(box, box + 4, namesPatch))
    return report.fail(2, GridStatus::Unusable);
  setBounds(window, 0, box[0], box[1]);
  setBounds(window, 1, box[2], box[3]);
  return report.ok();
}

int yszfon(const Element& surface, const GridWindow& window, const GridFineness& fineness, int& divisions, int& table,
           int& error) {
  // Cleared first, since a failure before `yszndi` would otherwise release whatever handle the
  // caller passed in. On success the divisions are left to the caller.
  divisions = 0;
  const Fault fault = buildGrid(surface, window, fineness, divisions, table);
  if (fault) {
    discardResult(table);
    discardTable(divisions);
  }
  return Report::icod("YSZFON", error).finish(fault);
}

int yszndi(const Element& surface, const GridWindow& window, const GridWindow&, const GridFineness& fineness,
           int& divisions, int& error) {
  const Report report = Report::icod("YSZNDI", error);
  if (!window.isSound()) return report.fail(1, GridStatus::Unusable);
  auto* division = makeTable(sizeof(PatchDivision), window.patchCount(), divisions, error).record<PatchDivision>();
  if (!division) return report.fail(1);

  const Element element = elementOf(surface);
  for (int row : Numbers{window.first.patch[1], window.last.patch[1]})
    for (int column : Numbers{window.first.patch[0], window.last.patch[0]}) {
      const int patch[] = {column, row};
      for (int k : {0, 1}) {
        // Only patches on the rim of the window are cut. From 2.25 to 4.5, patch 2 runs from 0.25
        // to 1, patch 3 from 0 to 1 and patch 4 from 0 to 0.5.
        division->first[k] = patch[k] == window.first.patch[k] ? window.first.fraction[k] : 0;
        division->last[k] = patch[k] == window.last.patch[k] ? window.last.fraction[k] : 1;
      }
      if (platform::yszdi3(element, patch, division->first, division->last, fineness.sag, fineness.step,
                           division->points, error) != 0) {
        discardTable(divisions);
        return report.fail(4);
      }
      ++division;
    }
  return report.ok();
}

int yszsuv(const int& divisions, const GridWindow& window, const GridWindow&, int& parameters, int& nu, int& nv,
           int& error) {
  const Report report = Report::icod("YSZSUV", error);
  return report.unlessOutOfMemory([&] {
    const Table<PatchDivision> records = locateTable(divisions, error).as<PatchDivision>();
    if (error != 0) return report.fail(1);
    if (!window.isSound() || records.size() < window.patchCount()) return report.fail(1, GridStatus::Unusable);

    const Divisions patches{records, window};
    const GridSize size{patches.merge(0), patches.merge(1)};
    // The sizes are still 64-bit here, so this test has to come before they are narrowed to `nu`
    // and `nv`.
    if (!size.fits()) return report.fail(2, Status::NoMemory);
    nu = static_cast<int>(size.nu);
    nv = static_cast<int>(size.nv);
    // The divisions are read before the parameter table is made, which may move them.
    const std::vector<Divisions::Line> columns = patches.lines(0), rows = patches.lines(1);
    auto* parameter = makeTable(sizeof(TessParameter), size.points(), parameters, error).record<TessParameter>();
    if (!parameter) return report.fail(2);

    // Columns vary fastest, which gives the point in column i and row j the number (j - 1) * (nu +
    // 1) + i that `yszgri` uses for its bars.
    for (const Divisions::Line& row : rows)
      for (const Divisions::Line& column : columns)
        *parameter++ = {{column.fraction, row.fraction}, column.patch, row.patch, 1};
    return report.ok();
  });
}

int yszgri(const int& nu, const int& nv, TessBar* bars, void* cells, int& error) {
  constexpr int kCellUnits = TessCell::unitsFor(1, 4);
  constexpr std::int16_t kGridStyle = 10;
  // Numbers start at 1, and the bars along u come before those along v. For `nu` 3 and `nv` 2,
  // points are 1 to 12, bars along u 1 to 9 and bars along v 10 to 17. Cell (2, 1) then has the
  // loop 2, 14, 5, 12.
  const auto point = [&](int i, int j) { return (j - 1) * (nu + 1) + i; };
  const auto barAlongU = [&](int i, int j) { return (j - 1) * nu + i; };
  const auto barAlongV = [&](int i, int j) { return nu * (nv + 1) + (i - 1) * nv + j; };
  const auto bar = [](int from, int to, bool onBorder, bool reversed) {
    return TessBar{reversed ? to : from, reversed ? from : to, onBorder ? BarKind::Border : BarKind::Inner};
  };

  // The top row is reversed here and the left column below, so that the border bars run
  // counterclockwise round the grid in the parameter plane.
  for (int j : oneTo(nv + 1))
    for (int i : oneTo(nu)) *bars++ = bar(point(i, j), point(i + 1, j), j == 1 || j == nv + 1, j == nv + 1);
  // `j` varies fastest here, unlike above, because the bars are written in sequence and have to
  // land on the numbers of `barAlongV`.
  for (int i : oneTo(nu + 1))
    for (int j : oneTo(nv)) *bars++ = bar(point(i, j), point(i, j + 1), i == 1 || i == nu + 1, i == 1);

  // Cells lie end to end, and `next` is the unit of the following cell, counted from 1. The last
  // cell has 0, which ends the chain.
  int unit = 1;
  for (int j : oneTo(nv))
    for (int i : oneTo(nu)) {
      TessCell& cell = *reinterpret_cast<TessCell*>(entryAt<double>(cells, unit));
      unit += kCellUnits;
      cell = {0, kGridStyle, kCellUnits, i == nu && j == nv ? 0 : unit, 1, {}};
      // The count comes first, then the sides at low v, high u, high v and low u. The numbers
      // carry no sign, even where a bar runs against the loop.
      const int loop[] = {4, barAlongU(i, j), barAlongV(i + 1, j), barAlongU(i, j + 1), barAlongV(i, j)};
      std::memcpy(cell.loopWords(), loop, sizeof loop);
    }
  return error = 0;
}

int yszs3d(const Element& surface, const int& pointCount, const int& parameters, int& points, int& error) {
  const Fault fault = evaluatePoints(surface, pointCount, parameters, points);
  // A failure halfway leaves a partly filled table, which is released here so that the caller gets
  // either all points or none.
  if (fault) discardTable(points);
  return Report::icod("YSZS3D", error).finish(fault);
}

}  // namespace yelt
