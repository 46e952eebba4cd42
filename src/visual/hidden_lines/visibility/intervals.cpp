#include "visual/hidden_lines/visibility/intervals.h"

#include <algorithm>

#include "support/status.h"

namespace yelt {

using namespace hlr;

namespace {

/// The old intervals move up first, so that the union, written from the front, never overtakes them.
int unite(double* list, int count, const double* added, int addedCount) {
  std::copy_backward(list, list + count, list + count + addedCount);
  const double* old = list + addedCount;
  const double* const oldEnd = old + count;
  const double* const addedEnd = added + addedCount;

  int written = 0;
  while (old < oldEnd || added < addedEnd) {
    const bool oldComesFirst = added == addedEnd || (old != oldEnd && old[0] < added[0]);
    const double*& next = oldComesFirst ? old : added;
    const double start = next[0], end = next[1];
    next += 2;
    if (written > 0 && start <= list[written - 1]) {
      list[written - 1] = std::max(list[written - 1], end);
    } else {
      list[written++] = start;
      list[written++] = end;
    }
  }
  return written;
}

int dropSlivers(double* list, int count, double eps) {
  int i = 0;
  do {
    if (list[i + 1] - list[i] > eps) {
      ++i;
    } else {
      std::copy(list + i + 2, list + count, list + i);
      count -= 2;
    }
  } while (count > i + 2);
  return count;
}

}  // namespace

int vshmer(double* list, int& count, const double* added, const int& addedCount, const double& eps, const double& low,
           const double& high, int& status) {
  count = unite(list, count, added, addedCount);
  if (count > 0) count = dropSlivers(list, count, eps);
  const bool whole = count == 2 && list[0] <= low + eps && list[1] >= high - eps;
  if (whole) status = Status::Ok;
  return whole;
}

bool BarIntervalList::reallocate(std::int64_t capacity) {
  const Table<const double> builtIn = descriptor_->handle == 0 ? table() : Table<double>{};
  WorkArrayDescriptor grown = *descriptor_;
  if (platform::altes64(base_, kKind, capacity, grown.start, grown.handle) != 0) return false;
  grown.capacity = capacity;
  grown.kind = kKind;
  *descriptor_ = grown;
  std::copy(builtIn.begin(), builtIn.end(), data());
  return true;
}

Cover hlr::addCover(BarIntervalList& list, Table<const double> added, double low, double high) {
  if (added.empty()) return Cover::Partial;
  if (added.size() == 2 && 1 - added[2] + added[1] <= kEpsilon) return Cover::Whole;
  if (list.empty()) return list.appendAll(added) ? Cover::Partial : Cover::NoMemory;

  int count = list.size(), status = 0;
  if (!list.resizeUncleared(std::int64_t{count} + added.size())) return Cover::NoMemory;
  const bool whole = vshmer(list.data(), count, added.data(), added.size(), kEpsilon, low, high, status) == 1;
  list.truncate(count);
  return whole ? Cover::Whole : Cover::Partial;
}

bool hlr::frame(BarIntervalList& list, Cover cover) {
  if (cover == Cover::NoMemory) return false;
  if (cover == Cover::Whole) {
    static constexpr double kAllCovered[] = {0, 0, 1, 1};
    list.clear();
    return list.appendAll({kAllCovered, 4});
  }
  const int count = list.size();
  if (!list.resizeUncleared(std::int64_t{count} + 2)) return false;
  double* const entries = list.data();
  std::copy_backward(entries, entries + count, entries + count + 1);
  entries[0] = 0;
  entries[count + 1] = 1;
  return true;
}

}  // namespace yelt
