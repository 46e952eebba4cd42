#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace yelt::standin {

/// A real host cuts its arrays from memory that it keeps, so a second run does not pay for fresh pages. Large blocks
/// are therefore put by for reuse, except under the address sanitiser, which must see them die.
struct Recycler {
  std::int64_t bytes = 0;
  void operator()(std::byte* block) const;
};

using Storage = std::unique_ptr<std::byte[], Recycler>;

/// At least `bytes` bytes, not cleared; null when there are none.
Storage obtainStorage(std::int64_t bytes);

}  // namespace yelt::standin
