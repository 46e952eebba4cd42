#pragma once

#include "support/status.h"

namespace yelt::standin {

/// Ends a host operation: sets its error word and gives its result.
inline int answer(int status, int& error) {
  error = status;
  return status != Status::Ok;
}

}  // namespace yelt::standin
