// The names (irel, djrel) of the faces that a path stores.
#pragma once

#include "support/elements.h"
#include "support/export.h"

namespace yelt {

/// Each operation takes a path element, or its two stacks. A face inside a macro has no such name: 63.
class YELT_API IJrelFromPath {
 public:
  IJrelFromPath& operator=(const IJrelFromPath&);

  /// Of a plain face path.
  static int Fsur(Element path, int& irel, int& djrel);
  /// It releases the stacks.
  static int Fsur(int elements, int keys, int& irel, int& djrel);

  /// Of the two faces of a referenced edge.
  static int AppuisRedge(Element path, int& irel1, int& djrel1, int& irel2, int& djrel2);
  /// The stacks stay the caller's.
  static int AppuisRedge(int elements, int keys, int& irel1, int& djrel1, int& irel2, int& djrel2);
};

namespace references {

// The parents of a path element are its solid, then the primitive of each of its faces.
inline Element solidOfPath(Element path) { return parentOf(path, 1); }
inline Element supportOfPath(Element path, int face) { return parentOf(path, 1 + face); }

}  // namespace references
}  // namespace yelt
