// The filter that makes a name fit to be a file's.
#pragma once

#include "platform/linkage.h"

namespace yelt::platform {

class YELT_HOST_API RukNamingFilter {
 public:
  /// The host's filter of that number, which stays the host's; null, with a status, when there is none.
  static const RukNamingFilter* LoadFilter(int number, int& status);
  /// A changed name, which the caller frees with delete[]; null when the name is fit as it is.
  char* ChangeName(const char* name) const;
};

}  // namespace yelt::platform
