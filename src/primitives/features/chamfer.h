// The chamfer operation.
#pragma once

#include "primitives/features/chamfer_constraints.h"

namespace yelt {

namespace SurfaceCode {
inline constexpr int UncountedChamfer = 70;  ///< any face of a chamfer that does not store its counts
inline constexpr int Chamfer = 72;           ///< along the edge that a record names
inline constexpr int FurtherChamfer = 73;
}  // namespace SurfaceCode

/// It has one constraint for each bloc. Its getters clear their output first.
class YELT_API RukModelChamfer : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelChamfer);

  int GetCreationVersion(int& version) override;
  int GetNbCst(int& count);
  /// From 1; 262 out of range. The constraint stays the chamfer's.
  int GetCst(int number, RukSolChamferContrainte*& constraint);

 protected:
  int InitPrimitive() override;

 private:
  Fault readBlocs(BlockView parameters);
  /// Reports, and gives a status.
  int InitRedge(BlockView record, int propagation, RukSolChamferContrainte*& constraint);

  void copyOwn(const RukModelChamfer& other);

  int creationVersion_ = 0;
  OwnedList<RukSolChamferContrainte> constraints_;
};

}  // namespace yelt
