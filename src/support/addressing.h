// Base-plus-start addressing. The host names memory by its distance from a base array, often far outside that array,
// so the arithmetic is done on integer addresses, and only here.
#pragma once

#include <cstdint>

namespace yelt {

/// The address `offset` bytes from `base`.
template <class T>
T* atByteOffset(const void* base, std::int64_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(base) + static_cast<std::uintptr_t>(offset));
}

inline std::int64_t byteOffsetOf(const void* address, const void* base) {
  return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(base));
}

/// Entry `index`, from 1, of `base` taken as an array of T.
template <class T>
T* entryAt(const void* base, std::int64_t index) {
  return atByteOffset<T>(base, (index - 1) * static_cast<std::int64_t>(
                                                 sizeof(T)));  // NOLINT(bugprone-sizeof-expression): T may be a pointer
}

/// What a descriptor's start names: some routines hand out the first entry's index, some the index before it.
enum class Origin { FirstEntry = 0, OneBelow = 1 };

}  // namespace yelt
