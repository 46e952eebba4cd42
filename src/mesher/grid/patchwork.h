// The patch records of a surface of type 5.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "support/shared_blocks.h"

namespace yelt::mesher {

/// Block 2 of a patch surface; null for any other element.
inline const double* patchDataOf(Element surface) {
  int columns = 0, rows = 0, units = 0;
  std::int64_t address = 0;
  return platform::adrsur(surface, columns, rows, units, address) == 1 ? atDataAddress<double>(address) : nullptr;
}

/// Null for a patch that the surface lacks.
inline const double* patchRecordIn(const double* patchData, int column, int row) {
  int unit = 0;
  return platform::adrcar(patchData, column, row, unit) == 0 ? patchData + unit - 1 : nullptr;
}

}  // namespace yelt::mesher
