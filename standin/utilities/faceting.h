// What a sample or a test can set for the operations of platform/faceting.h to answer from.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/faceting.h"

namespace yelt::standin {

/// Sets of display parameters by their numbers; attached to an element, they are its own.
struct DisplaySets {
  struct Values {
    double sag;
    double step = 0;  ///< none
  };
  std::map<int, Values> sets;
};

/// The defaults of every type. A fresh model has a general set with a sag of 0.2.
YELT_HOST_API DisplaySets& defaultDisplaySets();

/// Attached to an element of type 38.
struct Expansion {
  std::vector<std::vector<std::uint64_t>> forms;  ///< packed solids
  std::vector<float> values;
};

}  // namespace yelt::standin
