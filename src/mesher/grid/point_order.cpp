/*
 * Renumbers the points of the loaded patch by where they lie on its grid, then makes segments and
 * collapsed curves name the new numbers. One pass over the points for each kind of place gives out
 * the numbers; the records are then copied into the run's spare array, which changes places with
 * the patch's own. References are renumbered before that swap, because their check needs the old
 * table.
 */
#include "mesher/grid/point_order.h"

#include <vector>

#include "mesher/grid/tessellator.h"
#include "mesher/run.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

enum class Place { None, Node, OnULine, OnVLine, InCell };

Place placeOf(const PatchPointRecord& point) {
  if (point.cell[kV] < 1) return Place::None;
  if (point.fraction[kU] == 0) return point.fraction[kV] == 0 ? Place::Node : Place::OnULine;
  return point.fraction[kV] == 0 ? Place::OnVLine : Place::InCell;
}

}  // namespace

int yszft1(int& error) {
  constexpr int kSpareRecords = 10;
  const Report report = Report::icod("YSZFT1", error);
  return report.unlessOutOfMemory([&] {
    PatchContext& patch = loadedContext();
    const int columns = patch.lineCount[kU], rows = patch.lineCount[kV];

    std::vector<int> newNumbers(patch.points.size() + 1);
    int count = columns * rows;
    for (Place place : {Place::Node, Place::OnULine, Place::OnVLine, Place::InCell})
      for (int number : patch.points.numbers()) {
        const PatchPointRecord& point = patch.points[number];
        if (placeOf(point) != place) continue;
        if (place == Place::Node && (point.cell[kU] < 1 || point.cell[kU] > columns || point.cell[kV] > rows))
          return report.fail(2, Status::OutOfOrder);
        // With 4 columns and 3 rows, the node at column 3 of row 2 gets 1 * 4 + 3 = 7, and the
        // first point off the nodes gets 13.
        newNumbers[number] = place == Place::Node ? (point.cell[kV] - 1) * columns + point.cell[kU] : ++count;
      }

    WorkArray<PatchPointRecord>& ordered = run.sparePoints;
    if (!ordered.reserve(count + kSpareRecords) || !ordered.assign(count, {})) return report.fail(1, Status::NoMemory);
    for (int number : patch.points.numbers())
      if (const int place = newNumbers[number]) {
        ordered[place] = patch.points[number];
        ordered[place].number = place;
      }

    const auto renumber = [&](int& point) {
      // A dropped point's new number is 0; a number outside the old table stays as it is.
      if (patch.points.has(point)) point = newNumbers[point];
    };
    for (PatchSegmentRecord& segment : patch.segments) {
      renumber(segment.start);
      renumber(segment.end);
    }
    for (PatchCurveRecord& curve : patch.curves)
      if (curve.collapsed) renumber(curve.point);
    patch.points.swap(ordered);
    return report.ok();
  });
}

int ysznus(const int&, const int* item, int& first, int& error) {
  const Report report = Report::icod("YSZNUS", error);
  // On this failure `first` is left as it was.
  if (item[2] < 0) return report.fail(1, GridStatus::Refused);
  first = item[0];
  return report.ok();
}

}  // namespace yelt
