// Where a branch lies in a solid's stored history, and which form of a smart solid shows it.
//
// A branch is given by the position of its first word, the count word being word 0, and by its length in words.
#pragma once

#include <cstdint>

#include "primitives/host_classes.h"
#include "support/export.h"
#include "support/report.h"
#include "support/table.h"

namespace yelt {

/// Which branch around a primitive is meant.
namespace BranchMode {
inline constexpr int Sibling = 0;  ///< the other operand of the operation that takes it
inline constexpr int Leaf = 1;
inline constexpr int Parent = 2;  ///< that operation with both its operands
}  // namespace BranchMode

/// A branch around the leaf `irel`. A history of one primitive answers (1, 3) in every mode. 251 when the history ends
/// before the leaf's sibling.
YELT_API int GetD11FromIrel(int mode, Element solid, int irel, int& position, int& length);

/// The branch that holds `irelOther` beside the way from `irelContext` up to the root: a left operand on that way, or
/// the leaf right after `irelContext`. (0, 0) when there is none.
YELT_API int GetD11FromCtrIrel(Element solid, int irelContext, int irelOther, int& position, int& length);

/// The length of the operation at `position`. `skip` is the length of its left operand, or 0 when that is not known.
YELT_API int GetD11OperateurFromD11(std::int16_t* words, int position, int skip, int& length);

/// The form of a branch, or of the leaf -`length`; 0, which is no failure, when the solid keeps none.
YELT_API int GetBrepByD11Pos(Element solid, int position, int length, Element& form);

/// The form of a branch around the operation `context`. With a `path`, the sibling is the branch that holds the path's
/// primitive. A negative context asks for the form of that primitive itself.
YELT_API int GetBrepByD11(int mode, Element solid, Element context, Element path, Element& form);

/// The form of the smallest branch that contains the primitive, or else the solid's holder.
YELT_API int GetFirstBrepByD11(Element solid, Element primitive, Element& form);

/// The node and the form that show the result of a primitive.
YELT_API int RukYeltGetBrepFromPrimitive(Element solid, Element primitive, int& ibran, Element& form);

/// The jrel offset of the last element of `chain`, which leads from a primitive of the solid down into macros; -333
/// after a failure.
YELT_API int GetJrelFcSousMacro(Element solid, RukRawCollint* chain, int& jrel);

/// The words of a solid's history, numbered by position. Fails with 27 at `step` when there is no history, and at the
/// next step when it is empty or cut short.
Fault readHistoryWords(Element solid, int step, Table<const std::int16_t>& words);

}  // namespace yelt
