// Replaces the global allocator with one that can refuse a long array. A program includes this in one file only, and
// runs its tests apart from the others, which keep the sanitizers' checks of new and delete.
#pragma once

#include <cstdlib>
#include <new>

namespace yelt::refusals {

/// Only arrays this long are refused, so that the stand-in can go on recording reports.
inline constexpr std::size_t kLargeBytes = 4000;

/// The number of long arrays still granted before one is refused; negative refuses none. It is -1 again once the
/// refusal has been made.
inline int largeAllocationsBeforeRefusal = -1;

inline void* allocate(std::size_t bytes) noexcept {
  if (bytes >= kLargeBytes && largeAllocationsBeforeRefusal >= 0 && largeAllocationsBeforeRefusal-- == 0)
    return nullptr;
  return std::malloc(bytes + (bytes == 0));
}

}  // namespace yelt::refusals

[[gnu::noinline]] void* operator new(std::size_t bytes) {
  if (void* memory = yelt::refusals::allocate(bytes)) return memory;
  throw std::bad_alloc{};
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return yelt::refusals::allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return yelt::refusals::allocate(bytes); }
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }
