// The normals of a grid's points.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Fills the table `normals` with the unit normal of a plane or patch surface, given by its designation, at each
/// parameter record; a `sign` of -1 reverses them. The table is made when it is 0, and remade when it is too small.
/// Unlike `ysynor` it fails, with 4710, at a point without a normal.
YELT_ROUTINE int ysznor(const Element& surface, const int& pointCount, const int& parameters, const int& sign,
                        int& normals, int& error);

}  // namespace yelt
