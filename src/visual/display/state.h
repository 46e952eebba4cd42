// What the entries of the display tessellation tell their routes, and what the routes leave for them.
#pragma once

#include "mesher/output/caller_arrays.h"
#include "support/work_array.h"

namespace yelt::display {

/// An entry of the face table.
struct FaceRange {
  int face;    ///< negated when the face is plane; of facets, when it has one loop
  int offset;  ///< the number of values in the strip list before the face's groups
};

/// Whether a face table is wanted is `mesher::keepFaceTable`, since the grid tessellator reads that too.
struct DisplayTessState {
  bool sixValues = false;  ///< each vertex is to have room for three more values
  bool keepBorders = false;

  // Arrays in `data`, filled by a route and released by the entry that asked for them.
  WorkArrayDescriptor faceTable;
  WorkArrayDescriptor borderTable;

  CallerArray<FaceRange> faces() { return {platform::data, faceTable}; }
  CallerArray<mesher::BorderWord> borders() { return {platform::data, borderTable}; }
};

inline DisplayTessState state;

/// Where a route writes. Vertices and normals are counted in doubles, three for each.
struct DisplayArrays {
  CallerArray<double> vertices;
  CallerArray<double> normals;
  CallerArray<int> strips;
};

}  // namespace yelt::display
