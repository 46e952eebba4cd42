// Chooses, for the body that was started last, the loops that can hide and the edges that are drawn.
//
// Each builder completes an SVL row of which the caller has set the label and the line words, and appends the row's
// loops and bars to their tables. `accepted` tells whether it has any; the caller then appends the row.
#pragma once

#include "faceted/edge_records.h"
#include "support/export.h"
#include "visual/hidden_lines/records.h"
#include "visual/hidden_lines/tables/facing.h"

namespace yelt {

/// Bits that say which edges become bars besides the sharp ones in front and the silhouettes.
namespace hlr::BarMode {
inline constexpr int Hidden = 1;
inline constexpr int Facets = 2;
}  // namespace hlr::BarMode

/// The second face of an edge record once the edge has been dealt with in its face's own row.
inline constexpr int kEdgeTaken = -1;

/// One face of the solid-like piece at `place`: its hiding loops, and the edges that it shares with no other face.
YELT_ROUTINE int vshsvl(const hlr::HlrFrRecord& piece, const PolyFace& face, const int& place, const int& faceNumber,
                        const int& barMode, hlr::SvlRow& row, bool& accepted, int& status);

/// The edges between the two faces of sorted edge record `record`, which moves on to the next pair.
YELT_ROUTINE int vshsvb(const hlr::HlrFrRecord& piece, int& record, const int& place, const int& barMode,
                        hlr::SvlRow& row, bool& accepted, int& status);

/// A wire of the face piece at `place`.
YELT_ROUTINE int vshsvf(const hlr::HlrFrRecord& wire, const int& place, hlr::SvlRow& row, bool& accepted, int& status);

/// One face of a polyline, or of other lines.
YELT_ROUTINE int vshlsv(const hlr::HlrFrRecord& piece, const PolyFace& face, const int& place, const int& faceNumber,
                        const int& barMode, hlr::SideMap& sides, hlr::SvlRow& row, bool& accepted, int& status);

/// Whether a loop with that box hides anything in the window, and if so its plane and box in `row`.
YELT_ROUTINE int vshfcc(const int& loopNumber, const int& faceNumber, hlr::LoopRow& row, const bool& edgeInWindow,
                        const FloatBox& box, bool& accepted, int& status);

/// Whether an edge of a solid-like body is drawn, and as what bar.
YELT_ROUTINE int vshbat(const EdgeFaceRecord& record, hlr::BarRow& bar, const int& barMode, bool& accepted,
                        int& status);

/// The same for an edge in `loop` of a polyline or of other lines. `sameFacing` is set for an edge of thickness that is
/// no silhouette.
YELT_ROUTINE int vshbpl(const PolyLoop& loop, const int& edge, hlr::BarRow& bar, const int& barMode,
                        hlr::SideMap& sides, bool& accepted, bool& sameFacing, int& status);

}  // namespace yelt
