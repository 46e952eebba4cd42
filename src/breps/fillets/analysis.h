// What one analysis of a fillet works on.
#pragma once

#include <optional>
#include <vector>

#include "platform/types.h"

namespace yelt::breps {

/// A face of the fillet with its constraint, or a constraint that has no face.
struct FilletEntry {
  int constraint;  ///< its number in the fillet
  Element face;
};

/// Faces of the fillet that continue each other smoothly.
struct Ribbon {
  std::vector<int> entries;  ///< positions, from 1, among the analysis's entries
  int domain = 0;            ///< the connected set of faces that it lies in
  bool propagates = false;
  /// Another domain that the ribbon turns out to belong with.
  std::optional<int> mergedDomain = {};

  int finalDomain() const { return mergedDomain.value_or(domain); }
};

/// Consecutive ribbons that can be rebuilt as one fillet.
struct FilletFeature {
  int ribbonCount;
  bool propagates;
  bool oneRadius;
};

struct FilletAnalysis {
  /// An entry for each face of each constraint, then one for each constraint without a face that joins a ribbon; until
  /// `inRibbonOrder`, when they follow the ribbons.
  std::vector<FilletEntry> entries;
  bool inRibbonOrder = false;
  std::vector<int> faceless;  ///< constraints that have no face in the shape
  bool hasSplitEdge = false;  ///< whether the reference of some constraint names several curves
  std::vector<Ribbon> ribbons;
  std::vector<FilletFeature> features;

  int constraintAt(int position) const { return entries[position - 1].constraint; }
  /// Returns the position of the new entry.
  int addEntry(int constraint, Element face) {
    entries.push_back({constraint, face});
    return static_cast<int>(entries.size());
  }
};

}  // namespace yelt::breps
