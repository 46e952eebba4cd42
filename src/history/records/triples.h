// A decoded history: one triple for each operation, operands before the operation that uses them, the root last.
#pragma once

#include "support/export.h"

namespace yelt {

/// An operand above 0 is a leaf (a primitive's rank among the solid's parents), one below 0 is minus the number of
/// another triple, and 0 is none. A branch is named like an operand. A history of one primitive is (0, leaf, 0).
struct CsgTriple {
  /// The operation that has two operands but stands for its right one.
  static constexpr int kPassThrough = 7;

  int operation = 0;
  int left = 0;
  int right = 0;

  bool empty() const { return left == 0 && right == 0; }
  void dropOperands() { left = right = 0; }
  bool operator==(const CsgTriple&) const = default;
};
static_assert(sizeof(CsgTriple) == 12);

/// Copies the triples without their pass-through operations, each replaced by its right operand.
YELT_ROUTINE int csgtri(const CsgTriple* triples, const int& count, CsgTriple* output, int& outputCount, int& error);

/// Removes the empty triples and renumbers the references to the others.
YELT_ROUTINE int csgtas(CsgTriple* triples, int& count, int& error);

/// Empties every triple up to `root` that is not part of the branch under `root`.
YELT_ROUTINE int csgraz(CsgTriple* triples, const int& root, int& error);

/// Lists the primitives of a branch from left to right. `leaves` needs room for count + 1.
YELT_ROUTINE int csgbrn(const CsgTriple* triples, const int& count, const int& branch, int* leaves, int& leafCount,
                        int& error);

}  // namespace yelt
