// The host's sort of integer rows.
#pragma once

#include <array>

#include "platform/system.h"

namespace yelt {

/// The widest row that is sorted: the rows are records of a few words.
inline constexpr int kWidestSortedRow = 64;

/// Sorts `count` rows of `Width` integers ascending on column `key`, from 1. The host's spare row lies on the stack:
/// the sort takes no memory of its own, so that it cannot fail.
template <int Width>
void sortOnColumn(int* rows, int count, int key) {
  static_assert(Width >= 1 && Width <= kWidestSortedRow, "a row of a few words");
  std::array<int, Width> spareRow{};
  platform::sori4(rows, Width, count, key, spareRow.data());
}

}  // namespace yelt
