// A caller's work array whose descriptor comes as separate arguments, with a 32-bit handle and capacity.
#pragma once

#include <cstdint>
#include <cstring>

#include "faceted/packed_solid.h"
#include "platform/system.h"

namespace yelt {

template <class T>
class LooseArray {
 public:
  LooseArray(const void* base, std::int64_t& start, int& handle, int& capacity)
      : base_(base), start_(start), handle_(handle), capacity_(capacity) {}

  T* data() const { return entryAt<T>(base_, start_); }
  int capacity() const { return capacity_; }

  /// The entries may move. Those that are not in a work array yet (handle 0) are copied to a new one. An array that
  /// cannot grow keeps its start, handle and capacity: a capacity of the room refused would let the caller write past
  /// its end, and what the host writes into the start of an array it refused names none.
  [[nodiscard]] bool reserve(int entries) {
    if (entries <= capacity_) return true;
    const T* old = data();
    std::int64_t start = start_, handle = handle_;
    if (platform::altes64(base_, EntryKind::ofSize(sizeof(T)), entries, start, handle) != 0) return false;
    start_ = start;
    if (handle_ == 0 && capacity_ > 0) std::memcpy(data(), old, capacity_ * sizeof(T));
    handle_ = static_cast<int>(handle);
    capacity_ = entries;
    return true;
  }

 private:
  const void* base_;
  std::int64_t& start_;
  int& handle_;
  int& capacity_;
};

/// The array that holds a solid, in units.
class SolidArray : public LooseArray<std::uint64_t> {
 public:
  using LooseArray::LooseArray;
  PackedPolySolid& solid() const { return PackedPolySolid::at(data()); }
};

/// Releases a work array by its 32-bit handle, and clears that.
inline void releaseLooseArray(int& handle) {
  std::int64_t wide = handle;
  platform::detes64(wide);
  handle = 0;
}

}  // namespace yelt
