// A solid's history as a list of lines, one for each operation: operands before the line that uses them, the root last.
//
// An operand, or node, above 0 is a leaf: a primitive's rank among the solid's parents. One below 0 is minus the number
// of a line, from 1. The interface passes lines as plain integers.
#pragma once

#include <cstdint>

#include "history/records/triples.h"
#include "primitives/host_classes.h"
#include "support/export.h"

namespace yelt {

class RukSolPrimitive;

using HistoryLine = CsgTriple;

struct PositionedHistoryLine {
  HistoryLine line;
  int position;  ///< of the operation's word in the stored history
  int size;      ///< of its branch, in words
};
static_assert(sizeof(PositionedHistoryLine) == 5 * sizeof(int));

/// Fills as many HistoryLines as GetSolidInfos() counts. Returns 1 for a missing argument, 2 without a history, 3 for
/// one that is not a tree, 4 for a lack of memory.
YELT_API int GetHistory(Element solid, int* lines);
/// The same with PositionedHistoryLines; every failure is 27.
YELT_API int GetYeltHistory(Element solid, int* lines);
/// Appends to `count` PositionedHistoryLines those of the branch at `position` of a stored history.
YELT_API int GetYeltHist(std::int16_t* words, int position, int* lines, int& count, int& size);

/// Removes the sort operations from lines of 3 or 5 integers, each giving way to its right operand, and renumbers the
/// references. If there are any, the array, which must come from new[], is replaced.
YELT_API int GetYeltHistoryWithoutTri(int width, int& count, int*& lines);

// Classes of operation codes: 1 or 0. A code is either binary or contextual.

YELT_API int IsABinaire(int code);
YELT_API int IsAContextuelle(int code);
YELT_API int IsATri(int code);
YELT_API int IsATrim(int code);

/// 0 when the leaf is not under `node`; else 2 when it is a right operand, or 1.
YELT_API int PrimDansBranche(int* lines, int count, int irel, int node);

// The co-branch of an operand is the other operand of the line that uses it.

/// The co-branch and that line; 262 when no line uses the operand.
YELT_API int CoBrancheStandard(int operand, int count, int* lines, int& other, int& line);
/// Climbs from line `start` to the first left co-branch that holds the leaf. A failure, which is not reported, returns
/// its step: 9003 when there is none.
YELT_API int CoBrancheAppUntil(int* lines, int count, int irel, int start, int& branch);
/// The branch in which a reference of a contextual operation is resolved; the root for operation 0. `support` is the
/// primitive that carries the face, or 0 to take it from `path`.
YELT_API int CoBrancheContextuelle(Element solid, Element operation, Element path, Element support, int& branch);

/// The node of the operation that applies a primitive to the solid, or 0. With a `flag`, only the node of a primitive
/// that is limited by an until.
YELT_API int GetDownStreamOperator(Element solid, int irel, int flag);

/// Appends the leaves among `length` words of the stored history.
YELT_API int GetIrelsFromPos(Element solid, int position, int length, RukRawCollint* irels);
/// Append the leaves of a primitive's co-branch.
YELT_API int GetIrelsFromPrim(Element solid, Element primitive, RukRawCollint* irels);
YELT_API int GetIrelsFromSolPrim(RukSolPrimitive* primitive, RukRawCollint* irels);

}  // namespace yelt
