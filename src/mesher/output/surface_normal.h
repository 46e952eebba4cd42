// The normal of a face's support, at a point known by its surface patch and (u, v).
#pragma once

#include "platform/types.h"
#include "platform/vec3.h"
#include "support/block_view.h"

namespace yelt::mesher {

class SurfaceNormal {
 public:
  /// A `sense` of -1 reverses the normals.
  SurfaceNormal(Element surface, int sense);

  /// False unless the element is a plane or a patch surface.
  explicit operator bool() const { return isPlane_ || patches_; }
  bool isPlane() const { return isPlane_; }

  /// The unit normal, also at a pole or an apex. A column or row that the surface lacks is taken as 1. It only fails
  /// when the host runs out of memory.
  [[nodiscard]] bool at(int column, int row, Vec2 fraction, Vec3& normal) const;

 private:
  bool atSingularPoint(int column, int row, Vec2 fraction, Vec3& normal) const;

  Element surface_;
  double sense_;
  bool isPlane_ = false;
  Vec3 planeNormal_;
  const double* patches_ = nullptr;
  int columns_ = 0;
  int rows_ = 0;
};

}  // namespace yelt::mesher
