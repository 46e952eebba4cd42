/*
 * Narrows down, in two stages, what may cover a part of the drawing. The grid first gives the
 * bodies whose reach meets a body's box, in one list for loops and one for bars. Those lists are
 * then searched for the SVL rows that may cover a single row's box, either directly or through a
 * NearSvls gathered once for a larger box and filtered for each row. The results are candidates by
 * box only, so a listed row need not hide anything.
 */
#include "visual/hidden_lines/visibility/candidates.h"

#include <span>

#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace hlr;

namespace {

/// Calls `visit` once for each body of a layer that may cover `box`: in the first cell that the two have in common.
template <class Visit>
void visitLayer(int layer, const FloatBox& box, Visit visit) {
  BodyGrid& grid = run().grid;
  const BodyGrid::CellRange range = grid.cellsUnder(box);
  const bool nearestFirst = grid.nearestFirst;
  for (int row : Numbers{range.firstRow, range.lastRow})
    for (int column : Numbers{range.firstColumn, range.lastColumn}) {
      const Rows cell = grid.cell(layer, column, row);
      const bool firstColumn = column == range.firstColumn, firstRow = row == range.firstRow;
      for (const BodyGrid::Entry& entry : grid.entries.table().slice(cell.first, cell.count)) {
        // In a nearest-first grid, the entries that follow one behind the box are taken to be
        // behind it too, so the rest of the cell is skipped.
        if (nearestFirst && entry.reach.isBehind(box)) break;
        // A body lies in several cells but must be visited once. If the box spans columns 3 to 6,
        // a body starting in column 5 is met there, and one starting in column 1 is met in column
        // 3, the first of the range. Rows work alike.
        const bool firstMeeting = (firstColumn | (entry.firstColumn == column)) & (firstRow | (entry.firstRow == row));
        if (firstMeeting & entry.reach.mayCover(box)) visit(entry);
      }
    }
}

}  // namespace

void hlr::listCoveringSolids(int mode, const BodyRow& body, CandidateFrList& loopBodies, CandidateFrList& barBodies) {
  if (mode == Search::ReferenceOnly) {
    loopBodies = barBodies = {static_cast<int>(run().scene.frTable[1].bodyRowLink)};
    return;
  }
  loopBodies.clear();
  barBodies.clear();
  visitLayer(BodyGrid::kSolidLayer, body.box, [&](const BodyGrid::Entry& entry) {
    if (entry.hasLoops) loopBodies.push_back(entry.body);
    // A body with loops but no bars gets in here too; its rows drop out later, when the row lists
    // test the count of bars.
    if (entry.hasLoops || entry.hasBars) barBodies.push_back(entry.body);
  });
}

// Appends to the list, so it has to run after listCoveringSolids(), which clears it.
void hlr::addCoveringPolylines(int mode, const BodyRow& body, CandidateFrList& barBodies) {
  if (mode == Search::ReferenceOnly) return;
  visitLayer(BodyGrid::kPolylineLayer, body.box, [&](const BodyGrid::Entry& entry) {
    if (entry.hasBars) barBodies.push_back(entry.body);
  });
}

void hlr::listCoveringSvls(const SvlRow& svl, const CandidateFrList& bodies, Rows SvlRow::*content,
                           CandidateSvlLists& list) {
  HlrCommonState& state = run();
  const Table<const SvlRow> svls = state.work.svls.table();
  const auto reachOf = [&](int n) { return Reach::of(svls[n].box); };
  list.clear();
  for (int number : bodies) {
    const BodyRow& body = state.work.bodies[number];
    if (!mayCover(body.box, svl.box)) continue;
    visitCovering(svl.box, body.svls, state.fine.svlsOfBody, number, reachOf, [&](int n) {
      if ((svls[n].*content).count > 0) list.push_back({reachOf(n), n, number});
      return true;
    });
  }
}

void hlr::listNearSvls(const FloatBox& box, const CandidateFrList& bodies, Rows SvlRow::*content, NearSvls& near) {
  HlrCommonState& state = run();
  const Table<const SvlRow> svls = state.work.svls.table();
  const auto reachOf = [&](int n) { return Reach::of(svls[n].box); };
  near.bodies.clear();
  near.rows.clear();
  for (int number : bodies) {
    const BodyRow& body = state.work.bodies[number];
    if (!mayCover(body.box, box)) continue;
    visitCovering(box, body.svls, state.fine.svlsOfBody, number, reachOf, [&](int n) {
      if ((svls[n].*content).count > 0) near.rows.push_back({reachOf(n), n, number});
      return true;
    });
    // endRow is the running total of rows. Bodies with 3, 0 and 2 rows get 3, 3 and 5, so the body
    // without rows has an empty range.
    near.bodies.push_back({Reach::of(body.box), static_cast<int>(near.rows.size())});
  }
}

// Equal bounds count as within. zMax is not compared, so `inner` may reach nearer to the eye than
// `outer`.
bool hlr::liesWithin(const FloatBox& inner, const FloatBox& outer) {
  return int{inner.xMin >= outer.xMin} & int{inner.xMax <= outer.xMax} & int{inner.yMin >= outer.yMin} &
         int{inner.yMax <= outer.yMax} & int{inner.zMin >= outer.zMin};
}

// Can find only rows that `near` holds, so `near` must have been gathered for a box that takes in
// the one of `svl`.
void hlr::listCoveringSvls(const SvlRow& svl, const NearSvls& near, CandidateSvlLists& list) {
  const ReachTest test{svl.box};
  list.clear();
  int row = 0;
  for (const NearSvls::Body& body : near.bodies) {
    if (test.mayCover(body.reach))
      for (const CandidateSvl& candidate : std::span{near.rows}.subspan(row, body.endRow - row))
        if (test.mayCover(candidate.reach)) list.push_back(candidate);
    // Moves on even when the body was passed over, or the next body's range would start at the
    // wrong row.
    row = body.endRow;
  }
}

int vshsoi(const int& mode, const BodyRow& body, CandidateFrList& loopBodies, CandidateFrList& barBodies,
           const int& withBars, int& status) {
  const Report report = Report::icod("VSHSOI", status);
  return report.unlessOutOfMemory([&] {
    // Without bit 0 of `withBars` the bar list ends up empty, except in ReferenceOnly mode, where
    // it keeps the reference body.
    listCoveringSolids(mode, body, loopBodies, barBodies);
    if (withBars & 1)
      addCoveringPolylines(mode, body, barBodies);
    else if (mode != Search::ReferenceOnly)
      barBodies.clear();
    return report.ok();
  });
}

int vshsvi(const SvlRow& svl, const CandidateFrList& loopBodies, const CandidateFrList& barBodies, const int& withBars,
           CandidateSvlLists& loopSvls, CandidateSvlLists& barSvls) {
  int status = 0;
  return Report::icod("VSHSVI", status).unlessOutOfMemory([&] {
    listCoveringSvls(svl, loopBodies, &SvlRow::loops, loopSvls);
    // Without bit 0, `barSvls` is not touched and keeps its earlier content.
    if (withBars & 1) listCoveringSvls(svl, barBodies, &SvlRow::bars, barSvls);
    return 0;
  });
}

}  // namespace yelt
