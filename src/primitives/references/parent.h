// A parent of a primitive: either a plain element or a reference.
#pragma once

#include <cstdint>
#include <memory>

#include "primitives/references/path.h"

namespace yelt {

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

  /// 1 for a reference, 2 for an element.
  std::int32_t GetParentType(int& type);
  std::int32_t GetParent(Element& element);
  /// The reference stays the object's.
  std::int32_t GetPath(RukSolPath*& path);
  void Dump();

 private:
  std::unique_ptr<RukSolPath> path_;
  Element element_ = 0;
};

}  // namespace yelt
