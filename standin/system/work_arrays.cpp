#include "platform/system.h"
#include "standin/state.h"
#include "standin/system/placed_memory.h"
#include "standin/system/registry.h"
#include "support/status.h"

namespace yelt::platform {
namespace {

struct WorkArrays : standin::Registry<standin::PlacedMemory> {};

WorkArrays& arrays() { return standin::current<WorkArrays>(); }

}  // namespace

int altes64(const void* base, const int& kind, const std::int64_t& capacity, std::int64_t& start,
            std::int64_t& handle) {
  if (kind > EntryKind::Bits64 || capacity < 0 || capacity > INT32_MAX || !standin::mayAllocate()) return 1;

  const std::int64_t entryBytes = EntryKind::sizeOf(kind);
  standin::PlacedMemory fresh;
  standin::PlacedMemory* memory = handle == 0 ? &fresh : arrays().find(handle);
  if (!memory || !memory->resize(base, entryBytes, capacity * entryBytes)) return 1;

  start = byteOffsetOf(memory->data(), base) / entryBytes + 1;
  if (handle == 0) {
    handle = arrays().add(std::move(fresh));
    ++standin::live().workArrays;
  }
  return 0;
}

int detes64(std::int64_t& handle) {
  if (handle == 0) return 0;
  const bool released = arrays().remove(handle);
  if (released) --standin::live().workArrays;
  handle = 0;
  return released ? 0 : 1;
}

int sorall(const void* base, WorkArrayDescriptor& array, const std::int64_t& count, const std::int64_t& increment,
           int& error) {
  error = Status::Ok;
  const std::int64_t held = array.handle == 0 ? 0 : array.capacity;
  if (array.handle != 0 && count <= held) return 0;

  const std::int64_t capacity = increment > 0 ? held + (count - held + increment - 1) / increment * increment : count;
  if (altes64(base, static_cast<int>(array.kind), capacity, array.start, array.handle) != 0) {
    error = Status::NoMemory;
    return 1;
  }
  array.capacity = capacity;
  return 0;
}

}  // namespace yelt::platform
