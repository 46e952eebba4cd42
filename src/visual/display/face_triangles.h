// The steps that take one face of a packed solid to a result table of triangles.
#pragma once

#include "faceted/packed_solid.h"
#include "faceted/shading/vertex_normals.h"
#include "faceted/triangulation/display_triangles.h"
#include "support/export.h"

namespace yelt {
namespace display {

struct CornerNormal {
  int vertex;
  int face;
  Vec3 normal;
};
static_assert(sizeof(CornerNormal) == 32);

/// A vertex of the solid, and its number among the points of one face.
struct FacePoint {
  int point;
  int vertex;
};

}  // namespace display

/// Appends each edge of a run, with the vertex at which it is entered, to a contour that has room for them. Edges that
/// do not chain give 400.
YELT_ROUTINE int ystcnt(const PolyRun& run, const PolyEdge* edges, DisplayContour& contour, int& error);

/// Writes the normal at each entry of a loop's contour. `runs` is as for `ystact`.
YELT_ROUTINE int ystcpn(const int& face, const DisplayContour& contour, const int* runs, const ShadedLoop& shaded,
                        const Vec3* normals, display::CornerNormal* corners, int& error);

/// Numbers the vertices that the triangles use, in ascending order, and gives the corners those numbers. `pointOf` has
/// an entry for each vertex of the solid: all zero on entry, and afterwards its number in this face.
YELT_ROUTINE int ystcpb(const int& count, DisplayTriangle* triangles, int* pointOf, display::FacePoint* points,
                        int& pointCount, int& error);

/// Gives each point of the face the normal of the first corner at its vertex.
YELT_ROUTINE int ystnor(const int& count, const display::CornerNormal* corners, const int* pointOf, Vec3* normals,
                        int& error);

/// Writes the renumbered triangles as a result table, which stays in the table store. A bar's kind is the mark of the
/// solid's edge, or BarKind::Diagonal for an edge numbered above the solid's.
YELT_ROUTINE int ysttpc(const PackedPolySolid& solid, const int& count, const DisplayTriangle* triangles,
                        const int& pointCount, const display::FacePoint* points, int& table, int& error);

}  // namespace yelt
