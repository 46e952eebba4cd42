// The working records of one patch: its boundary, and the grid that is laid over its surface.
//
// Records are numbered from 1 in their tables, and 0 means none. A word that successive stages put to different uses
// is a union with one name for each use.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/vec3.h"
#include "support/work_array.h"

namespace yelt::mesher {

/// The two parameter directions, as they index every pair of the mesher. A u-line is a line of constant u.
inline constexpr int kU = 0;
inline constexpr int kV = 1;

/// One boundary loop.
struct PatchLoopRecord {
  int nextLoop = 0;
  int firstCurve = 0;  ///< 0 once the loop has been emptied
};

/// One input edge as a piece of a boundary loop.
struct PatchCurveRecord {
  Element element = 0;  ///< holds the arcs; 0 in a sub-patch
  union {
    int firstSegment = 0;
    int point;  ///< what a collapsed curve has shrunk to
  };
  int sense = 0;      ///< 1 when the curve runs along its loop
  int nextCurve = 0;  ///< 0 after the last of the loop
  bool collapsed = false;
  int edge = 0;  ///< its MeshEdgeRecord
};

/// The role of a point. When two points merge, the larger mark survives.
namespace PointMark {
inline constexpr int Interior = 0;
inline constexpr int Boundary = 1;
inline constexpr int OnGrid = 2;  ///< a grid node, or the place where the boundary enters another cell
inline constexpr int Vertex = 4;  ///< an end of a boundary curve
}  // namespace PointMark

/// A point's grid coordinate is cell + fraction, cell i lying between lines i and i + 1. The cells are the surface's
/// own patches until the grid is laid, and again after `ysyruv`.
struct PatchPointRecord {
  int cell[2] = {};
  union {
    int firstSegment = 0;  ///< interior pass: head of the list of segments that end here
    int seen;              ///< walks over the assembled mesh
    int normalNumber;      ///< strip output
  };
  union {
    int number = 0;  ///< the point's number in whichever table is being written
    int lock;        ///< border regularisation and refinement
    int vertex;      ///< vertex placement: the MeshVertexRecord that claimed the point
  };
  bool evaluated = false;  ///< whether `position` is known
  bool anchored = false;   ///< assembly: a half-edge has collapsed onto it
  bool overrun = false;    ///< assembly: a merge has swung a half-edge of its group across it
  int mark = PointMark::Interior;
  Vec2 fraction;
  Vec2 cellSize;  ///< the length in model units of one grid interval here
  Vec3 position;

  double coordinate(int direction) const { return cell[direction] + fraction[direction]; }
  Vec2 coordinates() const { return {coordinate(kU), coordinate(kV)}; }
};

/// The kind of a segment, which the half-edges made from it inherit.
namespace SegmentKind {
inline constexpr int Deleted = 0;
inline constexpr int Boundary = 1;
inline constexpr int OnULine = 2;
inline constexpr int OnVLine = 3;
inline constexpr int Clipped = 5;    ///< a piece of a grid line that ends at the boundary
inline constexpr int Diagonal = 6;   ///< half-edges only: made by splitting a loop
inline constexpr int Collapsed = 8;  ///< a boundary piece whose start is to be merged into its end

constexpr bool isBoundary(int kind) { return kind == Boundary || kind == Collapsed; }
constexpr bool isGrid(int kind) { return kind == OnULine || kind == OnVLine || kind == Clipped; }
}  // namespace SegmentKind

/// A piece of the boundary or of a grid line. Side 0 is the cell whose contour runs along it from start to end, side 1
/// the cell whose contour runs against it.
struct PatchSegmentRecord {
  int kind = SegmentKind::Deleted;
  union {
    int curve = 0;  ///< of a boundary piece
    int line;       ///< of a grid piece
  };
  int next = 0;  ///< in its boundary ring or along its grid line
  union {
    int keep = 0;     ///< clipping of the grid lines
    int newNumber;    ///< rebuilding of the table
    int contourMark;  ///< chaining of the cell contours
    int halfEdge;     ///< assembly: the first half-edge made from it
  };
  int start = 0;  ///< below 1: the marker at the start of a grid line
  int end = 0;    ///< below 1: the marker at its end
  int nextAtStart = 0;
  int nextAtEnd = 0;
  int cell[2] = {};           ///< by side; negative when clamped into the grid, 0 outside the patch
  int nextInContour[2] = {};  ///< by side
  int nextInCell[2] = {};     ///< by side

  // The assembly has no use for the cell lists, and keeps there what lies across a shared input edge.
  int& partnerSegment() { return nextInCell[0]; }
  int& partnerPatch() { return nextInCell[1]; }
};

/// One line of the grid.
struct PatchGridLineRecord {
  int direction = kU;
  int surfacePatch = 0;  ///< the column (u-line) or row (v-line) of the surface that holds it
  int firstSegment = 0;
  double fraction = 0;  ///< its position in that column or row
};

namespace CellKind {
inline constexpr int None = 0;
inline constexpr int Whole = 1;   ///< bounded by grid edges
inline constexpr int Cut = 2;     ///< the boundary passes through it
inline constexpr int Pooled = 3;  ///< its contours do not close on their own
inline constexpr int Bare = -10;  ///< left without segments
}  // namespace CellKind

/// A grid cell, and in the end one region of the patch: an outer contour with its holes.
struct PatchCellRecord {
  int kind = CellKind::None;
  int firstContour = 0;  ///< only with two contours or more; in the end, the first hole
  int firstSegment = 0;
  int nextRegion = 0;        ///< cut from the same cell
  int surfacePatch[2] = {};  ///< column and row
};

namespace ContourKind {
inline constexpr int None = 0;
inline constexpr int Hole = 1;   ///< boundary only, in a patch of several loops
inline constexpr int Outer = 2;  ///< holds a grid piece
inline constexpr int Open = 3;
inline constexpr int Lone = 4;  ///< boundary only, in a patch of one loop
}  // namespace ContourKind

/// One of the contours of a cell that has several.
struct PatchContourRecord {
  int next = 0;
  int firstSegment = 0;
  int kind = ContourKind::None;
  int owner = 0;  ///< its PatchCellRecord
};

/// All that the passes know of one patch.
struct PatchContext {
  WorkArray<PatchLoopRecord> loops;
  WorkArray<PatchCurveRecord> curves;
  WorkArray<PatchGridLineRecord> gridLines;  ///< the u-lines, then the v-lines
  WorkArray<double> gridTable;               ///< the four arrays of firstLines() and sideLengths(), back to back
  WorkArray<PatchPointRecord> points;
  WorkArray<PatchSegmentRecord> segments;
  WorkArray<PatchCellRecord> cells;
  WorkArray<PatchContourRecord> contours;

  int lineCount[2] = {};          ///< NIU, NIV
  int surfacePatchCount[2] = {};  ///< NCU, NCV
  int firstSurfacePatch[2] = {};  ///< IUMIN, IVMIN: the columns and rows that the boundary touches
  int lastSurfacePatch[2] = {};   ///< IUMAX, IVMAX
  Vec2 boxLow;                    ///< UMIN, VMIN: the boundary's box, as surface patch + fraction
  Vec2 boxHigh;                   ///< UMAX, VMAX
  double snapDistance = 0;        ///< the run's merge distance, or less where that would tangle the boundary

  PatchGridLineRecord& gridLine(int direction, int line) {
    return gridLines[direction == kU ? line : lineCount[kU] + line];
  }

  /// The size that `gridTable` needs for the surface's patch counts.
  std::int64_t gridTableSize() const {
    const std::int64_t columns = surfacePatchCount[kU], rows = surfacePatchCount[kV];
    return (columns + 1) + (rows + 1) + columns * (rows + 1) + (columns + 1) * rows;
  }

  /// By column or row of the surface, its first grid line; the entry after the last one used holds the last line.
  Table<int> firstLines(int direction) {
    double* first = gridTable.data() + (direction == kU ? 0 : surfacePatchCount[kU] + 1);
    return {reinterpret_cast<int*>(first), surfacePatchCount[direction] + 1};
  }

  /// How many grid intervals a column or row of the surface is cut into.
  int intervals(int direction, int surfacePatch) {
    return firstLines(direction)[surfacePatch + 1] - firstLines(direction)[surfacePatch];
  }

  /// The lengths of the sides of the surface's patches that run along a direction.
  Table<double> sideLengths(int direction) {
    const int columns = surfacePatchCount[kU], rows = surfacePatchCount[kV];
    double* alongU = gridTable.data() + columns + rows + 2;
    if (direction == kU) return {alongU, columns * (rows + 1)};
    return {alongU + std::ptrdiff_t{columns} * (rows + 1), (columns + 1) * rows};
  }

  /// The bottom (along u) or left (along v) side of a surface patch; one row or column on, its opposite side.
  double& sideLength(int direction, int column, int row) {
    const int perRow = surfacePatchCount[kU] + (direction == kU ? 0 : 1);
    return sideLengths(direction)[column + perRow * (row - 1)];
  }

  int cellNumber(int u, int v) const { return (u - 1) * (lineCount[kV] - 1) + v; }
};

}  // namespace yelt::mesher
