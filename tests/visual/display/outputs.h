// An array that a display entry makes for its caller, and its four arguments.
#pragma once

#include <vector>

#include "platform/system.h"
#include "support/addressing.h"

namespace yelt {

template <class T>
struct Output {
  ~Output() {
    std::int64_t wide = handle;
    platform::detes64(wide);
  }
  T* first() const { return entryAt<T>(base, offset + 1); }
  std::vector<T> values() const { return count > 0 ? std::vector<T>(first(), first() + count) : std::vector<T>{}; }

  T base[1] = {};
  int handle = 0;
  std::int64_t offset = -7;
  int count = -7;
};

#define GROUP(output) output.base, output.handle, output.offset, output.count

}  // namespace yelt
