// The host's shared blocks, read by name.
#pragma once

#include <cstdint>

#include "platform/commons.h"
#include "support/addressing.h"

namespace yelt {

/// Value `k`, from 1, of the current tolerance set.
inline double& toleranceValue(int k) { return *entryAt<double>(platform::toler, platform::decale[4] + k); }

/// The coarse length (0.1 by default) within which the history kernel takes curves to meet.
inline double modelTolerance() { return toleranceValue(1); }
/// The fine length (0.001) within which facets, meshes and drawings take points to coincide.
inline double pointTolerance() { return toleranceValue(2); }
/// Stands for infinity in boxes.
inline double largeValue() { return toleranceValue(3); }
/// Compared with squared distances.
inline double squaredTolerance() { return toleranceValue(4); }
/// For angles, and for the sines of small ones.
inline double angleTolerance() { return toleranceValue(5); }
/// The sag at which the host's own point counts for a surface hold.
inline double referenceSag() { return toleranceValue(6); }

/// State word `k`, from 1, of the open model.
inline int& stateWord(int k) { return *entryAt<int>(platform::ges, platform::decale[1] + k); }

/// The words that tell the state of the workspace.
inline const int* workspaceState() { return &stateWord(157); }

/// The area in which new elements are created.
inline int currentArea() { return stateWord(168); }

/// The memory that a host operation names by its address in `data`, as `adres1` does.
template <class T>
T* atDataAddress(std::int64_t address) {
  return reinterpret_cast<T*>(entryAt<double>(platform::data, platform::decale[8] + address));
}

/// The inverse of atDataAddress, for memory on an 8-byte boundary.
inline std::int64_t dataAddressOf(const void* memory) {
  return byteOffsetOf(memory, platform::data) / 8 + 1 - platform::decale[8];
}

/// Whether the user has asked to interrupt. Asking clears the request.
inline bool takeInterruptRequest() {
  std::uint8_t& flags = *atByteOffset<std::uint8_t>(platform::ensor, platform::decalv[3] + 34);
  const bool requested = (flags & 1) != 0;
  flags &= ~1;
  return requested;
}

/// Tells the host that an entry routine has changed the model.
inline void markModelChanged() { *atByteOffset<std::uint8_t>(platform::ensor, platform::decalv[3] + 36) = 255; }

}  // namespace yelt
