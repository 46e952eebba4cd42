// What a sample or a test can attach to an element for the operations of platform/element_extras.h to answer from.
#pragma once

namespace yelt::standin {

/// Set n starts kStride x n entries after the current set, in `toler`.
struct OwnToleranceSet {
  static constexpr int kStride = 24;
  static constexpr int kCount = 4;
  int number;
};

struct UserNumber {
  int number;
};

}  // namespace yelt::standin
