// A typed list for a routine to fill through a base and a descriptor, and the host's sort over such lists.
#pragma once

#include <initializer_list>

#include "support/work_array.h"

namespace yelt {

/// Its base is `platform::data`. The array is released at the end of the scope.
template <class T, Origin kOrigin = Origin::FirstEntry>
struct ScopedList : ScopedDescriptor {
  ScopedList() : ScopedDescriptor(EntryKind::ofSize(sizeof(T))) {}

  CallerArray<T> array() { return {platform::data, *this, kOrigin}; }
  Table<T> entries() { return array().table(); }
  int size() { return array().size(); }
};

/// Sorts records of 32-bit fields on some of them, numbered from 1, the most significant first. Ties keep their order.
template <class Row>
void sortRows(Table<Row> rows, std::initializer_list<int> keys) {
  static_assert(sizeof(Row) % sizeof(int) == 0);
  if (rows.size() < 2) return;
  platform::multir(reinterpret_cast<int*>(rows.data()), sizeof(Row) / sizeof(int), rows.size(),
                   static_cast<int>(keys.size()), keys.begin());
}

}  // namespace yelt
