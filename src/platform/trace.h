// The trace service of the class layer.
#pragma once

#include "platform/base.h"
#include "platform/linkage.h"

namespace yelt::platform {

/// The one failure report of a class-layer function.
YELT_HOST_API void RukBftier(int code, const RukUnicodeString& message);
YELT_HOST_API void RukSysBftier(int code, const char* message, int severity);

/// A line of the debugging trace.
YELT_HOST_API void RukLampadaire(int level, const RukUnicodeString& message);

/// The host's debugging switches: 1 or 0.
class YELT_HOST_API RukYeltFlag {
 public:
  /// Edge propagation is checked against the topology library's own.
  static int GetYeltFrinPropagCompare();
  /// Smart solids are made plain instead of being squared up.
  static int GetYeltFrinUnSmartSimulation();
};

}  // namespace yelt::platform
