/*
 * Builds one grid of points, bars and cells over all patches of a spline surface. The class first
 * settles how many points each patch column and row gets, which fixes the size of every table,
 * then has `yszfo3` evaluate patch after patch into the shared point grid, and lastly has the bars
 * and cells laid over it. Neighbouring patches share their border points, so each leaves its far
 * sides to the next one unless it lies at the edge of the surface. Addresses are taken only after
 * the tables of a stage have been made, since making one may move the others.
 */
#include "mesher/grid/spline_grid.h"

#include <algorithm>
#include <cmath>

#include "mesher/grid/boxes.h"
#include "mesher/grid/patch_grid.h"
#include "platform/surface_grids.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {

using namespace mesher;

namespace {

/// Every table made may move the others, the header among them, so tables are named by handle and found when used.
class SplineGrid {
 public:
  SplineGrid(Element surface, int table, double sag) : surface_(surface), table_(table), sag_(sag) {}

  // `chooseCounts` has to run first, because all later sizes come from `size_`. The fault steps
  // tell the stages apart for the caller's report.
  Fault build(int withNormals) {
    using Header = TessResultTable;
    if (const Fault fault = chooseCounts()) return fault;
    if (const Fault fault = evaluate(withNormals)) return fault;

    if (const Fault fault = makeSingleNode(table_, &Header::groups, {5, 6})) return fault;
    if (const Fault fault = makeSingleNode(table_, &Header::patches, {13, 14})) return fault;
    if (!makeTableOf(table_, &Header::bars, sizeof(TessBar), size_.barRoom(), error_)) return {7, error_};
    if (!makeTableOf(table_, &Header::cells, kUnitBytes, size_.cellRoom(), error_)) return {9, error_};
    // Located only now that the last table exists; an address from before could be stale.
    Header* header = locateResult(table_, error_);
    if (!header) return {4, error_};
    size_.writeCounts(*header);
    const BlockView bars = locateTable(header->bars, error_), cells = locateTable(header->cells, error_);
    if (!bars || !cells) return {bars ? 10 : 8, error_};
    if (yszgri(width() - 1, height() - 1, bars.record<TessBar>(), cells.data(), error_) != 0) return {11, error_};
    return {};
  }

 private:
  int columns() const { return patchCounts_[0]; }
  int rows() const { return patchCounts_[1]; }
  int& pointsOfColumn(int column) { return counts_[column]; }
  // Columns and rows share one array, numbered from 1: with 3 columns and 2 rows, entries 1 to 3
  // are the columns and 4 and 5 the rows.
  int& pointsOfRow(int row) { return counts_[columns() + row]; }
  // `size_` counts intervals, and a line of points has one more than that.
  int width() const { return static_cast<int>(size_.nu) + 1; }
  int height() const { return static_cast<int>(size_.nv) + 1; }

  Fault chooseCounts() {
    if (platform::ysrsel(surface_, patchCounts_, error_) != 0) return {2, error_};
    if (!counts_.assign(columns() + rows(), 0)) return {1, Status::NoMemory};
    for (int column : oneTo(columns()))
      for (int row : oneTo(rows())) {
        const int patch[] = {column, row};
        int needed[2] = {};
        if (platform::yprndi(surface_, patch, 1, needed, error_) != 0) return {2, error_};
        // A grid line runs through all patches of its column, so the most demanding patch decides:
        // needs of 5 and 9 points give 9 to both.
        pointsOfColumn(column) = std::max(pointsOfColumn(column), pointsAtSag(needed[0], sag_));
        pointsOfRow(row) = std::max(pointsOfRow(row), pointsAtSag(needed[1], sag_));
      }
    // Border points are shared, so a patch adds one interval fewer than it has points. Columns of
    // 5 and 4 points give 4 + 3 = 7 intervals and a grid 8 points wide.
    for (int column : oneTo(columns())) size_.nu += pointsOfColumn(column) - 1;
    for (int row : oneTo(rows())) size_.nv += pointsOfRow(row) - 1;
    return size_.fits() ? Fault{} : Fault{1, Status::NoMemory};
  }

  Fault evaluate(int withNormals) {
    using Header = TessResultTable;
    const int count = size_.points();
    // All three tables are made before any address is taken below.
    if (!makeTableOf(table_, &Header::points, sizeof(Vec3), count, error_) ||
        !makeTableOf(table_, &Header::parameters, sizeof(TessParameter), count, error_) ||
        (withNormals == 1 && !makeTableOf(table_, &Header::normals, sizeof(double), 3 * count, error_)))
      return {1, error_};
    Header* header = locateResult(table_, error_);
    if (!header) return {4, error_};
    if (withNormals == 1) header->normalCount = count;
    Vec3* points = locateTable(header->points, error_).record<Vec3>();
    auto* parameters = locateTable(header->parameters, error_).record<TessParameter>();
    Vec3* normals = withNormals == 1 ? locateTable(header->normals, error_).record<Vec3>() : nullptr;
    if (!points || !parameters || (withNormals == 1 && !normals)) return {1, error_};

    int startRow = 1;
    for (int row : oneTo(rows())) {
      int startColumn = 1;
      for (int column : oneTo(columns())) {
        const int patch[] = {column, row};
        // Only the last column and the last row write their far side. Elsewhere the next patch
        // writes those points, so each grid point is written once.
        const int keeps =
            (column == columns() ? PatchKeeps::LastColumn : 0) | (row == rows() ? PatchKeeps::LastRow : 0);
        if (yszfo3(surface_, patch, points, normals, withNormals, parameters, parameters, 1, width(), height(),
                   pointsOfColumn(column), pointsOfRow(row), startColumn, startRow, keeps, error_) != 0)
          return {2, error_};
        // The next patch starts on the shared border: after 5 points from column 1, of which 1 to
        // 4 were written, it begins at column 5.
        startColumn += pointsOfColumn(column) - 1;
      }
      startRow += pointsOfRow(row) - 1;
    }
    return {};
  }

  Element surface_;
  int table_;
  double sag_;
  int patchCounts_[2] = {};
  WorkArray<int> counts_;
  GridSize size_;
  int error_ = 0;
};

}  // namespace

// The sag of a chord falls with the square of its length.
int mesher::pointsAtSag(int referenceCount, double sag) {
  // At a quarter of the reference sag, a count of 10 becomes 10 * 2 + 1 = 21. A NaN fails the
  // comparison below and gives 2, and an infinite count is capped before the cast, which could not
  // represent it.
  const double count = referenceCount * std::sqrt(referenceSag() / sag) + 1;
  return count >= 2 ? static_cast<int>(std::min(count, double{INT_MAX})) : 2;
}

int yszsnu(const Element& surface, const double& sag, const double& step, const int& withNormals, int& table,
           int& error) {
  const Report report = Report::icod("YSZSNU", error);
  TessResultTable* header = makeGridHeader(surface, table, error);
  if (!header) return report.fail(3);
  // The header is filled in before `build`, whose new tables may move it and leave this pointer
  // stale.
  header->sag = header->sagCopy = sag;
  header->step = header->stepCopy = step;
  header->complete = 1;

  if (const Fault fault = SplineGrid{elementOf(surface), table, sag}.build(withNormals)) return report.fail(fault);
  return yszblv(table, error) != 0 ? report.fail(12) : report.ok();
}

int yszfo3(const Element& surface, const int* patch, Vec3* points, Vec3* normals, const int& withNormals,
           TessParameter* parameters, TessParameter*, const int& withParameters, const int& gridWidth,
           const int& gridHeight, const int& alongU, const int& alongV, const int& startColumn, const int& startRow,
           const int& keeps, int& error) {
  constexpr int kMarks = 1 << 16;  // two 16-bit marks, 0 and 1
  constexpr int kSideKept[] = {PatchKeeps::LastColumn, PatchKeeps::LastRow};
  const Report report = Report::icod("YSZFO3", error);

  Vec2 first, last, spacing;
  if (platform::yprlim(surface, patch, first, last, error) != 0) return report.fail(2);
  int counts[] = {alongU, alongV};
  if (alongU < 1 || alongV < 1) return report.fail(1, Status::BadArgument);
  for (int k : {0, 1}) {
    // The spacing comes from the full count, before a far side is dropped, so that leaving it out
    // does not shift the other points. From 0 to 1 with 5 points it is 0.25; without the last one,
    // 4 points run from 0 to 0.75.
    if (counts[k] > 1) spacing[k] = (last[k] - first[k]) / (counts[k] - 1);
    if ((keeps & kSideKept[k]) != 0) continue;
    --counts[k];
    last[k] -= spacing[k];
  }
  // Tested with the reduced counts, since only those points are written. In a grid 8 wide, a patch
  // that starts at column 5 may write 4 columns. The 64-bit terms keep the sums from overflowing.
  if (startColumn < 1 || startRow < 1 || counts[0] > std::int64_t{gridWidth} - startColumn + 1 ||
      counts[1] > std::int64_t{gridHeight} - startRow + 1)
    return report.fail(1, Status::BadArgument);

  const std::int64_t count = std::int64_t{counts[0]} * counts[1];
  ScratchArray<Vec3, 100> patchPoints, patchNormals;
  if (count > INT_MAX || !patchPoints.obtain(static_cast<int>(count)) ||
      (withNormals == 1 && !patchNormals.obtain(static_cast<int>(count))))
    return report.fail(1, Status::NoMemory);
  const int mode = withNormals == 1 ? platform::GridValues::PointsAndNormals : platform::GridValues::Points;
  if (platform::yssnca(surface, patch, counts, first, last, mode, patchPoints.data(), patchNormals.data(), error) !=
      0) {
    // Missing normals do not fail the patch: its points are still used, and the normals are filled
    // with a fixed direction.
    if (error != platform::SurfaceStatus::NoNormals) return report.fail(3);
    if (withNormals == 1) std::fill_n(patchNormals.data(), count, Vec3{1, 0, 0});
  }

  for (int l = 0, source = 0; l < counts[1]; ++l)
    for (int k = 0; k < counts[0]; ++k, ++source) {
      // The source is packed row by row, while the target steps by the whole grid width. With a
      // width of 8 and a start at column 5, row 1, the first point of the second patch row (l = 1,
      // k = 0) goes to index 1 * 8 + 5 - 1 = 12.
      const std::int64_t target = std::int64_t{startRow + l - 1} * gridWidth + startColumn + k - 1;
      points[target] = patchPoints.data()[source];
      if (withNormals == 1) normals[target] = patchNormals.data()[source];
      if (withParameters == 1)
        parameters[target] = {first + Vec2{k * spacing.x, l * spacing.y}, static_cast<std::int16_t>(patch[0]),
                              static_cast<std::int16_t>(patch[1]), kMarks};
    }
  return report.ok();
}

}  // namespace yelt
