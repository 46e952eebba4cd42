// What the writers of polygon records need to know of a patch before they write it.
#pragma once

#include <vector>

namespace yelt::mesher {

/// The loops of a group that can be written: the live ones of three sides or more.
struct GroupRings {
  std::vector<int> loops;
  int sides = 0;  ///< of them all

  /// Takes the rings of another group. A writer keeps one record for all its groups, so that its memory is reused.
  void collect(int group);
};

/// Upper bounds, which hold for any mesh.
struct PatchSize {
  int faces = 0;  ///< runs of groups in one patch of the surface
  int edges = 0;
  int groupUnits = 0;
};

/// Measures a patch, given the length of a group's record, and clears the `number` of its points and half-edges.
PatchSize measureAndClearNumbers(int patch, int unitsFor(int rings, int sides));

}  // namespace yelt::mesher
