// The tolerances of the open model, as the class layer asks for them.
#pragma once

#include "platform/model.h"

namespace yelt::platform {

class YELT_HOST_API RukVieFacile {
 public:
  /// The open model, null when there is none, and the first five values of its tolerance set.
  static int LireTol(KordynModel*& model, double& first, double& second, double& third, double& fourth, double& fifth);
};

}  // namespace yelt::platform
