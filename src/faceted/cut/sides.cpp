/*
 * Classifies a solid against a plane, from the cheapest test to the dearest. The bounding box may
 * settle the matter at once; otherwise the vertices are flagged, and only if they lie on both
 * sides are the flags of edges, loops and faces derived from them. Sides are joined as bits, which
 * makes OnPlane, being 0, the neutral value.
 */
#include "faceted/cut/sides.h"

#include <algorithm>

#include "faceted/cut/record_edits.h"
#include "faceted/projection.h"
#include "support/shared_blocks.h"

namespace yelt {
namespace {

using namespace PlaneSide;

/// The side of something made of two parts. Negative and Positive are one bit each, and Crossing is both.
constexpr SideFlag combined(SideFlag a, SideFlag b) { return static_cast<SideFlag>(a | b); }
// Crossing exists only while sides are being joined; in the arrays it becomes OnPlane.
constexpr SideFlag stored(SideFlag side) { return side == Crossing ? OnPlane : side; }
static_assert(combined(Negative, Positive) == Crossing);

int verdictOfBox(const FloatBox& box, const CuttingPlane& plane) {
  int signs = 0;
  int position = 0;
  tespos(plane.normal, signs);
  coupln(box, signs, &plane.normal.x, position);
  if (position == BoxSide::Positive || position == BoxSide::InPlane) return SolidSide::Positive;
  return position == BoxSide::Negative ? SolidSide::Negative : SolidSide::Cut;
}

// The offset is moved to the other side of the comparison. With offset -5 and a tolerance of 0.01,
// heights from 4.99 to 5.01 count as on the plane, limits included.
SideFlag sideOf(const Vec3& point, const CuttingPlane& plane, double tolerance) {
  const double height = dot(plane.normal, point);
  if (height > tolerance - plane.offset) return Positive;
  return height < -(tolerance + plane.offset) ? Negative : OnPlane;
}

/// Only the outer boundaries are looked at: a hole cannot reach further.
void flagLoopsAndFaces(PackedPolySolid& solid, Table<const SideFlag> vertexSides, SideFlag* loopSides,
                       SideFlag* faceSides) {
  for (PolyFace& face : solid.faces()) {
    SideFlag faceSide = Unknown;
    for (PolyLoop& loop : face.loops()) {
      SideFlag loopSide = OnPlane;
      for (int number : loop.runCount > 0 ? loop.runs().nth(1).edges() : Table<std::int16_t>{}) {
        const PolyEdge& edge = solid.edges()[number];
        const SideFlag edgeSide = combined(vertexSides[edge.a], vertexSides[edge.b]);
        loopSide = combined(loopSide, edgeSide);
        // Unlike a loop, a face does not join bits: the first edge sets its side, and any edge
        // that differs turns it to OnPlane for good. Edges flagged 2, 2, 0 make the loop Positive
        // but the face OnPlane.
        faceSide = faceSide == Unknown || faceSide == edgeSide ? stored(edgeSide) : OnPlane;
      }
      *loopSides++ = stored(loopSide);
      for (std::int16_t& filler : cut::fillerOf(loop)) filler = 0;
    }
    *faceSides++ = faceSide;
  }
}

}  // namespace

int volflg(PackedPolySolid& solid, PackedPolySolid&, PackedPolySolid&, const CuttingPlane& plane, SideFlag* loopSides,
           int& verticesOnPlane, SideFlag* edgeSides, int& crossingEdges, SideFlag* vertexSides, SideFlag* faceSides,
           int& verdict) {
  verticesOnPlane = crossingEdges = 0;
  verdict = verdictOfBox(solid.box, plane);
  if (verdict != SolidSide::Cut) return 0;

  const Table<SideFlag> sides{vertexSides, solid.vertexCount};
  SideFlag solidSide = OnPlane;
  for (int vertex : sides.numbers()) {
    sides[vertex] = sideOf(solid.vertices()[vertex], plane, pointTolerance());
    solidSide = combined(solidSide, sides[vertex]);
    verticesOnPlane += sides[vertex] == OnPlane;
  }
  // A solid with every vertex within the tolerance ends up as Negative here, since its joined side
  // is OnPlane.
  if (solidSide != Crossing) {
    verdict = solidSide == Positive ? SolidSide::Positive : SolidSide::Negative;
    return 0;
  }

  for (const PolyEdge& edge : solid.edges()) {
    const SideFlag side = combined(sides[edge.a], sides[edge.b]);
    // Counted before the flag is stored, as the stored value no longer tells crossing edges from
    // those in the plane.
    crossingEdges += side == Crossing;
    *edgeSides++ = stored(side);
  }
  flagLoopsAndFaces(solid, sides, loopSides, faceSides);
  return 0;
}

}  // namespace yelt
