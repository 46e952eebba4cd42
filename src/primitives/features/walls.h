// The operations that offset faces: the shell and the thickness. Their faces and constraints are numbered from 1, and
// stay their own.
#pragma once

#include "primitives/references/path.h"

namespace yelt {

namespace SurfaceCode {
inline constexpr int Shell = 52;
inline constexpr int Thickened = 70;
inline constexpr int ThickenedSide = 71;
}  // namespace SurfaceCode

class YELT_API RukModelShell : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelShell);

  int IsValid(int& valid);
  int GetOffsets(double& first, double& second);

  // The faces that are left open. A number out of range gives 262. Edits change the object, not the model.
  int GetNbFaceRemoved(int& count);
  int GetRemovedFaces(int number, RukSolRsur*& face);
  /// Takes over the face.
  int AddRemovedFace(RukSolRsur* face);
  /// Deletes a face; the later ones close up.
  int RemoveARemovedFace(int number);

 protected:
  int InitPrimitive() override;

 private:
  Fault read(BlockView parameters);
  void copyOwn(const RukModelShell& other);

  OwnedList<RukSolRsur> removedFaces_;
  double firstOffset_ = 0;
  double secondOffset_ = 0;
};

/// One offset, and the faces that it applies to, which the constraint takes over.
class YELT_API RukSolThicknessContrainte {
 public:
  RukSolThicknessContrainte(KordynModel* model, Element solid, Element primitive, RukSolRsur* face, double offset);
  RukSolThicknessContrainte(const RukSolThicknessContrainte&);
  RukSolThicknessContrainte& operator=(const RukSolThicknessContrainte&);
  virtual ~RukSolThicknessContrainte();

  int GetOffset(double& offset);
  int GetNbFace(int& count);
  /// 256 out of range.
  int GetFace(int number, RukSolRsur*& face);
  int AddRsur(RukSolRsur* face);
  void Dump();

 private:
  OwnedList<RukSolRsur> faces_;
  double offset_;
};

class YELT_API RukModelThickness : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelThickness);

  /// 256 out of range.
  int GetCst(int number, RukSolThicknessContrainte*& constraint);

 protected:
  int InitPrimitive() override;

 private:
  Fault read(BlockView parameters);
  void copyOwn(const RukModelThickness& other);

  OwnedList<RukSolThicknessContrainte> constraints_;
};

}  // namespace yelt
