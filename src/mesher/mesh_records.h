// The records that span a whole run: the input topology, and the half-edge mesh assembled from all its patches.
//
// Records are numbered from 1 in their tables, and 0 means none. A word that successive stages put to different uses
// is a union with one name for each use.
#pragma once

#include "platform/types.h"
#include "platform/vec3.h"

namespace yelt::mesher {

/// A patch's status is the last pass that it completed, minus the pass in which it failed, or one of these.
namespace PatchStatus {
inline constexpr int Fresh = 0;
inline constexpr int BoundaryDone = 1;
inline constexpr int Meshed = 2;
inline constexpr int Split = 3;
inline constexpr int Dropped = -3;
inline constexpr int NoLoop = -4;  ///< the assembly found nothing in it
}  // namespace PatchStatus

/// The simpler a surface, the higher its class: where two patches disagree on a point, the higher class wins.
namespace SurfaceClass {
inline constexpr int FreeForm = 0;
inline constexpr int Canonical = 1;
inline constexpr int Cone = 2;
inline constexpr int Cylinder = 3;
inline constexpr int Plane = 4;
}  // namespace SurfaceClass

/// One face to be meshed. Its working tables are in its PatchContext.
struct MeshPatchRecord {
  Element face = 0;  ///< a designation; a sub-patch holds minus its own number
  int next = 0;      ///< in the run's order, which starts at patch 1
  int signedSurface = 0;
  int firstEdge = 0;
  int status = PatchStatus::Fresh;
  int nextSubPatch = 0;  ///< a ring through the parent
  int surfaceClass = SurfaceClass::FreeForm;
  int body = 0;       ///< from 1; the patches of a body follow each other
  int firstLoop = 0;  ///< in the assembled mesh; 0 for a patch without loops, dropped ones included

  /// The designation of the support surface.
  Element surface() const { return signedSurface < 0 ? -signedSurface : signedSurface; }
  /// -1 when the face's outside is against the surface's normal, else 1.
  int sense() const { return signedSurface > 0 ? 1 : -1; }
};

/// One patch's use of an edge of the input.
struct MeshEdgeRecord {
  Element curve = 0;     ///< a designation; an edge of a sub-patch holds minus its own number
  int next = 0;          ///< of the patch, loop after loop; 0 after the last
  int firstSegment = 0;  ///< both hold a point number when the edge has collapsed
  int lastSegment = 0;
  int twin = 0;  ///< the neighbouring patch's use of the same edge
  int patch = 0;
  int start = 0;  ///< MeshVertexRecords, in the direction of the curve
  int end = 0;
  int nextAtStart = 0;
  int nextAtEnd = 0;
  int sense = 0;  ///< 1 when the curve runs along its loop
  int loop = 0;   ///< from 1 within the patch; 0 once the edge has collapsed or been dropped
  union {
    int collapseMark = 0;  ///< collapse of degenerate edges
    int regularised;       ///< border regularisation
    int smooth;            ///< faceted output
    int listed;            ///< table of shared edges
  };

  bool touches(int vertex) const { return start == vertex || end == vertex; }
  /// The link that continues the edge list of one of its two vertices.
  int& nextAt(int vertex) { return start == vertex ? nextAtStart : nextAtEnd; }
};

namespace VertexState {
inline constexpr int Merged = -1;
inline constexpr int Unplaced = 0;
inline constexpr int Placed = 1;
}  // namespace VertexState

/// One vertex of the input.
struct MeshVertexRecord {
  int firstEdge = 0;
  int state = VertexState::Unplaced;
  Vec3 position;
};

/// Twins are symmetric and run in opposite directions. Points belong to patches: a vertex that several patches share
/// has a number in each, with equal positions.
struct MeshHalfEdgeRecord {
  int kind = 0;  ///< a SegmentKind, or minus the MeshEdgeRecord that it lies on; 0 when deleted
  union {
    int segment = 0;  ///< assembly: the PatchSegmentRecord that it was made from
    int check;        ///< diagonal swapping and refinement: whether it is still to be examined
    int number;       ///< output: its number in whichever table is being written
  };
  int patch = 0;
  int twin = 0;
  int start = 0;
  int end = 0;
  int previous = 0;
  int next = 0;
  int loop = 0;
  int border = 0;  ///< its PatchBorderRecord, once the borders are built
  int previousOnBorder = 0;
  int nextOnBorder = 0;

  bool onInputEdge() const { return kind < 0; }
  int inputEdge() const { return -kind; }
};

namespace LoopState {
inline constexpr int Deleted = 0;
inline constexpr int Done = 1;
inline constexpr int Pending = 2;  ///< waits for triangulation
}  // namespace LoopState

namespace LoopShape {
inline constexpr short Unset = 0;
inline constexpr short General = 1;  ///< not convex, or with holes
inline constexpr short Convex = 2;
}  // namespace LoopShape

/// The column and row of the surface patch that holds a loop.
struct SurfacePatchIndex {
  int column = 0;
  int row = 0;
  bool operator==(const SurfacePatchIndex&) const = default;
};

/// A ring of half-edges. A group is an outer loop followed by its holes, and is known by its outer loop.
struct MeshLoopRecord {
  int firstHalfEdge = 0;  ///< 0 when deleted
  int nextInGroup = 0;    ///< the last holds minus the group
  int patch = 0;
  int nextGroup = 0;  ///< of the patch, on outer loops only; the last holds minus the patch's first loop
  union {
    int nextPending = 0;
    int previousGroup;  ///< once the groups are ordered by surface patch
  };
  SurfacePatchIndex surfacePatch;
  short shape = LoopShape::Unset;
  short state = LoopState::Deleted;
  Vec3 normal;
};

/// A stretch of a patch's boundary that lies on one input edge and faces one neighbour.
struct PatchBorderRecord {
  int firstHalfEdge = 0;  ///< 0 once merged into another border
  int lastHalfEdge = 0;
  int patch = 0;
  int otherPatch = 0;
  int edge = 0;  ///< minus the kind of its half-edges: positive on an input edge
  int otherEdge = 0;
  int next = 0;
  union {
    int previous = 0;
    int written;  ///< output
  };
};

}  // namespace yelt::mesher
