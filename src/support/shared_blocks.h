// The host's shared blocks, read by name.
#pragma once

#include <cstdint>

#include "platform/commons.h"
#include "support/addressing.h"

namespace yelt {

/// Value `k`, from 1, of the current tolerance set.
inline double& toleranceValue(int k) {
  return *entryAt<double>(platform::toler, platform::decale[platform::ZoneOffset::Tolerances] + k);
}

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
inline int& stateWord(int k) {
  return *entryAt<int>(platform::ges, platform::decale[platform::ZoneOffset::StateWords] + k);
}

/// The words that tell the state of the workspace.
inline const int* workspaceState() { return &stateWord(platform::StateWord::Workspace); }

/// The area in which new elements are created.
inline int currentArea() { return stateWord(platform::StateWord::CurrentArea); }

/// The memory that a host operation names by its address in `data`, as `adres1` does.
template <class T>
T* atDataAddress(std::int64_t address) {
  return reinterpret_cast<T*>(entryAt<double>(platform::data, platform::decale[platform::ZoneOffset::Data] + address));
}

/// The inverse of atDataAddress, for memory on an 8-byte boundary.
inline std::int64_t dataAddressOf(const void* memory) {
  constexpr std::int64_t kEntryBytes = sizeof(double);
  return byteOffsetOf(memory, platform::data) / kEntryBytes + 1 - platform::decale[platform::ZoneOffset::Data];
}

/// Byte `k`, from 0, of the host's signals.
inline std::uint8_t& signalByte(int k) {
  return *atByteOffset<std::uint8_t>(platform::ensor, platform::decalv[platform::ZoneOffset::Signals] + k);
}

/// Whether the user has asked to interrupt. Asking clears the request.
inline bool takeInterruptRequest() {
  std::uint8_t& flags = signalByte(platform::SignalByte::Interrupt);
  const bool requested = (flags & 1) != 0;
  flags &= ~1;
  return requested;
}

/// Tells the host that an entry routine has changed the model.
inline void markModelChanged() { signalByte(platform::SignalByte::ModelChanged) = platform::SignalByte::kChangedMark; }

}  // namespace yelt
