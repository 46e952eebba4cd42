// The host's sort of integer rows.
#pragma once

#include <vector>

#include "platform/system.h"

namespace yelt {

/// Sorts `count` rows of `width` integers ascending on column `key`, from 1.
inline void sortOnColumn(int* rows, int width, int count, int key) {
  std::vector<int> spareRow(width);
  platform::sori4(rows, width, count, key, spareRow.data());
}

}  // namespace yelt
