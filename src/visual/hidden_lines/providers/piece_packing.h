// The steps from meshed faces and the polylines between them to a list of pieces.
//
// The faces' solids lie in `data`, and a polyline names its faces by their positions in their list. A `trailer` is an
// array of units in `data`: the trailer of an HlrPieceList with the pieces after it, or nothing yet.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/providers/mesh_tables.h"

namespace yelt {

/// Enters in the polylines which face record and loop lie on each side of each bar. `oneSided` becomes 1 when one of
/// them has no second face, and 0 otherwise.
YELT_ROUTINE int yszfap(const hlr::MeshedFaceList& faces, hlr::HlrEdgePolylineTable& polylines, int& oneSided,
                        int& error);

/// Marks the edges under the one-sided polylines as left to wires.
YELT_ROUTINE int yszcbb(const hlr::MeshedFaceList& faces, const hlr::HlrEdgePolylineTable& polylines, int& error);

/// Appends a polyline piece for each polyline, with `skipOneSided` only for those between two faces, and marks the
/// faces' edges under them. The pieces' edges are sharp.
YELT_ROUTINE int yszpll(const hlr::MeshedFaceList& faces, const hlr::HlrEdgePolylineTable& polylines,
                        const int& skipOneSided, WorkArrayDescriptor& trailer, int& error);

/// Appends a wire piece for each one-sided polyline, marks the edges under it, and counts it for its face.
YELT_ROUTINE int yszpl1(const hlr::MeshedFaceList& faces, const hlr::HlrEdgePolylineTable& polylines, int* wireCounts,
                        WorkArrayDescriptor& trailer, int& error);

/// Where there are no wires, the faces draw their free borders themselves.
YELT_ROUTINE int yszpl2(const hlr::MeshedFaceList& faces, int& error);

/// Compacts the faces' solids and writes the HlrPieceList. `wireCounts` is read only with `oneSided`.
YELT_ROUTINE int yszplf(const hlr::MeshedFaceList& faces, const int& oneSided, const int* wireCounts,
                        const WorkArrayDescriptor& trailer, const void* base, WorkArrayDescriptor& list, int& error);

/// Renumbers the vertices of some edges from 1, in the order of their first use, and copies them to `newVertices`.
/// `newNumbers` has an entry for each old vertex, and is clear on entry.
YELT_ROUTINE void soelp1(std::int64_t* newNumbers, const Vec3* vertices, const int& edgeCount, PolyEdge* edges,
                         int& vertexCount, Vec3* newVertices);

}  // namespace yelt
