#pragma once

#include <cstdint>
#include <unordered_map>

namespace yelt::standin {

/// Objects named by handles from 1 up. A handle is never used twice, not even across models, so a stale one is refused.
template <class Object>
class Registry {
 public:
  int add(Object object) {
    static int lastHandle = 0;
    objects_.emplace(++lastHandle, std::move(object));
    return lastHandle;
  }

  Object* find(std::int64_t handle) {
    const auto entry = objects_.find(handle);
    return entry == objects_.end() ? nullptr : &entry->second;
  }

  bool remove(std::int64_t handle) { return objects_.erase(handle) != 0; }
  void clear() { objects_.clear(); }

 private:
  std::unordered_map<std::int64_t, Object> objects_;
};

}  // namespace yelt::standin
