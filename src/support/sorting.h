// The host's sort of integer rows.
#pragma once

#include <array>

#include "platform/system.h"
#include "support/table.h"

namespace yelt {

/// The widest row that is sorted: the rows are records of a few words.
inline constexpr int kWidestSortedRow = 64;

/// Sorts `count` rows of `width` integers, at most kWidestSortedRow, ascending on column `key`, from 1. It takes no
/// memory of its own, so that it cannot fail.
inline void sortOnColumn(int* rows, int width, int count, int key) {
  checkNumber(width, kWidestSortedRow);
  std::array<int, kWidestSortedRow> spareRow{};
  platform::sori4(rows, width, count, key, spareRow.data());
}

}  // namespace yelt
