#pragma once

#include "platform/types.h"

namespace yelt::standin {

/// An attachment: the operand of a primitive that does not have it among its parents.
struct ExternalOperand {
  Element element = 0;
};

}  // namespace yelt::standin
