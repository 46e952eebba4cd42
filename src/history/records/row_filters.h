// Filters over tables of integers stored row after row. Source and destination may be the same table.
#pragma once

#include "support/export.h"

namespace yelt {

/// Copies the first row of each run of rows that agree in column `key` (from 1): a table sorted on the key comes out
/// with one row per key. With no rows, or a key that is no column, the error is 4 and nothing is written or reported.
YELT_ROUTINE int tassi4(const int* source, const int& width, const int& rows, const int& key, int* destination,
                        int& kept, int& error);

/// Copies the rows that hold anything other than `value`. An empty table leaves `kept` as it was.
YELT_ROUTINE int tassin(const int& value, const int* source, const int& width, const int& rows, int* destination,
                        int& kept);

}  // namespace yelt
