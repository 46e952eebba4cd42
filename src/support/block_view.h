// Bounded access to description blocks. A block comes from a stored model, so nothing in it is trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "support/table.h"

namespace yelt {

/// Blocks and packed records are measured in units of 8 bytes.
inline constexpr int kUnitBytes = 8;

constexpr int unitsFor(std::int64_t bytes) { return static_cast<int>((bytes + kUnitBytes - 1) / kUnitBytes); }

/// A block in place, or none. Offsets are in bytes from 0, and no access leaves the block.
class BlockView {
 public:
  BlockView() = default;
  BlockView(void* first, std::int64_t bytes) : first_(static_cast<std::byte*>(first)), bytes_(bytes) {}

  explicit operator bool() const { return first_ != nullptr; }
  std::byte* data() const { return first_; }
  std::int64_t bytes() const { return bytes_; }
  int units() const { return static_cast<int>(bytes_ / kUnitBytes); }

  bool holds(std::int64_t offset, std::int64_t length) const {
    return first_ && offset >= 0 && length >= 0 && length <= bytes_ - offset;
  }

  /// The value at `offset`; zero where the block ends before the value does.
  template <class T>
  T read(std::int64_t offset) const {
    T value{};
    if (holds(offset, sizeof(T))) std::memcpy(static_cast<void*>(&value), first_ + offset, sizeof(T));
    return value;
  }

  /// The record at `offset`, to read or write in place; null where the block ends before the record does.
  template <class T>
  T* record(std::int64_t offset = 0) const {
    return holds(offset, sizeof(T)) ? reinterpret_cast<T*>(first_ + offset) : nullptr;
  }

  /// `count` entries from `offset`; empty unless the block holds them all.
  template <class T>
  Table<T> table(std::int64_t offset, int count) const {
    if (!holds(offset, count * static_cast<std::int64_t>(sizeof(T)))) return {};
    return {reinterpret_cast<T*>(first_ + offset), count};
  }

  /// The whole block as entries of one width.
  template <class T>
  Table<T> as() const {
    return table<T>(0, static_cast<int>(bytes_ / sizeof(T)));
  }

  /// A part of the block; none unless the block holds it.
  BlockView part(std::int64_t offset, std::int64_t length) const {
    return holds(offset, length) ? BlockView{first_ + offset, length} : BlockView{};
  }
  BlockView from(std::int64_t offset) const { return part(offset, bytes_ - offset); }

 private:
  std::byte* first_ = nullptr;
  std::int64_t bytes_ = 0;
};

/// Reads a block from front to back. A read past the end gives zeros and is remembered, so that a whole record can be
/// read first and judged once.
class BlockReader {
 public:
  explicit BlockReader(BlockView block) : block_(block), ok_(static_cast<bool>(block)) {}

  bool ok() const { return ok_; }
  std::int64_t offset() const { return offset_; }

  template <class T>
  T next() {
    return take(sizeof(T)).template read<T>(0);
  }

  template <class T>
  Table<const T> nextTable(int count) {
    return take(count * static_cast<std::int64_t>(sizeof(T))).template as<const T>();
  }

  /// The next `length` bytes. A negative length fails like one that is too long.
  BlockView take(std::int64_t length) {
    const BlockView part = ok_ ? block_.part(offset_, length) : BlockView{};
    ok_ = static_cast<bool>(part);
    if (ok_) offset_ += length;
    return part;
  }

  void skip(std::int64_t length) { take(length); }

 private:
  BlockView block_;
  std::int64_t offset_ = 0;
  bool ok_;
};

}  // namespace yelt
