// The kernel's truth values: all ones for true, as a byte in an argument and as a word in a result.
#pragma once

#include <cstdint>

namespace yelt {

using LogicalByte = std::uint8_t;

constexpr LogicalByte logicalByte(bool value) { return value ? 255 : 0; }
constexpr int logicalResult(bool value) { return value ? -1 : 0; }
/// Only the lowest bit counts.
constexpr bool holdsTrue(LogicalByte value) { return (value & 1) != 0; }

}  // namespace yelt
