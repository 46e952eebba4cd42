/*
 * Compacts integer tables: one loop walks the source rows and packs those that a test accepts at
 * the front of the destination. The two filters differ only in that test and in how they treat bad
 * arguments.
 */
#include "history/records/row_filters.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace yelt {
namespace {

constexpr int kBadTableShape = 4;

/// Copies the rows that `wanted` accepts, and counts them. It sees a row and the last row kept, if any.
template <class Predicate>
int copyRows(const int* source, std::ptrdiff_t width, int rows, int* destination, Predicate wanted) {
  int kept = 0;
  for (const int* row = source; row != source + rows * width; row += width) {
    int* next = destination + kept * width;
    if (!wanted(row, kept > 0 ? next - width : nullptr)) continue;
    // `kept` never passes the number of rows read, so filtering in place overwrites no unread row.
    // A row may land on itself, which `memmove` allows.
    std::memmove(next, row, width * sizeof(int));
    ++kept;
  }
  return kept;
}

}  // namespace

int tassi4(const int* source, const int& width, const int& rows, const int& key, int* destination, int& kept,
           int& error) {
  if (rows < 1 || key < 1 || key > width) {
    error = kBadTableShape;
    return 1;
  }
  // Keys 1, 1, 2, 1 keep rows 1, 3 and 4: only neighbouring repeats go.
  kept = copyRows(source, width, rows, destination, [column = key - 1](const int* row, const int* lastKept) {
    return !lastKept || row[column] != lastKept[column];
  });
  error = 0;
  return 0;
}

int tassin(const int& value, const int* source, const int& width, const int& rows, int* destination, int& kept) {
  if (width < 1 || rows < 1) return 0;
  kept = copyRows(source, width, rows, destination, [value, width](const int* row, const int*) {
    return std::any_of(row, row + width, [value](int entry) { return entry != value; });
  });
  return 0;
}

}  // namespace yelt
