// What differs between the kinds of element, each a switch from the type to its provider: one of the engine's own, the
// optional library, or the host. A type that a switch does not serve yields nothing, and is no failure.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

namespace hlr {

/// Whether the element is a solid that is drawn by meshing its exact faces.
bool isExactSolid(Element element, int type);

}  // namespace hlr

/// The element's box in its own frame, unless `boxFromPieces` comes back set.
YELT_ROUTINE int vshbel(const Element& element, const int& type, FloatBox& box, int& boxFromPieces, int& status);

/// About how many face pieces the element will have and, in the sizing pass, how many polylines.
YELT_ROUTINE int vshxfa(const hlr::HlrFrRecord& piece, const int& type, const int& exact, const int& sizingPass,
                        int& faces, int& polylines, int& status);
/// The same from the topology, for a solid, a body or a face.
YELT_ROUTINE int vshxf1(const Element& element, const int& type, const int& exact, int& faces, int& polylines,
                        int& status);
/// The same for one form or body, whose parents are its faces.
YELT_ROUTINE int vshxf2(const Element& element, const int& type, int& faces, int& polylines, int& status);

/// Makes the element's pieces, or takes those that the host keeps for it; a table of the host's that overruns its
/// length gives 3999. The caller releases `list`, also after a failure.
YELT_ROUTINE int vshnfr(const char* label, const hlr::HlrFrRecord& piece, const int& type, int& placed,
                        hlr::Placement& placement, int& count, WorkArrayDescriptor& list, int& status);

// Of piece `number`: its identity, its label, its box and its class. `view` moves on from one piece to the next.

YELT_ROUTINE int vshigf(const hlr::HlrFrRecord& piece, const int& type, const int& number,
                        const WorkArrayDescriptor& list, const WorkArrayDescriptor& view, int& identifier,
                        int& firstSide, int& secondSide, int& flags, int& status);
YELT_ROUTINE int vshkgr(const hlr::HlrFrRecord& piece, const int& type, const int& number,
                        const WorkArrayDescriptor& list, int& graphClass, WorkArrayDescriptor& view, int& status);
YELT_ROUTINE int vshbfr(const hlr::HlrFrRecord& piece, const int& type, const int& number,
                        const WorkArrayDescriptor& list, FloatBox& box, int& status);
YELT_ROUTINE int vshcfr(const char* label, const hlr::HlrFrRecord& piece, const int& type, const int& number,
                        const int& closed, const WorkArrayDescriptor& list, int& pieceClass, WorkArrayDescriptor& view,
                        int& graphClass, hlr::Matrix4& pieceMatrix, int& status);

/// The room that a piece is expected to need in the work tables.
YELT_ROUTINE int vshlfr(const hlr::HlrFrRecord& piece, hlr::TableSizes& sizes, int& status);

}  // namespace yelt
