// The providers turn the elements of the model into the pieces that the engine draws, one family for each kind.
//
// A piece provider (`...nfr`) fills `list`, an empty descriptor, with an HlrPieceList in `data` and gives the number of
// its pieces; after a failure the descriptor is empty again. `placement` applies when bit 0 of `placed` is set. Of
// `piece`, the element, its type, its subtype and its visual word are known.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

// Solids

/// Meshes the faces of an exact solid that may be seen.
YELT_ROUTINE int soxnfr(const char* label, const hlr::HlrFrRecord& piece, int& placed, const hlr::Placement& placement,
                        int& count, WorkArrayDescriptor& list, int& error, int labelLength);

/// The view of form `number` of a faceted solid. `graphic` is the running base of its labels.
YELT_ROUTINE int solkgr(const hlr::HlrFrRecord& piece, const int& number, const WorkArrayDescriptor& list, int& graphic,
                        WorkArrayDescriptor& view, int& error);

/// Sets the attribute of one face of a packed solid, or with face 0 of all. A face that it lacks is no failure.
YELT_ROUTINE int socofr(PackedPolySolid& solid, const int& attribute, const int& face, int& error);

// Faces and surfaces

/// `noBox` becomes 0 once the box is set.
YELT_ROUTINE int bipbel(const Element& element, FloatBox& box, int& noBox, int& error);
YELT_ROUTINE int bipbfr(const hlr::HlrFrRecord& piece, const int& number, const WorkArrayDescriptor& list,
                        FloatBox& box, int& error);
YELT_ROUTINE int bipnfr(const char* label, const hlr::HlrFrRecord& piece, int& placed, const hlr::Placement& placement,
                        int& count, WorkArrayDescriptor& list, int& error, int labelLength);
/// The class and the view of the first piece of a surface.
YELT_ROUTINE int bipcfr(const int& type, const WorkArrayDescriptor& list, int& pieceClass, WorkArrayDescriptor& view,
                        int& error);

// Bodies and item groups

YELT_ROUTINE int skinfr(const char* label, const hlr::HlrFrRecord& piece, int& placed, const hlr::Placement& placement,
                        int& count, WorkArrayDescriptor& list, int& error, int labelLength);
/// The box of the parent of a rank, or with rank 0 of all items; `empty` is 1 when there are none.
YELT_ROUTINE int itmbel(const Element& element, const int& rank, FloatBox& box, int& empty, int& error);
YELT_ROUTINE int itmnfr(const char* label, const hlr::HlrFrRecord& piece, int& placed, const hlr::Placement& placement,
                        int& count, WorkArrayDescriptor& list, int& error, int labelLength);

// Elements that the host expands into faceted forms. Their array of forms is no HlrPieceList, and the start of a view
// into it leaves out the offset of the data zone, which the engine adds.

YELT_ROUTINE int grnxfa(const Element& element, int& faceCount, int& error, const int& sizingPass);
YELT_ROUTINE int grnnfr(const Element& element, int& count, WorkArrayDescriptor& forms, int& error);
YELT_ROUTINE int grncfr(const int& number, const WorkArrayDescriptor& forms, int& pieceClass, WorkArrayDescriptor& view,
                        int& graphic, hlr::Matrix4& pieceMatrix, int& error);

}  // namespace yelt
