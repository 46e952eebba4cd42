/*
 * Holds the one run state and gives its memory back in two halves: the scene with the grid, and
 * the work tables with the indices. Each half is reset by assigning an empty value, so the same
 * calls serve before and after a run, and a second release finds nothing left to do.
 */
#include "visual/hidden_lines/run_state.h"

#include <algorithm>
#include <vector>

#include "history/records/row_filters.h"
#include "support/class_report.h"
#include "support/sorting.h"

namespace yelt {

hlr::HlrCommonState& hlr::theRunState = *new HlrCommonState;

using namespace hlr;

namespace {

/// The pieces of an element share an array, which is released once.
/// Without room for a list, each handle is released where it first appears.
void releaseWhereFirstMet(Table<const HlrFrRecord> pieces) {
  for (auto piece = pieces.begin(); piece != pieces.end(); ++piece) {
    std::int64_t handle = piece->frData.handle;
    const auto sameHandle = [&](const HlrFrRecord& other) { return other.frData.handle == handle; };
    // A copy of the handle is passed, so the record keeps its own for the comparisons that follow.
    if (handle != 0 && std::none_of(pieces.begin(), piece, sameHandle)) platform::detes64(handle);
  }
}

void releasePieceArrays(Table<const HlrFrRecord> pieces) {
  std::vector<int> handles;
  const bool listed = unlessOutOfMemory(false, [&] {
    for (const HlrFrRecord& piece : pieces) {
      const int handle = static_cast<int>(piece.frData.handle);
      if (handle != 0 && (handles.empty() || handles.back() != handle)) handles.push_back(handle);
    }
    if (handles.empty()) return true;
    const int count = static_cast<int>(handles.size());
    int distinct = 0, error = 0;
    // Handles 7, 7, 9, 7 are listed as 7, 9, 7, sorted to 7, 7, 9 and packed to 7, 9.
    sortOnColumn<1>(handles.data(), count, 1);
    tassi4(handles.data(), 1, count, 1, handles.data(), distinct, error);
    handles.resize(distinct);
    return true;
  });
  if (!listed) return releaseWhereFirstMet(pieces);
  for (std::int64_t handle : handles) platform::detes64(handle);
}

}  // namespace

int vshgei(int& status) {
  status = 0;
  return vshgef();
}

int vshiap(int& status) { return vshgei(status); }

int vshgef() {
  // Must come before the scene is emptied, since the handles are read from its piece records.
  releasePieceArrays(run().scene.frTable.table());
  run().scene = {};
  run().grid = {};
  return 0;
}

int vshgin() { return vshgfi(); }

int vshgfi() {
  run().work = {};
  run().piece = {};
  run().fine = {};
  return 0;
}

int vshfin() {
  vshgef();
  return vshgfi();
}

}  // namespace yelt
