// Views numbered from 1, as every record, rank and face of the interface is.
#pragma once

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace yelt {

/// Stops a checked build at a number outside 1..count; costs nothing in other builds.
inline void checkNumber([[maybe_unused]] int number, [[maybe_unused]] int count) {
#ifdef YELT_CHECKED
  if (number < 1 || number > count) {
    std::fprintf(stderr, "yelt: number %d is outside 1..%d\n", number, count);
    std::abort();
  }
#endif
}

/// The integers `first` to `last`, for a range-for. Empty when `last` is below `first`.
class Numbers {
 public:
  struct Iterator {
    int value;
    constexpr int operator*() const { return value; }
    constexpr void operator++() { ++value; }
    constexpr bool operator!=(const Iterator& end) const { return value <= end.value; }
  };

  constexpr Numbers(int first, int last) : first_(first), last_(last) {}
  constexpr Iterator begin() const { return {first_}; }
  constexpr Iterator end() const { return {last_}; }

 private:
  int first_;
  int last_;
};

constexpr Numbers oneTo(int last) { return {1, last}; }

/// A view of `size` consecutive entries, numbered from 1. It owns nothing.
template <class T>
class Table {
 public:
  constexpr Table() = default;
  constexpr Table(T* first, int size) : first_(first), size_(size > 0 ? size : 0) {}
  template <class Mutable>
  requires std::is_same_v<const Mutable, T>
  constexpr Table(Table<Mutable> other) : Table(other.data(), other.size()) {}

  /// A caller's array whose length the interface does not pass: for indexing only.
  static constexpr Table unbounded(T* first) { return {first, INT_MAX}; }

  T& operator[](int number) const {
    checkNumber(number, size_);
    return first_[number - 1];
  }
  T& back() const { return (*this)[size_]; }

  constexpr int size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr bool has(int number) const { return number >= 1 && number <= size_; }
  constexpr Numbers numbers() const { return oneTo(size_); }

  constexpr T* data() const { return first_; }
  constexpr T* begin() const { return first_; }
  constexpr T* end() const { return first_ + size_; }

  /// `count` entries from entry `first` on, numbered from 1 again.
  Table slice(int first, int count) const {
    if (count <= 0) return {};
    checkNumber(first + count - 1, size_);
    return {&(*this)[first], count};
  }

  /// The same memory as entries of another width.
  template <class U>
  Table<U> as() const {
    return {reinterpret_cast<U*>(first_), static_cast<int>(size_ * sizeof(T) / sizeof(U))};
  }

 private:
  T* first_ = nullptr;
  int size_ = 0;
};

}  // namespace yelt
