// The draft operation.
#pragma once

#include "primitives/features/draft_constraints.h"

namespace yelt {

namespace SurfaceCode {
inline constexpr int DraftJoint = 40;
inline constexpr int Drafted = 41;
inline constexpr int PropagatedDraft = 42;
}  // namespace SurfaceCode

namespace DraftType {
inline constexpr int StandardOnFsur = 1;
inline constexpr int ReflectOnFsur = 4;
inline constexpr int StandardOnRsur = 11;
inline constexpr int ReflectOnRsur = 14;
}  // namespace DraftType

namespace DraftClosing {
inline constexpr int Standard = 1;
// Of a reflect draft.
inline constexpr int KeepEdge = 2;
inline constexpr int KeepFace = 3;
}  // namespace DraftClosing

/// Its parents are its joints, then the neutrals and the faces of each constraint in turn. Neutral planes that coincide
/// are all named by the first of them. The objects that it hands out stay its own.
class YELT_API RukModelDraft : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelDraft);

  int GetCreationVersion(int& version) override;
  virtual int GetNbCst(int& count);
  /// A draft without a constraint is not valid.
  int IsValid(int& valid);
  /// From 1; 262 out of range.
  int GetCst(int number, RukSolDraftContrainte*& constraint);
  int GetDraftType(int& type, int& propagation, int& closing);

  int GetNbJoint(int& count);
  /// Fills the caller's array; 256 for a null one.
  int GetJoint(RukSolPrimParent**& joints);
  /// 0 for a joint that is a reference; 256 also when there is no joint.
  int GetJoint(Element*& joints);

 protected:
  int InitPrimitive() override;

 private:
  class Reader;

  void dumpClosing() const;
  void copyOwn(const RukModelDraft& other);

  int type_ = 0;
  int propagation_ = 0;
  int closing_ = 0;
  int creationVersion_ = 0;
  OwnedList<RukSolPrimParent> joints_;
  OwnedList<RukSolDraftContrainte> constraints_;
};

}  // namespace yelt
