// The stand-in has no edge propagation of its own. A test registers one; without it `kistf01` and `istear` fail.
#pragma once

#include <functional>
#include <vector>

#include "platform/propagation.h"

namespace yelt::standin {

/// Cleared by reset().
struct OwnPropagation {
  struct Chain {
    std::vector<int> edges;
    platform::ChainEnds ends;
  };

  std::function<Chain(int context, int edge, int mode)> propagate;
  std::function<void(int context, int edge, int role)> setRole;
};

YELT_HOST_API OwnPropagation& ownPropagation();

}  // namespace yelt::standin
