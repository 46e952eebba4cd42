/*
 * Implements a list with positions from 1 on top of a `std::vector`. Appending and inserting first
 * go through `makeRoom`, which may raise before the entries change, so a refused allocation leaves
 * the list as it was.
 */
#include <algorithm>
#include <set>

#include "platform/base.h"
#include "standin/base/error_frames.h"

namespace yelt::platform {
namespace {

template <class T>
void makeRoom(std::vector<T>& entries, std::size_t more) {
  if (entries.size() + more <= entries.capacity()) return;
  standin::allocateOrRaise();
  // At least doubles the size, to keep repeated appends cheap: 4 entries and one more reserve 8.
  entries.reserve(std::max(entries.size() + more, 2 * entries.size()));
}

}  // namespace

template <class T>
RukRawColl<T>::RukRawColl(int capacity) {
  makeRoom(entries_, std::max(capacity, 0));
}

template <class T>
RukRawColl<T>::RukRawColl(std::initializer_list<T> values) : entries_(values) {}

template <class T>
int RukRawColl<T>::Size() const {
  return static_cast<int>(entries_.size());
}

template <class T>
T& RukRawColl<T>::operator[](int position) {
  // `at` throws for a position past the end, and for 0 too, since -1 becomes a huge index.
  return entries_.at(position - 1);
}

template <class T>
const T& RukRawColl<T>::operator[](int position) const {
  return entries_.at(position - 1);
}

template <class T>
int RukRawColl<T>::Locate(T value, int start) const {
  // A start below 1 searches from the first entry, and one past the end finds nothing. In 7, 9, 7
  // a search for 7 from position 2 gives 3.
  const T* found = std::find(begin() + (std::clamp(start, 1, Size() + 1) - 1), end(), value);
  return found == end() ? 0 : static_cast<int>(found - begin()) + 1;
}

template <class T>
bool RukRawColl<T>::operator==(const RukRawColl& other) const {
  return entries_ == other.entries_;
}

template <class T>
void RukRawColl<T>::Append(T value) {
  InsertAt(Size() + 1, value);
}

template <class T>
void RukRawColl<T>::Append(const RukRawColl& values) {
  const std::size_t count = values.entries_.size();  // `values` may be this list
  makeRoom(entries_, count);
  // The room is already reserved, so nothing moves while the list is read and extended at once.
  for (std::size_t i = 0; i < count; ++i) entries_.push_back(values.entries_[i]);
}

template <class T>
void RukRawColl<T>::InsertAt(int position, T value) {
  makeRoom(entries_, 1);
  // A position below 1 inserts at the front, and one past the end appends.
  entries_.insert(entries_.begin() + (std::clamp(position, 1, Size() + 1) - 1), value);
}

template <class T>
int RukRawColl<T>::RemovePosition(int position, int count) {
  if (position < 1 || position > Size()) return 0;
  // Cut to what is there: with 5 entries, position 4 and a count of 10 remove 2. A negative count
  // removes none.
  const int removed = std::clamp(count, 0, Size() - position + 1);
  const auto first = entries_.begin() + (position - 1);
  entries_.erase(first, first + removed);
  return removed;
}

template <class T>
int RukRawColl<T>::RemoveDuplicates() {
  std::set<T> seen;
  // The first of equal values stays and the order is kept: 3, 1, 3 becomes 3, 1, and the result is
  // 1.
  return static_cast<int>(std::erase_if(entries_, [&](T value) { return !seen.insert(value).second; }));
}

template <class T>
void RukRawColl<T>::RemoveAll(RukMemoryHandling memory) {
  entries_.clear();
  if (memory == RukMemoryHandling::Release) entries_.shrink_to_fit();
}

// The members are defined in this source file, so other element types need a line here to link.
template class RukRawColl<int>;
template class RukRawColl<double>;
template class RukRawColl<void*>;

}  // namespace yelt::platform
