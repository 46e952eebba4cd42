/*
 * Hands out work arrays as a start index relative to an address the caller passes as base. altes64
 * makes an array when the handle is 0 and resizes the one it names otherwise; detes64 releases it.
 */
#include "platform/system.h"
#include "standin/control.h"
#include "standin/state.h"
#include "standin/system/placed_memory.h"
#include "standin/system/registry.h"

namespace yelt::platform {
namespace {

struct WorkArrays : standin::Registry<standin::PlacedMemory> {};

WorkArrays& arrays() { return standin::current<WorkArrays>(); }

}  // namespace

int altes64(const void* base, const int& kind, const std::int64_t& capacity, std::int64_t& start,
            std::int64_t& handle) {
  const auto refuse = [&] {
    if (standin::edgeAnswers().refusedArraysWriteStart) start = 0;
    return 1;
  };
  if (kind > EntryKind::Bits64 || capacity < 0 || capacity > INT32_MAX || !standin::mayAllocate()) return refuse();

  const std::int64_t entryBytes = EntryKind::sizeOf(kind);
  standin::PlacedMemory fresh;
  standin::PlacedMemory* memory = handle == 0 ? &fresh : arrays().find(handle);
  // A new array is still local here, so a refusal leaves the registry and the handle as they were.
  if (!memory || !memory->resize(base, entryBytes, capacity * entryBytes)) return refuse();

  // Counts from 1: with entries of 8 bytes, an offset of 4096 gives 513. It is taken before fresh
  // goes into the registry, so moving a PlacedMemory must leave its data in place.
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
  // Zeroed even when the handle was unknown and 1 is returned.
  handle = 0;
  return released ? 0 : 1;
}

}  // namespace yelt::platform
