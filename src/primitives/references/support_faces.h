// The two faces of a B-rep edge, in the order in which a path names them.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// The faces on either side of an edge of a solid or form; 0 and 0 after a failure. Without a path, the face of the
/// lower (irel, djrel) comes first.
///
/// The first is negated when the edge runs against its boundary. For a chamfer, and always when OLD_IREDGE_ORIENT is
/// defined, each face is instead negated when the normal of its surface points into the material.
YELT_API int FacesFromCurveBody(Element path, Element context, Element body, Element edge, Element& face1,
                                Element& face2);

// In the next two, A and B are the names in the faces' labels, 1 and 2 those in the path.

/// Whether the faces must be exchanged, when only one of them has kept its name.
YELT_API int FindIJrelLoupe(Element solid, int irelA, int djrelA, int irel1, int djrel1, int irelB, int djrelB,
                            int irel2, int djrel2, int& swap);
/// Renames a face of the path that the solid has merged into a face of the primitive of A or B.
YELT_API int FindIJrelSimplif(Element solid, int irelA, int djrelA, int& irel1, int& djrel1, int irelB, int djrelB,
                              int& irel2, int& djrel2);

}  // namespace yelt
