// Writes the mesh of a range of patches as a packed faceted solid. The range follows the run's order, from `first` to
// `last`. Each loop group becomes a loop record, and neighbouring groups in one patch of a surface make a face.
#pragma once

#include "faceted/packed_solid.h"
#include "mesher/run.h"

namespace yelt {

/// Builds the record, of `units` units, in the first of three `areas`; the other two are scratch. Bit 0 of `option` is
/// set for a solid and clear for a surface. Error 527 when the format cannot hold the mesh, 142 when there is none.
YELT_ROUTINE int ysym14(const int& option, const int& first, const int& last, WorkAreaDescriptor* areas, int& units,
                        int& error);

/// Gives bounds on the size of the record, clears the numbers of points and half-edges, and finds the sharp edges.
YELT_ROUTINE int ysymm1(const int& first, const int& last, int& vertexBound, int& edgeBound, int& faceBound,
                        int& faceUnitBound, int& error);

/// Numbers and writes the vertices, edges and faces, into cleared room of the sizes that `ysymm1` gave. `faces` and
/// `faceReals` are the same memory.
YELT_ROUTINE int ysymm2(const int& option, const int& first, const int& last, int& vertexCount, Vec3* vertices,
                        int& edgeCount, PolyEdge* edges, int& faceCount, int& faceUnits, void* faces, void* faceReals,
                        int& error);

}  // namespace yelt
