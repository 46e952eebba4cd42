// What a test or a sample can ask of the stand-in, beyond what a real host offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/linkage.h"

namespace yelt::standin {

/// Starts afresh: an empty model, default tolerances, nothing allocated, no reports.
YELT_HOST_API void reset();

struct SentReport {
  int code;
  std::string text;
  bool operator==(const SentReport&) const = default;
};

/// The failure reports sent so far, oldest first.
YELT_HOST_API std::vector<SentReport>& reports();

/// What the library has obtained and not yet given back.
struct LiveCounts {
  int workArrays = 0;
  int stacks = 0;
  int tables = 0;
  int contexts = 0;  ///< topology contexts and other scopes of the host
  int openCalls = 0;
  bool operator==(const LiveCounts&) const = default;
};

YELT_HOST_API LiveCounts& live();
YELT_HOST_API int elementCount();

/// Makes the n-th allocation from now fail, once; 0 fails none. Work arrays, stacks, tables, contexts, elements and
/// blocks all count.
YELT_HOST_API void failAllocation(int n);
/// Whether the allocation chosen by failAllocation() has been reached.
YELT_HOST_API bool allocationFailed();
/// How many have been asked for since the last reset.
YELT_HOST_API std::int64_t allocationCount();

/// Makes the n-th host call of the library from now fail once, as the routine's declaration allows it to: with
/// `error` in its error word, or with the answer "none" (an element 0, a count 0), or by refusing; 0 fails none.
/// Counting starts with the first call of failCall(), failCallOf() or callCount(). Calls that the stand-in makes of
/// its own routines, or that a test makes, do not count.
YELT_HOST_API void failCall(int n, int error = 36);
/// The same for the n-th call of one routine, by its name; false for a routine that cannot fail.
YELT_HOST_API bool failCallOf(const char* name, int n = 1, int error = 36);
/// Whether the call chosen by failCall() has been reached.
YELT_HOST_API bool callFailed();
/// The routine whose call was failed, or "".
YELT_HOST_API std::string failedCall();
/// How many host calls the library has made since the last reset.
YELT_HOST_API std::int64_t callCount();

/// Rarer answers that the host's declarations allow and the stand-in does not give by itself. Each is off until a test
/// turns it on, and again after reset().
struct EdgeAnswers {
  /// `contou` counts more loops than it was given elements: after the true ones, empty loops fill its structure.
  bool contourLoopsAboveElements = false;
  /// `dcdfcs` writes the number of profiles back into its profile argument on every call, not only when asked.
  bool profileCountWrittenBack = false;
  /// A work array or a table that is resized moves, even where it could stay.
  bool resizedMemoryMoves = false;
  /// `plmoyn` finds no mean plane, as a host whose own tolerance is wider may, even for points that are not in line.
  bool meanPlaneRefused = false;
  /// `empile` answers 2, not 1, when it has no room for the entry.
  bool pushWithoutRoomAnswersTwo = false;
  /// `dcdfcs`, asked for the simplest curves, gives one line for a composite curve whose members lie on one line, and
  /// no curve for its other members.
  bool straightWireAsOneLine = false;
  /// `wsdifa` judges every chord of a curve too far from it, and splits it at nine tenths of its way.
  bool curveChordsSplit = false;
  /// A stack's entries move on every push: what `accpil` gave is valid until then only.
  bool stacksMoveOnPush = false;
  /// A list that a host routine fills comes back with room for as many entries again as it holds.
  bool listsWithRoomToSpare = false;
  /// `mvhnfr` puts what its next two need into a work array of its own, for the caller to release.
  bool cutPiecesInWorkArray = false;
  /// `velopq` answers "not opaque" for every visual word, as a host that keeps opacity apart from the word's sign does.
  bool opacityApartFromSign = false;
  /// Making, growing or deleting a table of the table store moves every other table, as the store may.
  bool tablesMoveWithTheStore = false;
  /// A work array that cannot be obtained or resized has its start written all the same, as an out argument may be.
  bool refusedArraysWriteStart = false;
  /// A call failed by failCall() with its error word set answers 0, as a routine that reports through its error word
  /// alone may.
  bool failedCallsAnswerZero = false;
  /// The n-th release of a stack from now (`finpil`) answers 1 and keeps the stack, once; 0 fails none.
  int failedStackRelease = 0;
  /// `recsyn` finds no curve for any link, as for a host whose edges are not bound to curves.
  bool linksWithoutCurves = false;
};

YELT_HOST_API EdgeAnswers& edgeAnswers();

/// The error words with which the library ended its element-interface calls (`giufin`), oldest first. A call closed
/// after success without being ended is not in it.
YELT_HOST_API std::vector<int>& endedCalls();

}  // namespace yelt::standin
