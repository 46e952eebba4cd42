// Paths: how an operation stores a reference to a face or an edge, and the stacks that a path opens into.
//
// The element stack runs from the outside in: whatever leads to the solid, the solid, then one segment for each face
// named, ending at the primitive that owns the face. The key stack has an (itysur, numsur) pair for each segment. The
// first one or two segments are the face, or the two faces of the edge; the rest are further references: neighbours
// that tell the candidates apart when a face has been split.
#pragma once

#include "history/logical.h"
#include "history/scoped_list.h"
#include "support/element_stack.h"
#include "support/export.h"

namespace yelt {

namespace PathKind {
inline constexpr int Face = -5;
inline constexpr int EdgeOfTwoFaces = -3;
inline constexpr int ReferencedFace = -6;    ///< two keys that count the further references come first
inline constexpr int ReferencedEdge = -249;  ///< likewise
inline constexpr int PrimitivesOnly = -255;
}  // namespace PathKind

/// Releases those of two stacks that are not 0.
inline void releaseStacks(int& elements, int& keys) {
  for (int* stack : {&elements, &keys})
    if (*stack != 0) platform::finpil(*stack);
}

/// The two stacks of a path, released at the end of the scope.
struct PathStacks {
  ElementStack<Element> elements;
  ElementStack<int> keys;
};

/// `soacsc` for a caller that wants only the two face paths. Gives the error word.
int splitIntoFaces(const PathStacks& edge, PathStacks& first, PathStacks& second);

/// Opens a path into two new stacks, which the caller releases.
YELT_ROUTINE int solepa(const Element& path, const int& unused, int& elements, int& keys, int& kind, int& error);
/// Makes a path of two stacks, which stay the caller's.
YELT_ROUTINE int sopate(const int& unused, const int& elements, const int& keys, const int& kind, Element& path,
                        int& error);

/// One further reference, as a face path of its own. A list of them counts 8-byte entries, two for each.
struct FurtherReference {
  int elements;
  int group;  ///< 0 or 1 for a face, 1 or 2 for an edge
  int keys;
  int sameGroup;
};
static_assert(sizeof(FurtherReference) == 16);

/// A list of further references in `platform::data`, released with its stacks at the end of the scope.
struct FurtherReferences : ScopedList<std::int64_t> {
  ~FurtherReferences() {
    for (FurtherReference& reference : references()) releaseStacks(reference.elements, reference.keys);
  }
  Table<FurtherReference> references() { return entries().as<FurtherReference>(); }
};

// The next five reduce a path to its simple form, on new stacks. Lists are overwritten, and own their stacks. On
// failure nothing is handed out.

/// A referenced face as a plain face. Error 506: no primitive follows the solid.
YELT_ROUTINE int sorsfs(const int& elements, const int& keys, int& simpleElements, int& simpleKeys, int& error);
/// `sorsfs`, and the further references.
YELT_ROUTINE int sorsrs(const int& elements, const int& keys, int& simpleElements, int& simpleKeys, const void* base,
                        WorkArrayDescriptor& references, int& error);
/// A referenced edge as an edge of two faces.
YELT_ROUTINE int sorsfe(const int& elements, const int& keys, int& simpleElements, int& simpleKeys, int& error);
/// `sorsfe`, and the further references of the first face.
YELT_ROUTINE int sorsre(const int& elements, const int& keys, int& simpleElements, int& simpleKeys, const void* base,
                        WorkArrayDescriptor& references, int& error);
/// `sorsfe`, and the further references of both faces.
YELT_ROUTINE int sorsr1(const int& elements, const int& keys, int& simpleElements, int& simpleKeys,
                        const void* firstBase, WorkArrayDescriptor& firstReferences, const void* secondBase,
                        WorkArrayDescriptor& secondReferences, int& error);

struct ReferenceRecord {
  int elements;
  int keys;
  int group;
};

/// Splits a referenced edge into its two face paths, and appends a ReferenceRecord for each further reference of the
/// first. The caller releases all the stacks. A failure releases the whole list with its stacks.
YELT_ROUTINE int sordfs(const Element& path, int& firstElements, int& firstKeys, int& secondElements, int& secondKeys,
                        const void* base, WorkArrayDescriptor& records, int& error);

struct PathPrimitiveRecord {
  Element primitive;
  int itysur;
  int numsur;
  bool operator==(const PathPrimitiveRecord&) const = default;
};

/// Appends a PathPrimitiveRecord for each face that a path names, and to a second list one for each further reference.
/// Mode 0 takes any path and mode 1 those of faces and edges; `listed` tells whether this one was taken.
YELT_ROUTINE int solep0(const int& mode, const Element& path, int& kind, LogicalByte& listed, const void* faceBase,
                        WorkArrayDescriptor& faces, const void* referenceBase, WorkArrayDescriptor& references,
                        int& error);

}  // namespace yelt
