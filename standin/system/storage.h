#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace yelt::standin {

/// A real host cuts its arrays from memory that it keeps, so a second run does not pay for fresh pages. Released
/// blocks are therefore put by for reuse, except under the address sanitiser, which must see them die. Small ones
/// come in a few sizes and are kept a few of each, so that the many short arrays of a run cost no allocation.
struct Recycler {
  std::int64_t bytes = 0;
  void operator()(std::byte* block) const;
  /// A large block that has been outgrown is not worth keeping: it is freed when it is released.
  void forgo();
};

using Storage = std::unique_ptr<std::byte[], Recycler>;

/// At least `bytes` bytes, not cleared; null when there are none.
Storage obtainStorage(std::int64_t bytes);

}  // namespace yelt::standin
