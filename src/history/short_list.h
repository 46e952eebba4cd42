// Short lists: a list of one entry takes no work array, and lies in the first slot of the caller's base instead. The
// caller therefore gives a variable of its own as the base.
#pragma once

#include "support/work_array.h"

namespace yelt {

/// Makes a caller's list hold `count` entries, uncleared, reusing its array when that is large enough.
template <class T>
[[nodiscard]] bool sizeShortList(T* base, WorkArrayDescriptor& list, int count) {
  CallerArray<T> array{base, list};
  if (count <= 1 || count > array.capacity()) array.release();
  if (count > 1) return array.resizeUncleared(count);
  list = {.capacity = count, .count = count, .kind = EntryKind::ofSize(sizeof(T))};
  return true;
}

template <class T = Element>
Table<T> entriesOfShortList(const void* base, const WorkArrayDescriptor& list) {
  return {entryAt<T>(base, list.start), static_cast<int>(list.count)};
}

/// The base and descriptor for a routine that fills a short list.
struct ShortList {
  Element base = 0;
  ScopedDescriptor descriptor;

  Table<Element> entries() { return entriesOfShortList(&base, descriptor); }
};

}  // namespace yelt
