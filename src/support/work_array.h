// Host work arrays: our own, which release themselves, and those of a caller, which we only grow and fill.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/commons.h"
#include "platform/system.h"
#include "support/addressing.h"
#include "support/table.h"

namespace yelt {

/// What the two kinds of array share: entries numbered from 1, growth that may fail and moves them all.
/// `Array` provides data(), size(), capacity(), setSize(n) and reallocate(capacity).
template <class Array, class T>
class GrowingTable {
  static_assert(std::is_trivially_copyable_v<T>, "the host moves entries as bytes");

 public:
  Table<T> table() { return {self().data(), self().size()}; }
  Table<const T> table() const { return {self().data(), self().size()}; }

  // An entry is reached without making a Table first, which would also read and clamp the count.
  T& operator[](int number) {
    checkNumber(number, self().size());
    return self().data()[number - 1];
  }
  const T& operator[](int number) const {
    checkNumber(number, self().size());
    return self().data()[number - 1];
  }
  T& back() { return (*this)[self().size()]; }
  const T& back() const { return (*this)[self().size()]; }

  bool empty() const { return self().size() == 0; }
  bool has(int number) const { return number >= 1 && number <= self().size(); }
  Numbers numbers() const { return table().numbers(); }

  T* begin() { return table().begin(); }
  T* end() { return table().end(); }
  const T* begin() const { return table().begin(); }
  const T* end() const { return table().end(); }

  /// Makes room for `count` entries: exactly that many at first, at least half as many again when it has to grow.
  [[nodiscard]] bool reserve(std::int64_t count) {
    const std::int64_t capacity = self().capacity();
    if (count <= capacity) return count >= 0;
    if (count > INT_MAX) return false;
    const std::int64_t grown = capacity + capacity / 2;
    return self().reallocate(count < grown && grown <= INT_MAX ? grown : count);
  }

  /// Makes room for `count` entries and, when it has to grow, no more: for a capacity that the caller is told of.
  [[nodiscard]] bool reserveExactly(std::int64_t count) {
    if (count <= self().capacity()) return count >= 0;
    return count <= INT_MAX && self().reallocate(count);
  }

  /// Sets the count in use. New entries get `value`.
  [[nodiscard]] bool resize(std::int64_t count, T value = T{}) {
    const int before = self().size();
    if (!resizeUncleared(count)) return false;
    T* const first = self().data();
    if (count > before) std::fill(first + before, first + count, value);
    return true;
  }

  [[nodiscard]] bool resizeUncleared(std::int64_t count) {
    if (!reserve(count)) return false;
    self().setSize(static_cast<int>(count));
    return true;
  }

  [[nodiscard]] bool assign(std::int64_t count, T value) {
    clear();
    return resize(count, value);
  }

  /// Appends an entry, whose number is then size().
  [[nodiscard]] bool append(T value) {
    const int size = self().size();
    if (size >= self().capacity() && !reserve(size == 0 ? kFirstCapacity : std::int64_t{size} + 1)) return false;
    self().data()[size] = value;
    self().setSize(size + 1);
    return true;
  }

  /// Appends the entry that `make()` returns, which is built where it is to stay. A record that is first written field
  /// by field elsewhere and then copied whole makes the copy wait for those writes. `make` runs after the array has
  /// grown, so it must reach the entries by number.
  template <class Make>
  [[nodiscard]] bool appendMade(Make&& make) {
    const int size = self().size();
    if (size >= self().capacity() && !reserve(size == 0 ? kFirstCapacity : std::int64_t{size} + 1)) return false;
    ::new (static_cast<void*>(self().data() + size)) T(std::forward<Make>(make)());
    self().setSize(size + 1);
    return true;
  }

  /// Appends entries that lie outside this array.
  [[nodiscard]] bool appendAll(Table<const T> values) {
    const int before = self().size();
    if (!resizeUncleared(std::int64_t{before} + values.size())) return false;
    if (!values.empty())
      std::memcpy(static_cast<void*>(self().data() + before), values.data(), values.size() * sizeof(T));
    return true;
  }

  /// Keeps the first `count` entries, and the memory.
  void truncate(int count) {
    if (count < self().size()) self().setSize(count);
  }
  void dropLast() { truncate(self().size() - 1); }
  void clear() { self().setSize(0); }

 protected:
  static constexpr int kFirstCapacity = 16;
  static constexpr int kKind = EntryKind::ofSize(sizeof(T));  // NOLINT(bugprone-sizeof-expression): T may be a pointer

 private:
  Array& self() { return static_cast<Array&>(*this); }
  const Array& self() const { return static_cast<const Array&>(*this); }
};

/// A work array of our own, released by its destructor unless it is handed over.
template <class T>
class WorkArray : public GrowingTable<WorkArray<T>, T> {
 public:
  WorkArray() = default;
  /// An array that is to be handed over must be made in the receiver's base.
  explicit WorkArray(const void* base) : base_(base) {}
  WorkArray(WorkArray&& other) noexcept { swap(other); }
  WorkArray& operator=(WorkArray&& other) noexcept {
    WorkArray taken{std::move(other)};
    swap(taken);
    return *this;
  }
  ~WorkArray() { release(); }

  /// Takes over an array that a routine made in `base`, and clears its descriptor, which must count entries of T.
  static WorkArray adopt(const void* base, WorkArrayDescriptor& descriptor, Origin origin = Origin::FirstEntry) {
    WorkArray array{base};
    if (descriptor.handle != 0) {
      array.area_ = {descriptor.handle, descriptor.start + static_cast<int>(origin), descriptor.capacity};
      array.first_ = entryAt<T>(base, array.area_.start);
      array.size_ = static_cast<int>(descriptor.count);
    }
    descriptor = {.kind = descriptor.kind};
    return array;
  }

  T* data() { return first_; }
  const T* data() const { return first_; }
  int size() const { return size_; }
  int capacity() const { return static_cast<int>(area_.capacity); }

  /// Gives the array to a caller, who releases it. Whatever `descriptor` held is overwritten.
  void handOver(WorkArrayDescriptor& descriptor, Origin origin = Origin::FirstEntry) {
    descriptor = {area_.handle, area_.start - static_cast<int>(origin), area_.capacity, size_, this->kKind};
    forget();
  }
  void handOver(WorkAreaDescriptor& descriptor, Origin origin = Origin::FirstEntry) {
    descriptor = {area_.handle, area_.start - static_cast<int>(origin), area_.capacity};
    forget();
  }

  void release() {
    if (area_.handle != 0) platform::detes64(area_.handle);
    forget();
  }

  void swap(WorkArray& other) noexcept {
    std::swap(base_, other.base_);
    std::swap(area_, other.area_);
    std::swap(first_, other.first_);
    std::swap(size_, other.size_);
  }

 private:
  friend GrowingTable<WorkArray, T>;

  void setSize(int size) { size_ = size; }

  /// What the host writes into the start of an array that it refused names none, so the area changes on success only.
  bool reallocate(std::int64_t capacity) {
    WorkAreaDescriptor grown = area_;
    if (platform::altes64(base_, this->kKind, capacity, grown.start, grown.handle) != 0) return false;
    area_ = grown;
    area_.capacity = capacity;
    first_ = entryAt<T>(base_, area_.start);
    return true;
  }

  void forget() {
    area_ = {};
    first_ = nullptr;
    size_ = 0;
  }

  const void* base_ = platform::data;
  WorkAreaDescriptor area_;
  T* first_ = nullptr;
  int size_ = 0;
};

/// Scratch of a fixed length that troubles the host only when it is longer than `kBuiltIn` entries.
template <class T, int kBuiltIn>
class ScratchArray {
 public:
  [[nodiscard]] bool obtain(int count) { return count <= kBuiltIn || spilled_.resizeUncleared(count); }
  T* data() { return spilled_.empty() ? builtIn_ : spilled_.data(); }

 private:
  T builtIn_[kBuiltIn];
  WorkArray<T> spilled_;
};

/// A caller's array, seen through its base and descriptor, which count entries of T. The caller keeps owning it.
/// With a three-word descriptor, which has no count, the whole capacity is in use.
template <class T, class Descriptor = WorkArrayDescriptor>
class CallerArray : public GrowingTable<CallerArray<T, Descriptor>, T> {
  static constexpr bool kCounts = std::is_same_v<Descriptor, WorkArrayDescriptor>;

 public:
  CallerArray(const void* base, Descriptor& descriptor, Origin origin = Origin::FirstEntry)
      : base_(base), descriptor_(&descriptor), shift_(static_cast<int>(origin)) {}

  T* data() const { return allocated() ? entryAt<T>(base_, descriptor_->start + shift_) : nullptr; }
  int capacity() const { return allocated() ? static_cast<int>(descriptor_->capacity) : 0; }
  int size() const {
    if constexpr (kCounts) return allocated() ? static_cast<int>(descriptor_->count) : 0;
    return capacity();
  }

  void release() {
    if (allocated()) platform::detes64(descriptor_->handle);
    descriptor_->capacity = 0;
    if constexpr (kCounts) descriptor_->count = 0;
  }

 private:
  friend GrowingTable<CallerArray, T>;

  bool allocated() const { return descriptor_->handle != 0; }

  void setSize(int size) requires kCounts { descriptor_->count = size; }

  bool reallocate(std::int64_t capacity) {
    const int kept = size();
    std::int64_t start = descriptor_->start + shift_, handle = descriptor_->handle;
    if (platform::altes64(base_, this->kKind, capacity, start, handle) != 0) return false;
    descriptor_->start = start - shift_;
    descriptor_->handle = handle;
    descriptor_->capacity = capacity;
    if constexpr (kCounts) {
      descriptor_->count = kept;
      descriptor_->kind = this->kKind;
    }
    return true;
  }

  const void* base_;
  Descriptor* descriptor_;
  int shift_;
};

template <class T>
using CallerArea = CallerArray<T, WorkAreaDescriptor>;

/// A descriptor for a routine to fill, whose array is released at the end of the scope.
struct ScopedDescriptor : WorkArrayDescriptor {
  explicit ScopedDescriptor(int entryKind = EntryKind::Bits32) { kind = entryKind; }
  ScopedDescriptor(const ScopedDescriptor&) = delete;
  ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
  ~ScopedDescriptor() { platform::detes64(handle); }

  /// The entries in use, for an array made in `data`.
  template <class T>
  Table<T> table(Origin origin = Origin::FirstEntry) {
    return CallerArray<T>{platform::data, *this, origin}.table();
  }
};

}  // namespace yelt
