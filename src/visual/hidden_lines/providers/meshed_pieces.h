// The one way by which whatever is curved reaches the engine.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Meshes faces of some solids or bodies, with the mesher's options as they stand, and writes an HlrPieceList in
/// `base`: a face piece for each face, identified by it, then a piece for each curve around them. The pieces' number
/// words are left 0.
///
/// The lists of faces, serials, names and attributes run through all the solids. `names` is read only with bit 0 of
/// `named`. A face gives a piece just when its serial is positive on return; the others' serials are then 0.
YELT_ROUTINE int yszhlr(const int& solidCount, const Element* solids, const Element* faces, const int* faceCounts,
                        const int& named, const int* attributes, const int* names, int* serials, const double& sag,
                        const double& step, const void* base, WorkArrayDescriptor& list, int& error);

}  // namespace yelt
