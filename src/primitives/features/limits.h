// The operations that limit a body: the trim and the until. The objects that they hand out stay their own.
#pragma once

#include <array>

#include "primitives/references/pointer_lists.h"

namespace yelt {

namespace SurfaceCode {
inline constexpr int Limit = 60;
inline constexpr int LimitConnection = 61;
}  // namespace SurfaceCode

class YELT_API RukSolTrimContrainte {
 public:
  /// Takes over the faces, but not the array.
  RukSolTrimContrainte(int type, int faceCount, RukSolRsur** faces);
  RukSolTrimContrainte(const RukSolTrimContrainte&);
  RukSolTrimContrainte& operator=(const RukSolTrimContrainte&);
  virtual ~RukSolTrimContrainte();

  int GetCstType(int& type);
  int GetNbInit(int& count);
  /// Fills the caller's array; 262 for a null one.
  int GetInit(RukSolRsur**& faces);
  void Dump();

 private:
  int type_;
  OwnedList<RukSolRsur> faces_;
};

/// Its parents are the faces of each constraint in turn. It has no faces of its own.
class YELT_API RukModelTrim : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelTrim);

  int GetCreationVersion(int& version) override;
  int GetNbrCst(int& count);
  /// From 1; 262 out of range.
  int GetCst(int number, RukSolTrimContrainte*& constraint);

 protected:
  int InitPrimitive() override;

 private:
  Fault read(BlockView parameters);
  void copyOwn(const RukModelTrim& other);

  int creationVersion_ = -1;
  OwnedList<RukSolTrimContrainte> constraints_;
};

/// It has one or two blocs, each a face and the elements that limit it. Those are its parents, in that order.
class YELT_API RukModelUntil : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelUntil);

  int GetUntilInfo(int& type, int& propagation, int& blocCount);
  /// Appends to `limiting`. A bloc out of range gives 262, and the object is never ready again.
  int GetInfoBloc(int bloc, int& relation, RukSolPath*& limited, RukListPtrRukSolPrimParent& limiting);

 protected:
  int InitPrimitive() override;

 private:
  struct Bloc {
    int relation = 0;
    Owned<RukSolPath> limited;
    OwnedList<RukSolPrimParent> limiting;
  };

  Fault read(BlockView parameters);
  Fault readBloc(BlockView record, int& parentsUsed);
  void copyOwn(const RukModelUntil& other);

  int type_ = -1;
  int propagation_ = -1;
  int blocCount_ = 0;
  std::array<Bloc, 2> blocs_;
};

}  // namespace yelt
