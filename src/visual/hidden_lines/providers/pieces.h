// What the engine asks about one piece of an element, numbered from 1: the face pieces first, then the polylines.
//
// The pieces of a list are visited in order, and each is found from the view of the one before. `piece` is the record
// being built, of which the element, its type and its subtype are known.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

/// The identifier and the sides of a piece of a list; `contour` is 1 for a polyline that starts with a sharp edge.
YELT_ROUTINE int soxigf(const hlr::HlrFrRecord& piece, const int& number, const WorkArrayDescriptor& list,
                        const WorkArrayDescriptor& previousView, int& identifier, int& firstSide, int& secondSide,
                        int& contour, int& error);

/// Moves `view` on to a piece of a list, and gives that piece's number word.
YELT_ROUTINE int soxkgr(const hlr::HlrFrRecord& piece, const int& number, const WorkArrayDescriptor& list, int& graphic,
                        WorkArrayDescriptor& view, int& error);

// The class of the piece at `view`. The number word of a listed piece is its one label, which the negation says.

/// For solids and face sets. With bit 0 of `closed`, a solid is taken for closed even if some faces are not shown.
YELT_ROUTINE int solcfr(const char* label, const hlr::HlrFrRecord& piece, const int& type, const int& number,
                        const int& closed, const WorkArrayDescriptor& list, int& pieceClass, WorkArrayDescriptor& view,
                        int& graphic, hlr::Matrix4& pieceMatrix, int& error, int labelLength);

/// For faces, bodies, item groups and the host's instances.
YELT_ROUTINE int skicfr(const int& type, const int& number, const WorkArrayDescriptor& list, int& pieceClass,
                        const WorkArrayDescriptor& view, int& graphic, int& error);

}  // namespace yelt
