// The few types that cross between the host and the library everywhere.
#pragma once

#include <cstdint>

namespace yelt {

/// An element of the open model, from 1 up; 0 is none. Designations, which outlive renumbering, have the same type.
using Element = int;

/// Where a work array lies. Entries are counted from 1 in a base array, which the array may lie far outside of.
struct WorkAreaDescriptor {
  std::int64_t handle = 0;  ///< 0 when nothing is allocated
  std::int64_t start = 1;
  std::int64_t capacity = 0;
};
static_assert(sizeof(WorkAreaDescriptor) == 24);

/// A work array that also knows how full it is and what it holds.
struct WorkArrayDescriptor {
  std::int64_t handle = 0;  ///< 0 when nothing is allocated
  std::int64_t start = 1;
  std::int64_t capacity = 0;
  std::int64_t count = 0;
  std::int64_t kind = 0;  ///< an EntryKind, or -n for records of n bytes
};
static_assert(sizeof(WorkArrayDescriptor) == 40);

/// What one entry of a work array is. Start, capacity and count are all in entries.
namespace EntryKind {
inline constexpr int Byte = 0;
inline constexpr int Bits16 = 1;
inline constexpr int Bits32 = 2;
inline constexpr int Bits64 = 3;

constexpr int ofSize(int bytes) {
  return bytes == 1 ? Byte : bytes == 2 ? Bits16 : bytes == 4 ? Bits32 : bytes == 8 ? Bits64 : -bytes;
}
constexpr std::int64_t sizeOf(std::int64_t kind) { return kind < 0 ? -kind : std::int64_t{1} << kind; }
}  // namespace EntryKind

}  // namespace yelt
