// The two orderings of the pieces: by class before the work tables are built, by depth after. Both are stable, so that
// the order of the output depends on the scene alone.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

/// Sorts the pieces by class, and the wires among them by element.
YELT_ROUTINE int vshtri(const Table<hlr::HlrFrRecord>& pieces, hlr::HlrRunCounts& counts, int& status);

/// Finds where the classes end among the first `counts.pieces` of the pieces sorted by class. The polylines are set
/// apart only with `polylinePass`, and when there is a solid-like piece.
YELT_ROUTINE int vshtr2(const int& polylinePass, const hlr::HlrFrRecord* pieces, hlr::HlrRunCounts& counts,
                        int& status);

/// With more than one solid-like piece: leaves out the dropped ones, puts the body rows of the solid-like pieces and
/// of the polylines in order of depth, nearest first, and then the pieces in order of their elements.
YELT_ROUTINE int vshtr1(const Table<hlr::HlrFrRecord>& pieces, hlr::HlrRunCounts& counts, int& status);

/// Makes the SVL rows name the pieces on their sides by their new body rows.
YELT_ROUTINE int vshtr3(const hlr::HlrFrRecord* pieces, const hlr::HlrRunCounts& counts, int& status);

}  // namespace yelt
