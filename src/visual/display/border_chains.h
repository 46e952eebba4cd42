// The borders between the faces of a packed solid, in the layout of the mesher's border array.
#pragma once

#include <vector>

#include "faceted/edge_chains.h"
#include "faceted/edge_records.h"
#include "mesher/output/caller_arrays.h"
#include "support/report.h"

namespace yelt::display {

/// The chains are written before the faces are, so a vertex stands in them as minus its number in the solid until its
/// face has been given output vertices.
class BorderChains {
 public:
  explicit BorderChains(CallerArray<mesher::BorderWord> words) : words_(words) {}

  /// Appends the borders of the next form, whose faces are numbered on from `facesBefore`.
  Fault addForm(const PackedPolySolid& form, int facesBefore);

  /// Fills in the vertices of one of that form's faces. `pointOf` gives each vertex's number within the face.
  void numberVertices(int face, Table<const int> pointOf, int verticesBefore);

  /// Sets to 0 the vertices of faces that were never written, and those on the open side of a free edge.
  void dropUnnumbered();

 private:
  struct Place {
    int word;
    int mesher::BorderWord::*side;
  };

  Fault addBorder(const PackedPolySolid& form, Table<const EdgeFaceRecord> edges, int facesBefore);
  bool addChain(const PackedPolySolid& form, const EdgeFaceRecord& faces, Table<const ChainedEdge> chain, bool more);

  CallerArray<mesher::BorderWord> words_;
  std::vector<std::vector<Place>> placesOfFace_;
  WorkArray<ChainedEdge> chained_;
};

}  // namespace yelt::display
