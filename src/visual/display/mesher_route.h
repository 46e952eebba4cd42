// Shades exact faces through the surface mesher.
#pragma once

#include "platform/types.h"
#include "support/report.h"
#include "support/status.h"
#include "visual/display/state.h"

namespace yelt::display {

inline constexpr int kMeshingFailed = 4775;

/// The fault of a route: a lack of memory is told as that, anything else as `status`.
inline Fault routeFault(int step, int error, int status) {
  return {step, error == Status::NoMemory ? Status::NoMemory : status};
}

struct MeshingRequest {
  int model;
  Element designation;
  double sag;
  double step;
  bool triangleList = false;
  float borderRatio = 1;
};

/// Meshes an element and writes each face that has a visual word in that word's colour. With the state's six values
/// each vertex is followed by the mesher's three words of parameters, and is counted with them.
Fault shadeExactFaces(const MeshingRequest& request, Element element, DisplayArrays out);

}  // namespace yelt::display
