// Stored histories, without any geometry.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace yelt::samples {

/// The words of a history, count word first.
using HistoryWords = std::vector<std::int16_t>;

HistoryWords leaf(int rank);
HistoryWords operation(int code, const HistoryWords& left, const HistoryWords& right);

/// Leaves 1 to `leafCount`, each joined in turn to all those before it.
HistoryWords oneSidedHistory(int leafCount, int code = 1);
/// A tree of random shape over leaves 1 to `leafCount` from left to right, with operation codes 1 to 6.
HistoryWords randomHistory(int leafCount, unsigned seed);

/// A solid that has a history and nothing else.
Element solidWithHistory(const HistoryWords& words);

}  // namespace yelt::samples
