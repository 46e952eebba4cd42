// The second step in squaring a solid up: finding each branch form again in a history that may have changed. Ranks may
// have moved, so leaves are compared by the identities of their primitives, then (block 195) and now.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/workspaces.h"
#include "support/export.h"

namespace yelt {

struct FormMatch {
  static constexpr int kNotFound = 1;
  static constexpr int kFound = 2;

  int historyAddress;  ///< too narrow to be followed: the history is fetched through the form
  Element form;
  int state;
  int firstWord;  ///< of the branch in the current history
  int lastWord;
};
static_assert(sizeof(FormMatch) == 20);

/// Deletes the branch forms that no longer stand for a branch of the solid's history.
YELT_ROUTINE int soptas(const Element& solid, int& error);

/// Makes a stack with a FormMatch for each branch form, deleting those without pieces or history, and gives the entry
/// of `data` at which block 195 starts. Imports whose stored version is negative get their current identity there.
YELT_ROUTINE int sop003(const Element& solid, int& stack, std::int64_t& identitiesPosition, int& error);

/// Fills in the state and the words of each record. Both identity tables must cover the leaves that index them.
YELT_ROUTINE int sopicm(const int& count, FormMatch* records, const void* unused,
                        const platform::ElementIdentity* stored, const std::int16_t* history,
                        const platform::ElementIdentity* current, int& error);

/// Finds the first place of a branch in a history; both start with their count word. `found` is 1 or 0.
YELT_ROUTINE int sochic(const std::int16_t* branch, const int& branchWords, const platform::ElementIdentity* stored,
                        const std::int16_t* history, const int& historyWords, const platform::ElementIdentity* current,
                        int& found, int& firstWord, int& lastWord, int& error);

/// Lists (first word, last word, form) for the records that were found.
YELT_ROUTINE int sop001(const int& count, const FormMatch* records, int& foundCount, int* triples, int& error);

/// Deletes the forms that were not found, except the single-leaf forms of features.
YELT_ROUTINE int sop002(const Element& solid, const int& count, const FormMatch* records, int& error);

}  // namespace yelt
