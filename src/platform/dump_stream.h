// Where the class layer writes its dumps.
#pragma once

#include "platform/linkage.h"

namespace yelt::platform {

class YELT_HOST_API RukZelOutput {
 public:
  static RukZelOutput& GetOut();

  RukZelOutput& operator<<(const char* text);
  RukZelOutput& operator<<(int value);
  RukZelOutput& operator<<(double value);
  RukZelOutput& operator<<(const void* pointer);
};

}  // namespace yelt::platform
