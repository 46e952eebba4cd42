// A parent of a primitive: either a plain element or a reference.
#pragma once

#include <cstdint>

#include "primitives/references/path.h"

namespace yelt {

namespace ParentType {
inline constexpr int Reference = 1;
inline constexpr int Explicit = 2;
}  // namespace ParentType

/// Its getters return 0 or kResultFail.
class YELT_API RukSolPrimParent {
 public:
  /// A path element becomes a reference in that context; any other element is kept as it is.
  RukSolPrimParent(KordynModel* model, Element element, Element context);
  /// Takes over `path`, or keeps `element`; one of the two.
  RukSolPrimParent(RukSolPath* path, Element element);
  RukSolPrimParent(const RukSolPrimParent& other);
  RukSolPrimParent& operator=(const RukSolPrimParent& other);
  virtual ~RukSolPrimParent();

  /// A ParentType; kUnresolved when the object holds nothing.
  std::int32_t GetParentType(int& type);
  std::int32_t GetParent(Element& element);
  /// The reference stays the object's.
  std::int32_t GetPath(RukSolPath*& path);
  void Dump();

  /// Null, and 0, for a parent of the other type.
  RukSolPath* reference() const { return path_.get(); }
  Element element() const { return element_; }

 private:
  Owned<RukSolPath> path_;
  Element element_ = 0;
};

}  // namespace yelt
