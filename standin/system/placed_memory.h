#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "standin/system/storage.h"
#include "support/addressing.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

namespace yelt::standin {

/// An allocation of its own that starts a whole number of strides from a base, so that an index can name it.
class PlacedMemory {
 public:
  /// Replaces the memory, keeping as much of its contents as fits. False, with nothing changed, when there is none.
  bool resize(const void* base, std::int64_t stride, std::int64_t bytes) {
    constexpr std::int64_t kLargestRequest = std::int64_t{1} << 32;
    if (bytes < 0 || bytes > kLargestRequest) return false;
    Storage storage = obtainStorage(bytes + stride);
    if (!storage) return false;

    const std::int64_t lead = (stride - byteOffsetOf(storage.get(), base) % stride) % stride;
    std::byte* first = storage.get() + lead;
    const std::int64_t kept = std::min(bytes, bytes_);
    if (kept > 0) std::memcpy(first, first_, kept);
#ifdef YELT_CHECKED
    std::memset(first + kept, 0xA5, bytes - kept);  // nobody may count on new memory being clear
#endif
#ifdef __SANITIZE_ADDRESS__
    ASAN_POISON_MEMORY_REGION(storage.get(), lead);
    ASAN_POISON_MEMORY_REGION(first + bytes, stride - lead);
#endif
    storage_.get_deleter().forgo();
    storage_ = std::move(storage);
    first_ = first;
    bytes_ = bytes;
    return true;
  }

  std::byte* data() const { return first_; }
  std::int64_t bytes() const { return bytes_; }

 private:
  Storage storage_;
  std::byte* first_ = nullptr;
  std::int64_t bytes_ = 0;
};

}  // namespace yelt::standin
