/*
 * Measures the boxes of a result table from the bottom up. yszblv() takes the points of each
 * cell's outer loop into the box of its patch, joins the patches' boxes into those of the groups,
 * boxes all points for the header, and leaves the contours to yszblc(). Both go through
 * addChain(), which lists a chain's points by yszmas() and enlarges a given box, so each box must
 * be set to kEmptyBox first.
 */
#include "mesher/grid/boxes.h"

#include <algorithm>

#include "mesher/grid/bar_chains.h"
#include "mesher/grid/result_view.h"
#include "mesher/grid/tessellator.h"
#include "platform/maths.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {

using namespace mesher;

namespace {

/// What the host finds in a record that holds nothing.
constexpr FloatBox kEmptyBox{1e35f, -1e35f, 1e35f, -1e35f, 1e35f, -1e35f};

bool boxOfPoints(const Vec3* points, int count, FloatBox& box, int& error) {
  // Points that yield no box count as success, so that they do not stop the whole table.
  return platform::xyzvol(points, count, box, error) == 0 || error == platform::MathsStatus::NoBox;
}

/// Enlarges a box by the points of a chain, listed by a mode of `yszmas`.
Fault addChain(const ResultView& result, Table<const int> chain, int mode, FloatBox& box) {
  int error = 0;
  // The closed mode writes the far end of the last bar as well, one point more than there are
  // bars.
  const int count = chain.size() + (mode == ChainOutput::ClosedCoordinates);
  ScratchArray<Vec3, 100> points;
  if (!points.obtain(count)) return {7, Status::NoMemory};
  if (yszmas(mode, chain.size(), chain.data(), result.bars.data(), result.points.data(), nullptr, points.data(),
             error) != 0)
    return {5, error};
  FloatBox chainBox;
  if (!boxOfPoints(points.data(), count, chainBox, error)) return {6, error};
  box.addBox(chainBox);
  return {};
}

}  // namespace

int yszblv(const int& table, int& error) {
  const Report report = Report::icod("YSZBLV", error);
  ResultView result;
  if (const Fault fault = result.open(table)) return report.fail(fault);

  result.forEachPatch([](TessNode& patch) { patch.box = kEmptyBox; });
  // Holes lie inside the outer loop and cannot enlarge the box, so only the outer bars are
  // measured. That loop ends where it began, which is why the open listing misses no point.
  if (const Fault fault = result.tryEachCell([&](TessNode& patch, const TessCell& cell) {
        if (cell.loopCount < 1) return Fault{};
        return addChain(result, cell.outerBars(), ChainOutput::Coordinates, patch.box);
      }))
    return report.fail(fault);
  // Has to follow the pass over the cells, since a group is measured by the finished boxes of its
  // linked patches.
  for (TessNode& group : result.groups.as<TessNode>()) {
    group.box = kEmptyBox;
    forEachLinked<TessNode>(result.patches, group.first, [&](const TessNode& patch) { group.box.addBox(patch.box); });
  }

  if (!boxOfPoints(result.points.data(), result.header->pointCount, result.header->box, error)) return report.fail(9);
  return yszblc(table, error) != 0 ? report.fail(8) : report.ok();
}

int yszblc(const int& table, int& error) {
  constexpr Fault kUnsound{4, GridStatus::Unusable};
  const Report report = Report::icod("YSZBLC", error);
  return report.unlessOutOfMemory([&] {
    // A result without a contour table has nothing to measure and succeeds before the other tables
    // are opened.
    if (const TessResultTable* header = locateResult(table, error); header && header->contours == 0) return report.ok();
    ResultView result;
    if (const Fault fault = result.open(table)) return report.fail(fault);
    const BlockView contours = locateTable(result.header->contours, error);
    if (!contours) return report.fail(4);

    const auto isBar = [&](int bar) { return bar >= 1 && bar <= result.header->barCount; };
    Fault fault;
    const auto measure = [&](TessContour& contour, const std::vector<TessChain*>& chains) {
      contour.box = kEmptyBox;
      for (TessChain* chain : chains) {
        const Table<int> bars = chain->bars();
        chain->box = kEmptyBox;
        // yszmas() turns away only numbers below 1, so the upper limit must be checked here before
        // a chain is walked.
        if (!std::all_of(bars.begin(), bars.end(), isBar)) fault = kUnsound;
        // After a fault no further chain is measured; the remaining ones are just set to the empty
        // box. A chain may be open, so its far end has to be listed too.
        if (!fault && !bars.empty()) fault = addChain(result, bars, ChainOutput::ClosedCoordinates, chain->box);
        contour.box.addBox(chain->box);
      }
    };
    if (!forEachContour(contours, result.header->contourGroupCount, measure)) return report.fail(kUnsound);
    // The walk over the contours has no early exit for a fault in a chain, so it is handed on
    // here.
    return report.finish(fault);
  });
}

}  // namespace yelt
