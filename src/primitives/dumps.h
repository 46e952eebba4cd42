// Writing dumps: coordinates and coefficients are separated by blanks.
#pragma once

#include <array>
#include <cstddef>

#include "platform/dump_stream.h"
#include "platform/vec3.h"

namespace yelt {

inline platform::RukZelOutput& dumpStream() { return platform::RukZelOutput::GetOut(); }

// Writes no blank or line end after the last coordinate; the caller adds its own separator.
inline platform::RukZelOutput& operator<<(platform::RukZelOutput& out, const Vec3& point) {
  return out << point.x << " " << point.y << " " << point.z;
}

template <std::size_t Count>
platform::RukZelOutput& operator<<(platform::RukZelOutput& out, const std::array<double, Count>& values) {
  // The blank goes before each value but the first, so three values get two blanks and an empty
  // array writes nothing.
  for (std::size_t i = 0; i < Count; ++i) out << (i == 0 ? "" : " ") << values[i];
  return out;
}

}  // namespace yelt
