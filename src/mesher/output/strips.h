// Covers a triangulation with fans and strips. Every triangle comes out once, with its own winding.
#pragma once

#include "support/export.h"
#include "support/table.h"

namespace yelt {
namespace mesher {

class ChainIndex;

/// The half-edges of a triangulation: triangle t has 3t - 2, 3t - 1 and 3t, in that order around it. The builders use
/// the mesh up: they negate the starts of a triangle that they have written, and separate it from its neighbours.
struct StripMesh {
  Table<int> start;
  Table<int> end;
  Table<int> next;
  Table<int> previous;
  Table<int> twin;              ///< 0 on a border
  Table<int> incidence;         ///< by vertex: twice the number of its edges
  ChainIndex* index = nullptr;  ///< while strips are being chosen
};

namespace StripKind {
inline constexpr int Strip = 1;
inline constexpr int Triangles = 2;
inline constexpr int Fan = 3;  ///< the centre, then the ring
}  // namespace StripKind

/// Records of a StripKind, a count, and that many vertices, in memory that has roomFor() the mesh.
struct StripRecords {
  int* words = nullptr;
  int length = 0;
  int count = 0;

  static constexpr int roomFor(int triangles) { return 5 * triangles + 2; }

  /// Calls `visit` with the kind and the vertices of each record.
  template <class Visit>
  void forEach(Visit visit) const {
    for (const int* word = words; word < words + length; word += 2 + word[1])
      visit(word[0], Table<const int>{word + 2, word[1]});
  }
};

/// Which way a chain leaves its first triangle; from then on it alternates.
namespace Turn {
inline constexpr int Next = 1;
inline constexpr int Previous = 2;
}  // namespace Turn

/// Writes the triangles that are left, if any, as one record of independent triangles.
void listRemainingTriangles(StripMesh& mesh, StripRecords& records);

}  // namespace mesher

// Each routine has two names: the first serves the mesher, the second the result tables. The fans and the strips give
// 0, or 36 when their own lists have no room; the records written until then stay whole.

/// Writes a fan around each vertex that still has more than six edges when its turn comes.
YELT_ROUTINE int ysysfa(mesher::StripMesh& mesh, mesher::StripRecords& records);
YELT_ROUTINE int yszsfa(mesher::StripMesh& mesh, mesher::StripRecords& records);

/// Writes the longest strip that starts at a border, again and again; the lowest half-edge wins a tie. The triangles
/// that stay alone share one last record. A mesh without border gives nothing. Near-linear in the triangles.
YELT_ROUTINE int ysyst0(mesher::StripMesh& mesh, mesher::StripRecords& records);
YELT_ROUTINE int yszst0(mesher::StripMesh& mesh, mesher::StripRecords& records);

/// The vertex count and the Turn of the longer chain from a border half-edge. A chain that turns to the previous side
/// would start with the wrong winding, so it leaves its first triangle out.
YELT_ROUTINE int ysyst3(const mesher::StripMesh& mesh, const int& halfEdge, int& length, int& turn);
YELT_ROUTINE int yszst3(const mesher::StripMesh& mesh, const int& halfEdge, int& length, int& turn);

/// Writes that chain as a strip, up to where it would cross itself.
YELT_ROUTINE int ysyst2(mesher::StripMesh& mesh, const int& halfEdge, const int& turn, mesher::StripRecords& records);
YELT_ROUTINE int yszst4(mesher::StripMesh& mesh, const int& halfEdge, const int& turn, mesher::StripRecords& records);

}  // namespace yelt
