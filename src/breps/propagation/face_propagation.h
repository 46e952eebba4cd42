// The faces that can be reached from one face across smooth edges.
#pragma once

#include "breps/tables/topology_access.h"
#include "primitives/host_classes.h"

namespace yelt {

/// Appends the faces reached from `face`, breadth first and itself included; of those that share a label, only the
/// first. The body is a volume, a skin, a solid, a holder or a branch form.
///
/// When `topology` is null one is made for the caller, over the piece that holds the face; any other is used as it is.
/// The walk leaves its marks there, and is stopped by those of an earlier one: ResetZtr() clears them.
YELT_API int RukFacePropagate(Element body, Element face, RukRawCollint* faces, RukTopoloAccess*& topology);

/// One step of that walk, in face records: appends the smooth neighbours of `face` that have no mark yet. One whose
/// label is in the list already is appended negated.
YELT_API int GetFaceAdjTgt(int face, RukTopoloAccess* topology, RukRawCollint& list);

}  // namespace yelt
