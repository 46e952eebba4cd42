// For each edge of a packed solid, the faces and loops on its two sides.
#pragma once

#include "faceted/packed_solid.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// All zero for an edge that no loop uses.
struct EdgeFaceRecord {
  static constexpr int kUnpairedKey = 1'100'000'000;  ///< the edge has one use, or both in one face
  static constexpr int kKeyBase = 33000;

  int edge;
  int key;  ///< firstFace + kKeyBase * secondFace for an edge between two faces
  int firstFace;
  int firstLoop;
  int secondFace;  ///< 0 when the edge has one use
  int secondLoop;
};
static_assert(sizeof(EdgeFaceRecord) == 24);

/// Writes record e for edge e. Fails with 3999 without edges, or on an edge that is out of range or used thrice.
YELT_ROUTINE int vshpla(const PackedPolySolid& solid, EdgeFaceRecord* records, int& error);

/// The same records sorted on their keys, in a caller's array whose start is kept at Origin::OneBelow.
/// A solid that `vshpla` refuses leaves the array released.
YELT_ROUTINE int sorbon(const PackedPolySolid& solid, const void* base, WorkArrayDescriptor& records, int& error);

/// Keeps, of sorted records, the first for each pair of faces.
YELT_ROUTINE int sornco(EdgeFaceRecord* records, const int& count, int& kept, int& error);

/// Lists, in ascending order, the given faces of a solid and their borders with other faces, in a numbering that takes
/// the solid's forms in turn: first a form's faces, then the records that `sornco` keeps of it. Sorts `faces`.
YELT_ROUTINE int sosvkp(const Element& solid, const int& count, int* faces, WorkArrayDescriptor& numbers,
                        const void* base, int& error);

}  // namespace yelt
