// The host's stacks, typed.
#pragma once

#include <type_traits>
#include <utility>

#include "platform/system.h"
#include "support/table.h"

namespace yelt {

/// A stack that somebody else owns, with entries numbered from 1 at the bottom. A fault answers false.
template <class T = Element>
class StackView {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit StackView(int handle = 0) : handle_(handle) {}

  int handle() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }

  [[nodiscard]] bool count(int& count) const { return platform::infpil(handle_, count) == 0; }
  /// 0 also for a stack that cannot be read.
  int size() const {
    int entries = 0;
    return count(entries) ? entries : 0;
  }

  [[nodiscard]] bool push(const T& entry) const { return platform::empile(handle_, &entry) == 0; }
  [[nodiscard]] bool pop(T& entry) const { return platform::depile(handle_, &entry) == 0; }
  [[nodiscard]] bool read(int k, T& entry) const { return platform::lecpil(handle_, k, &entry) == 0; }
  [[nodiscard]] bool write(int k, const T& entry) const { return platform::modpil(handle_, k, &entry) == 0; }

  /// The entries in place, until the next push; empty for a stack that cannot be read.
  Table<T> entries() const {
    void* first = nullptr;
    if (platform::accpil(handle_, first) != 0) return {};
    return {static_cast<T*>(first), size()};
  }

 protected:
  int handle_;
};

/// A stack of our own, released by its destructor unless it is handed over.
template <class T = Element>
class ElementStack : public StackView<T> {
 public:
  ElementStack() = default;
  ElementStack(ElementStack&& other) noexcept : StackView<T>(other.handOver()) {}
  ElementStack& operator=(ElementStack&& other) noexcept {
    out() = other.handOver();
    return *this;
  }
  ~ElementStack() { release(); }

  [[nodiscard]] bool create() { return platform::inipil(sizeof(T), out()) == 0; }

  /// For a routine that makes a stack to fill.
  int& out() {
    release();
    return this->handle_;
  }

  int handOver() { return std::exchange(this->handle_, 0); }

  void release() {
    if (this->handle_ != 0) platform::finpil(this->handle_);
    this->handle_ = 0;
  }

  /// Releases the stack; false, the stack kept, when the host finds a fault in it.
  [[nodiscard]] bool tryRelease() {
    if (this->handle_ != 0 && platform::finpil(this->handle_) != 0) return false;
    this->handle_ = 0;
    return true;
  }
};

}  // namespace yelt
