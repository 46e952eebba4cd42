// The operation that places a transformed copy of its operand.
#pragma once

#include <array>
#include <optional>

#include "primitives/kinds/primitive.h"
#include "primitives/references/parent.h"

namespace yelt {

namespace TransformationType {
inline constexpr int Mirror = 0;
inline constexpr int Translation = 1;
inline constexpr int Rotation = 2;
inline constexpr int Scaling = 4;
inline constexpr int Affinity = 5;
inline constexpr int Unspecified = 8;
inline constexpr int Euler = 12;
}  // namespace TransformationType

/// A mirror has a plane and no matrix; any other transformation a matrix and no plane. Asking for the one that it
/// lacks gives 27.
class YELT_API RukModelTransfor : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelTransfor);

  int GetTransforType(int& type);
  /// 0 unless it is a duplicate.
  int GetNbOccur(int& count);
  /// These two return the flag, or 27.
  int IsMirror();
  int IsDuplicate();

  int GetMirrorPlane(Element& element);
  /// The reference stays the object's.
  int GetMirrorPlane(RukSolPrimParent*& plane);

  /// The three columns, then the translation.
  int GetD14Matrice(double* matrix);
  int GetD14Matrice(RukMathTransformation& transformation);
  /// The same, except that a scaling, which is stored in the primitive's own frame, is given in the model's.
  int GetCorrigeeMatrice(RukMathTransformation& transformation);

 protected:
  int InitPrimitive() override;

 private:
  Fault read(BlockView block);
  void copyOwn(const RukModelTransfor& other);

  int type_ = 0;
  int mirror_ = 0;
  int duplicate_ = 0;
  int occurrenceCount_ = 0;
  std::array<double, 12> matrix_{};
  Element planeElement_ = 0;
  std::optional<RukSolPrimParent> plane_;
};

}  // namespace yelt
