// What a draft asks for: some faces, leaning by one angle from a direction, about their neutral elements.
#pragma once

#include "platform/vec3.h"
#include "primitives/references/parent.h"

namespace yelt {

/// The operations that take an array fill the caller's; the objects stay the constraint's. They answer 262 for a null
/// array, and GetNeutre() also when there is no neutral.
class YELT_API RukSolDraftContrainte {
 public:
  /// Takes over the neutrals and the faces that it keeps. A face that is null, has no path element or repeats an
  /// earlier one stays the caller's, as do both arrays.
  RukSolDraftContrainte(Element solid, Element primitive, int type, int directionKind, int neutralCount,
                        RukSolPrimParent** neutrals, int faceCount, RukSolRsur** faces, double angle, int jointCount,
                        const double* direction);
  RukSolDraftContrainte(const RukSolDraftContrainte&);
  RukSolDraftContrainte& operator=(const RukSolDraftContrainte&);
  virtual ~RukSolDraftContrainte();

  int GetCstType(int& type);
  int GetAngle(double& angle);
  int GetPullingDirection(int& kind, double* direction);
  int GetNbJoint(int& count);
  /// 1 or -1.
  int IsActive();
  int SetActivity(int activity);

  int GetNbNeutre(int& count);
  int GetNeutre(RukSolPrimParent**& neutrals);
  /// For a reference, its path element.
  int GetNeutre(Element*& neutrals);
  /// Replaces each neutral reference whose face is not in the body that the draft works on by the surface of that face.
  /// Those replaced before a failure stay so.
  int CheckNeutral();

  // The faces to draft.
  int GetNbInit(int& count);
  int GetInit(RukSolRsur**& faces);
  int GetInit(Element*& paths);
  /// Deletes the face at `index`, counted from 0, and takes over another, which may be null.
  int ResetInit(int index, RukSolRsur* face);
  /// Drops the null faces. A constraint that is left with none becomes inactive.
  int TassInit(int& emptied);

  void Dump();

 private:
  bool keepDistinctFaces(Table<RukSolRsur*> faces);
  Fault checkNeutrals();
  Fault findInInput(RukSolPath& neutral, int irel, bool& found) const;
  Fault makeExplicit(int number);

  bool ready_ = false;
  int activity_ = 1;
  Element solid_;
  Element primitive_;
  int type_;
  int directionKind_;
  double angle_;
  Vec3 direction_;
  int jointCount_;
  OwnedList<RukSolPrimParent> neutrals_;
  OwnedList<RukSolRsur> faces_;
};

namespace features {

/// Dumps a neutral or a joint, after its title for an element or for a reference.
void dumpParent(RukSolPrimParent& parent, int number, const char* elementTitle, const char* referenceTitle);

}  // namespace features
}  // namespace yelt
