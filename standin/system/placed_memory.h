#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "standin/control.h"
#include "standin/system/storage.h"
#include "support/addressing.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

namespace yelt::standin {

/// An allocation of its own that starts a whole number of strides from a base, so that an index can name it.
class PlacedMemory {
 public:
  /// Resizes the memory, keeping as much of its contents as fits. It stays where it is when its block holds the new
  /// size, at the same place from the base, without leaving more than half of the block idle; otherwise it moves to
  /// a block of its own. False, with nothing changed, when there is none.
  bool resize(const void* base, std::int64_t stride, std::int64_t bytes) {
    constexpr std::int64_t kLargestRequest = std::int64_t{1} << 32;
    if (bytes < 0 || bytes > kLargestRequest) return false;
    if (!edgeAnswers().resizedMemoryMoves && fitsInPlace(base, stride, bytes)) {
      settle(first_, bytes);
      return true;
    }
    Storage storage = obtainStorage(bytes + stride);
    if (!storage) return false;

    std::byte* first = storage.get() + leadOf(storage.get(), base, stride);
    const std::int64_t kept = std::min(bytes, bytes_);
    if (kept > 0) std::memcpy(first, first_, kept);
    storage_.get_deleter().forgo();
    storage_ = std::move(storage);
    settle(first, bytes);
    return true;
  }

  std::byte* data() const { return first_; }
  std::int64_t bytes() const { return bytes_; }

 private:
  /// How far into a block the first byte lies that is a whole number of strides from the base.
  static std::int64_t leadOf(const std::byte* block, const void* base, std::int64_t stride) {
    return (stride - byteOffsetOf(block, base) % stride) % stride;
  }

  bool fitsInPlace(const void* base, std::int64_t stride, std::int64_t bytes) const {
    if (!storage_) return false;
    const std::int64_t lead = first_ - storage_.get(), blockBytes = storage_.get_deleter().bytes;
    return lead == leadOf(storage_.get(), base, stride) && lead + bytes <= blockBytes &&
           blockBytes <= 2 * (bytes + stride);
  }

  /// Takes `bytes` from `first` on, in the block held, as the memory.
  void settle(std::byte* first, std::int64_t bytes) {
#ifdef __SANITIZE_ADDRESS__
    ASAN_POISON_MEMORY_REGION(storage_.get(), storage_.get_deleter().bytes);
    ASAN_UNPOISON_MEMORY_REGION(first, bytes);
#endif
#ifdef YELT_CHECKED
    if (bytes > bytes_)
      std::memset(first + bytes_, 0xA5, bytes - bytes_);  // nobody may count on new memory being clear
#endif
    first_ = first;
    bytes_ = bytes;
  }

  Storage storage_;
  std::byte* first_ = nullptr;
  std::int64_t bytes_ = 0;
};

}  // namespace yelt::standin
