// The lists of sub-records and items in the parameter block of an operation. Each starts with its length in units.
#pragma once

#include <cstdint>
#include <optional>

#include "support/elements.h"

namespace yelt {

/// Records that follow one another in a block, each a view that runs from its start to the end of the block. They are
/// found as they are walked, so that a list of them takes no memory.
class StoredRecords {
 public:
  class Iterator {
   public:
    Iterator(BlockView block, std::int64_t offset, int left) : block_(block), offset_(offset), left_(left) {}
    BlockView operator*() const { return block_.from(offset_); }
    Iterator& operator++() {
      offset_ += std::int64_t{block_.read<std::int16_t>(offset_)} * kUnitBytes;
      --left_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return left_ == other.left_; }

   private:
    BlockView block_;
    std::int64_t offset_;
    int left_;
  };

  StoredRecords() = default;
  StoredRecords(BlockView block, std::int64_t offset, int count)
      : block_(block), offset_(offset), count_(count > 0 ? count : 0) {}

  Iterator begin() const { return {block_, offset_, count_}; }
  Iterator end() const { return {block_, offset_, 0}; }
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  BlockView front() const { return *begin(); }

 private:
  BlockView block_;
  std::int64_t offset_ = 0;
  int count_ = 0;
};

/// The `count` records from `offset` on; none unless each has at least `headBytes` inside the block.
inline std::optional<StoredRecords> storedRecordsAt(BlockView block, std::int64_t offset, int count,
                                                    int headBytes = kUnitBytes) {
  const StoredRecords records{block, offset, count};
  for (int n : oneTo(count)) {
    const int units = block.read<std::int16_t>(offset);
    if (!block.holds(offset, headBytes) || (units < 1 && n < count)) return std::nullopt;
    offset += std::int64_t{units} * kUnitBytes;
  }
  return records;
}

/// The first unit of a sub-record or of an item.
struct StoredRecordHead {
  std::int16_t units;
  std::int16_t count;  ///< of an item, its kind
  std::int16_t second;
  std::int16_t third;
};

inline StoredRecordHead headOf(BlockView record) { return record.read<StoredRecordHead>(0); }

/// Fillets and chamfers keep groups of items, each group with its own values.
inline std::optional<StoredRecords> itemGroupsOf(BlockView parameters) {
  constexpr int kCountByte = 20;
  constexpr int kFirstGroupByte = 24;
  if (!parameters.holds(0, kFirstGroupByte)) return std::nullopt;
  return storedRecordsAt(parameters, kFirstGroupByte, parameters.read<std::int32_t>(kCountByte));
}

inline std::optional<StoredRecords> itemsOf(BlockView group, int headBytes = kUnitBytes) {
  return storedRecordsAt(group, sizeof(StoredRecordHead), headOf(group).count, headBytes);
}

/// The start of the parameter block of a draft, a shell, an until or a thickness.
struct OperationHead {
  std::int32_t attributes[4];
  std::int16_t leadingCount;
  std::int16_t recordCount;
  std::int16_t kind;
  std::int16_t limitCount;  ///< of an until
};

/// An until's limit: `second` leading parents and `third` further ones, whose kind is in `count`.
inline std::optional<StoredRecords> limitsOf(BlockView parameters) {
  constexpr int kFirstLimitByte = 32;
  const OperationHead* head = parameters.record<OperationHead>();
  return head ? storedRecordsAt(parameters, kFirstLimitByte, head->limitCount) : std::nullopt;
}

inline bool isPrimitiveOf(Element element, int subtype) {
  return kindOf(element) == TypeAndSubtype{ElementType::Primitive, subtype};
}

}  // namespace yelt
