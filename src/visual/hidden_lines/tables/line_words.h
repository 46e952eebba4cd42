// The visual words with which lines go out.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

namespace hlr::LineBit {
inline constexpr int DrawsHidden = 1 << 0;
inline constexpr int DrawsFacets = 1 << 2;
inline constexpr int HidesLines = 1 << 3;
}  // namespace hlr::LineBit

/// The words for the lines of a face, from its attribute word, its instance's visual word and the run's display word.
YELT_ROUTINE int vshcsv(const int& attribute, const hlr::HlrFrRecord& piece, hlr::LineWords& words, int& status);

}  // namespace yelt
