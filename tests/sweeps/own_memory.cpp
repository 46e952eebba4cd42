// A replacement of the global operator new for the sweep binary. It tells the library's allocations from the others by
// where the call comes from: the library's code is the loaded object named libyelt.
#include "tests/sweeps/own_memory.h"

#include <cstdlib>
#include <link.h>
#include <new>
#include <string_view>

namespace yelt::sweeps {
namespace {

// Constant initial values make this usable by allocations that run before main(). While `codeEnd`
// is 0 the range is empty, and each allocation passes uncounted.
struct Books {
  std::uintptr_t codeStart = 0, codeEnd = 0;
  std::int64_t count = 0;
  int untilFailure = 0;
  bool failed = false;
} books;

int findLibraryCode(dl_phdr_info* info, std::size_t, void*) {
  // Without a slash, find_last_of() gives npos, and npos + 1 is 0, so the whole name is compared.
  // A result other than 0 ends the iteration.
  const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
  if (!path.substr(path.find_last_of('/') + 1).starts_with("libyelt.")) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
    books.codeStart = info->dlpi_addr + segment.p_vaddr;
    books.codeEnd = books.codeStart + segment.p_memsz;
  }
  return 1;
}

void watch() {
  if (books.codeEnd == 0) dl_iterate_phdr(findLibraryCode, nullptr);
}

/// False for the allocation that is to fail.
bool mayAllocate(const void* caller) {
  const auto address = reinterpret_cast<std::uintptr_t>(caller);
  if (address < books.codeStart || address >= books.codeEnd) return true;
  ++books.count;
  // 0 means that no failure is pending. After failOwnAllocation(2) the first call leaves 1 and
  // passes, the second reaches 0 and fails, and later ones pass again.
  if (books.untilFailure == 0 || --books.untilFailure > 0) return true;
  books.failed = true;
  return false;
}

[[gnu::always_inline]] inline void* allocate(std::size_t bytes, const void* caller) {
  if (!mayAllocate(caller)) return nullptr;
  // malloc(0) may return null, which the callers would take for a failure.
  return std::malloc(bytes == 0 ? 1 : bytes);
}

}  // namespace

void failOwnAllocation(int n) {
  watch();
  books.untilFailure = n;
  books.failed = false;
}

bool ownAllocationFailed() { return books.failed; }

// The count is never reset, so a caller compares two readings. The first call also finds the
// library, before which nothing is counted.
std::int64_t ownAllocationCount() {
  watch();
  return books.count;
}

}  // namespace yelt::sweeps

using yelt::sweeps::allocate;

void* operator new(std::size_t bytes) {
  // The return address is taken in the operator itself, where level 0 is the code that asked for
  // the memory.
  if (void* memory = allocate(bytes, __builtin_return_address(0))) return memory;
  throw std::bad_alloc{};
}

void* operator new[](std::size_t bytes) {
  if (void* memory = allocate(bytes, __builtin_return_address(0))) return memory;
  throw std::bad_alloc{};
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return allocate(bytes, __builtin_return_address(0));
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return allocate(bytes, __builtin_return_address(0));
}

// Each form of delete uses free(), because each new above gets its memory from malloc().
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
