#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace yelt::standin {

/// Objects named by handles from 1 up. A handle is never used twice, not even across models, so a stale one is refused.
///
/// They lie in an open-addressed table, probed linearly from a slot that Fibonacci hashing takes from the handle:
/// handles come in sequence, and the live ones of a run would otherwise fill long stretches of slots. The table is kept
/// at most half full; once it has grown, adding and removing objects allocates nothing. A pointer that find() gives
/// holds until the next add() or remove().
template <class Object>
class Registry {
 public:
  // The slot where the next handle's probe starts is fetched ahead: hashing leaves it far from this one, and the
  // caller's own work in between hides the wait for it.
  int add(Object&& object) {
    static int lastHandle = 0;
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(++lastHandle, std::move(object));
    __builtin_prefetch(&slots_[home(lastHandle + 1)], 1);
    return lastHandle;
  }

  Object* find(std::int64_t handle) {
    Slot* slot = slotOf(handle);
    return slot ? &slot->object : nullptr;
  }

  // The entries that follow in the same run move back into the hole where their probe may reach it, so that no run
  // is ever broken and no slot is ever marked as erased.
  bool remove(std::int64_t handle) {
    Slot* found = slotOf(handle);
    if (!found) return false;
    std::size_t hole = static_cast<std::size_t>(found - slots_.data());
    slots_[hole] = {};
    --count_;
    for (std::size_t i = next(hole); slots_[i].handle != 0; i = next(i))
      if (((i - home(slots_[i].handle)) & mask()) >= ((i - hole) & mask())) {
        slots_[hole] = std::move(slots_[i]);
        slots_[i] = {};
        hole = i;
      }
    return true;
  }

  template <class Visit>
  void forEach(Visit visit) {
    for (Slot& slot : slots_)
      if (slot.handle != 0) visit(slot.object);
  }

  // The slots stay, at the size that the objects now dropped needed: a run like the last one then neither
  // allocates them afresh nor grows through every size on its way.
  void clear() {
    for (Slot& slot : slots_)
      if (slot.handle != 0) slot = {};
    count_ = 0;
  }

 private:
  struct Slot {
    std::int64_t handle = 0;  ///< 0 for a free slot
    Object object;
  };

  std::size_t mask() const { return slots_.size() - 1; }
  std::size_t home(std::int64_t handle) const {
    constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    return static_cast<std::size_t>((static_cast<std::uint64_t>(handle) * kGoldenRatio) >> shift_);
  }
  std::size_t next(std::size_t slot) const { return (slot + 1) & mask(); }

  Slot* slotOf(std::int64_t handle) {
    if (handle <= 0 || slots_.empty()) return nullptr;
    for (std::size_t i = home(handle);; i = next(i)) {
      if (slots_[i].handle == handle) return &slots_[i];
      if (slots_[i].handle == 0) return nullptr;
    }
  }

  void place(std::int64_t handle, Object&& object) {
    std::size_t i = home(handle);
    while (slots_[i].handle != 0) i = next(i);
    slots_[i].handle = handle;
    slots_[i].object = std::move(object);
    ++count_;
  }

  void grow() {
    constexpr std::size_t kFirstSlots = 64;
    std::vector<Slot> old(slots_.empty() ? kFirstSlots : 2 * slots_.size());
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(slots_.size());
    count_ = 0;
    for (Slot& slot : old)
      if (slot.handle != 0) place(slot.handle, std::move(slot.object));
  }

  std::vector<Slot> slots_;  ///< a power of two of them, or none
  std::size_t count_ = 0;
  int shift_ = 64;  ///< that leaves as many bits of the hash as the table needs
};

}  // namespace yelt::standin
