// Reading a fillet's constraints and the faces that they have made. Each reader gives 0, or the step that it is given
// for what fails.
#pragma once

#include <vector>

#include "primitives/features/fillet.h"
#include "primitives/references/labels.h"

namespace yelt::breps {

/// A constraint of constant radius along an edge.
struct EdgeConstraint {
  struct Steps {
    int missing, unreadable, otherType;
    /// For a constraint of type 4 that is not an edge constraint; `otherType` when the caller names no step of its own.
    int absent = 0;
  };

  int read(RukModelFillet& fillet, int number, Steps steps);
  /// The curves of its first reference; none when that no longer resolves.
  int readCurves(RukRawCollint& curves, int missingStep, int unreadableStep) const;
  int readRadius(double& radius, int step) const;
  bool propagates() const { return propagation == 1; }

  RukSolFilletCstRedge* object = nullptr;
  Element primitive = 0;
  int propagation = 0;
};

/// The numbers of the constraints of one bloc.
struct Bloc {
  int first, last;

  bool holds(int constraint) const { return constraint >= first && constraint <= last; }
};

/// Empty when they cannot be read.
std::vector<Bloc> blocsOf(RukModelFillet& fillet);

/// The faces of a shape that bear a key of the primitive `irel`, label by label.
int readFaces(Element shape, int irel, int key, std::vector<std::vector<Element>>& labels, int labelStep, int faceStep);

}  // namespace yelt::breps
