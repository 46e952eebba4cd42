// Narrows the scene down to what may cover a bar: once for its body, once for its SVL row, and within a large face once
// more for the bar. Whatever index finds them, the candidates come in the order of the grid's cells and of the tables.
#pragma once

#include <algorithm>
#include <vector>

#include "support/export.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

namespace hlr {

/// Numbers of body rows.
using CandidateFrList = std::vector<int>;

struct CandidateSvl {
  Reach reach;
  int svl;
  int body;
};
/// The rows of one body follow one another.
using CandidateSvlLists = std::vector<CandidateSvl>;

namespace Search {
inline constexpr int Grid = 1;
inline constexpr int ReferenceOnly = 2;
}  // namespace Search

/// Rows up to this many are scanned; more are searched through an index.
inline constexpr int kLongestScan = 64;

/// Calls `visit` for each of `rows` whose reach may cover `box`, in their order, until it returns false. Many rows are
/// searched through an index, which is kept in `indices` under `owner`.
template <class ReachOf, class Visit>
void visitCovering(const FloatBox& box, Rows rows, FineIndices::ByRow& indices, int owner, ReachOf reachOf,
                   Visit visit) {
  if (rows.count <= kLongestScan) {
    const ReachTest test{box};
    for (int row : rows.numbers())
      if (test.mayCover(reachOf(row)) && !visit(row)) return;
    return;
  }
  auto index = indices.find(owner);
  if (index == indices.end()) {
    std::vector<BoxIndex::Item> items;
    items.reserve(rows.count);
    for (int row : rows.numbers()) items.push_back({reachOf(row), row});
    index = indices.emplace(owner, std::move(items)).first;
  }
  index->second.visitCovering(box, visit);
}

/// The same, for rows whose reaches are kept by number in `reaches`, which holds those of the numbers below `reachEnd`.
template <class Visit>
void visitCovering(const FloatBox& box, Rows rows, FineIndices::ByRow& indices, int owner, const ReachColumns& reaches,
                   int reachEnd, Visit visit) {
  if (rows.count <= kLongestScan) {
    // The scan tests four reaches at a time: it goes on over the numbers after the rows, if there are any, to test the
    // last of them so, and passes over what it finds there.
    const int end = rows.first + rows.count;
    const int scanEnd = std::min(rows.first + (rows.count + 3) / 4 * 4, reachEnd);
    reaches.visitCovering(box, rows.first, std::max(end, scanEnd), [&](int n) { return n >= end || visit(n); });
    return;
  }
  visitCovering(
      box, rows, indices, owner, [&](int row) { return reaches[row]; }, visit);
}

/// Calls `visit(loop, candidate)` for each loop of the candidates that may cover `box`, until it returns false.
template <class Visit>
void visitLoopsOver(const FloatBox& box, const CandidateSvlLists& candidates, Visit visit) {
  HlrCommonState& state = run();
  const Table<const LoopRow> loops = state.work.loops.table();
  const ReachTest test{box};
  bool goOn = true;
  for (const CandidateSvl& candidate : candidates) {
    if (!test.mayCover(candidate.reach)) continue;
    visitCovering(
        box, state.work.svls[candidate.svl].loops, state.fine.loopsOfSvl, candidate.svl,
        [&](int n) { return Reach::of(loops[n].box); }, [&](int n) { return goOn = visit(loops[n], candidate); });
    if (!goOn) return;
  }
}

/// What `vshsoi` lists, in two steps, so that the bars can be asked for later: the bodies with loops, and the
/// solid-like bodies with loops or bars.
void listCoveringSolids(int mode, const BodyRow& body, CandidateFrList& loopBodies, CandidateFrList& barBodies);
/// Then the polylines, after those.
void addCoveringPolylines(int mode, const BodyRow& body, CandidateFrList& barBodies);

/// What `vshsvi` lists: the rows of `bodies` that may cover `svl` and have some of `content`.
void listCoveringSvls(const SvlRow& svl, const CandidateFrList& bodies, Rows SvlRow::*content, CandidateSvlLists& list);

/// The rows of some bodies that may cover a box, body by body.
struct NearSvls {
  struct Body {
    Reach reach;
    int endRow;  ///< in `rows`, after those of the body
  };
  std::vector<Body> bodies;
  CandidateSvlLists rows;
};
/// The rows of `bodies` that may cover `box` and have some of `content`, in the order of listCoveringSvls(). What
/// may cover a box may cover any box within it: for a row within `box`, listCoveringSvls() lists some of these.
void listNearSvls(const FloatBox& box, const CandidateFrList& bodies, Rows SvlRow::*content, NearSvls& near);
/// Whether `inner` lies within `outer`, as far as the sides that decide whether a reach may cover it.
bool liesWithin(const FloatBox& inner, const FloatBox& outer);
/// What listCoveringSvls() lists for `svl`, from `near`, listed for a box within which `svl` lies.
void listCoveringSvls(const SvlRow& svl, const NearSvls& near, CandidateSvlLists& list);

}  // namespace hlr

/// Lists the bodies that may cover `body`, itself among them: those with loops, and with bit 0 of `withBars` those
/// with loops or bars. `mode` is a Search. Fails with 36 when the lists cannot grow.
YELT_ROUTINE int vshsoi(const int& mode, const hlr::BodyRow& body, hlr::CandidateFrList& loopBodies,
                        hlr::CandidateFrList& barBodies, const int& withBars, int& status);

/// Lists the rows of those bodies that may cover `svl` with their loops, and with bit 0 of `withBars` with their bars.
/// Returns 1, reported with 36, when the lists cannot grow.
YELT_ROUTINE int vshsvi(const hlr::SvlRow& svl, const hlr::CandidateFrList& loopBodies,
                        const hlr::CandidateFrList& barBodies, const int& withBars, hlr::CandidateSvlLists& loopSvls,
                        hlr::CandidateSvlLists& barSvls);

}  // namespace yelt
