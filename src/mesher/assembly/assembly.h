// Joins the regions of all patches into one half-edge mesh.
#pragma once

#include "mesher/run.h"

namespace yelt {

/// Assembles the meshed patches, and reworks the loops until the triangulator has settled them all. Half-edges shorter
/// than `bound` are collapsed. After a failure the pending list holds the groups that were not settled.
YELT_ROUTINE int ysymm4(mesher::MesherRunArrays& arrays, const double& bound, int& error);

/// Appends a pending loop group for each region of a patch. A patch without any gets the status NoLoop. A failure
/// leaves nothing of the patch in the mesh.
YELT_ROUTINE int ysymm3(const int& patch, int& error);

/// Marks the half-edges that lie on input edges, and makes twins of those that face each other across one. An edge
/// whose two sides are cut differently stays open and gives error 186, once all the others are paired.
YELT_ROUTINE int ysymm5(int& error);

/// Brings together the copies of a vertex that lie farther apart than the length tolerance. The patch of the lowest
/// surface class, and among those the first, imposes its point.
YELT_ROUTINE int ysym55(int& error);

}  // namespace yelt
