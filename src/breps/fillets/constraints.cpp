/*
 * Reads edge constraints, blocs and labelled faces from a fillet and its shape, mostly turning a
 * failed call into a step number that the caller chose. EdgeConstraint::read() must have given 0
 * before the curves or the radius are read, since both go through the `object` that it sets. The
 * bloc and face readers need no constraint.
 */
#include "breps/fillets/constraints.h"

namespace yelt::breps {

int EdgeConstraint::read(RukModelFillet& fillet, int number, Steps steps) {
  RukSolFilletContrainte* constraint = nullptr;
  if (fillet.GetCst(number, constraint) != 0 || !constraint) return steps.missing;
  Element solid = 0;
  int type = 0;
  if (constraint->GetInfosBase(solid, primitive, type, propagation) != 0) return steps.unreadable;
  object = dynamic_cast<RukSolFilletCstRedge*>(constraint);
  if (type != FilletRedge) return steps.otherType;
  // The type fits but the class does not: steps {9902, 9903, 9906, 9904} give 9904, while {9003,
  // 9004, 9005} give 9005.
  if (!object) return steps.absent != 0 ? steps.absent : steps.otherType;
  return 0;
}

int EdgeConstraint::readCurves(RukRawCollint& curves, int missingStep, int unreadableStep) const {
  RukSolPath* reference = nullptr;
  if (object->GetPath(1, reference) != 0 || !reference) return missingStep;
  return reference->GetAssociatedBrep(&curves) != 0 ? unreadableStep : 0;
}

int EdgeConstraint::readRadius(double& radius, int step) const {
  int kind = 0, count = 0;
  CstRayon* radii = nullptr;
  if (object->GetCstRadius(kind, count, radii) != 0 || count != 1 || !radii) return step;
  radius = radii->radius;
  return 0;
}

std::vector<Bloc> blocsOf(RukModelFillet& fillet) {
  std::vector<Bloc> blocs;
  int count = 0, before = 0;
  if (fillet.GetNbBloc(count) != 0) return {};
  for (int bloc : oneTo(count)) {
    int size = 0;
    if (fillet.GetNbCstBloc(bloc, size) != 0) return {};
    // Sizes 3 and 2 give 1 to 3 and 4 to 5. A size of 0 puts `last` below `first`, so that bloc
    // holds nothing.
    blocs.push_back({before + 1, before + size});
    before += size;
  }
  return blocs;
}

int readFaces(Element shape, int irel, int key, std::vector<std::vector<Element>>& labels, int labelStep,
              int faceStep) {
  labels.clear();
  RukRawCollint numbers;
  int last = 0;
  if (GetSvlFromIJrel(LabelSearch::All, shape, irel, key, last, &numbers) != 0) return labelStep;
  for (int number : numbers) {
    references::LabelledFaces label;
    // The labels read before a failure stay in `labels`.
    if (label.read(shape, number) != 0) return faceStep;
    labels.push_back(std::move(label.faces));
  }
  return 0;
}

}  // namespace yelt::breps
