/*
 * Keeps the sorted intervals, measured from 0 to 1 along a bar, that tell which parts of it are
 * covered. addCover() takes in new intervals and reports when nothing is left uncovered, with
 * shortcuts for plain cases and vshmer() for the rest. Once a bar's tests are done, frame() sets 0
 * and 1 around the list, after which nothing more may be added.
 */
#include "visual/hidden_lines/visibility/intervals.h"

#include <algorithm>
#include <cmath>

#include "support/status.h"

namespace yelt {

using namespace hlr;

namespace {

/// The union of two lists, each taken as it stands: an interval of one list is closed or carried on only by the
/// intervals of the other. On equal starts the added interval opens. The old intervals move up first, so that the
/// union, written from the front, never overtakes them.
int unite(double* list, int count, const double* added, int addedCount) {
  // The list needs room for both counts, and `added` must lie outside it.
  std::copy_backward(list, list + count, list + count + addedCount);
  struct Intervals {
    const double* next;
    const double* end;
    bool done() const { return next == end; }
  };
  Intervals old{list + addedCount, list + addedCount + count}, fresh{added, added + addedCount};

  // {0.1, 0.3, 0.6, 0.8} with {0.2, 0.7} opens at 0.1, is carried on to 0.7 and then to 0.8, and
  // gives {0.1, 0.8}.
  int written = 0;
  while (!old.done() && !fresh.done()) {
    Intervals* open = fresh.next[0] > old.next[0] ? &old : &fresh;
    list[written++] = open->next[0];
    for (;;) {
      Intervals* const other = open == &old ? &fresh : &old;
      const double end = open->next[1];
      // An interval that starts exactly at the end still carries it on.
      if (other->done() || other->next[0] > end) {
        list[written++] = end;
        open->next += 2;
        break;
      }
      if (other->next[1] > end) {
        open->next += 2;
        open = other;
      } else {
        other->next += 2;
      }
    }
  }
  for (Intervals* rest : {&old, &fresh})
    while (!rest->done()) list[written++] = *rest->next++;
  return written;
}

// Neighbouring entries are compared, so an even `i` tests an interval and an odd one a gap. With
// eps 0.01, {0.1, 0.4, 0.405, 0.7} loses its gap and becomes {0.1, 0.7}.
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
  // dropSlivers() reads two entries before it looks at the count, so an empty list must not reach
  // it.
  if (count > 0) count = dropSlivers(list, count, eps);
  const bool whole = count == 2 && list[0] <= low + eps && list[1] >= high - eps;
  if (whole) status = Status::Ok;
  return whole;
}

bool BarIntervalList::reallocate(std::int64_t capacity) {
  // Without a handle the entries are still in the built-in memory, and are copied over below once
  // data() leads to the new block.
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
  const auto coversAll = [](double start, double end) { return 1 - end + start <= kEpsilon; };
  if (added.empty()) return Cover::Partial;
  // The list is left as it is when all is covered; frame() replaces its contents.
  if (added.size() == 2 && coversAll(added[1], added[2])) return Cover::Whole;
  // Room for the union and for the frame, so that ending the test needs none.
  constexpr int kMoreRoom = 52;
  const std::int64_t needed = std::int64_t{list.size()} + added.size();
  if (needed + 2 > list.capacity() && !list.reserveExactly(needed + kMoreRoom)) return Cover::NoMemory;
  if (list.empty()) return list.appendAll(added) ? Cover::Partial : Cover::NoMemory;

  // {0.2, 0.5} and {0.5, 0.9} become {0.2, 0.9} in place. `joined` is worked out first, as moving
  // an end would change the answer.
  if (list.size() == 2 && added.size() == 2) {
    double& start = list[1];
    double& end = list[2];
    const bool joined = std::abs(end - added[1]) <= kEpsilon || std::abs(start - added[2]) <= kEpsilon;
    if (std::abs(end - added[1]) <= kEpsilon)
      end = added[2];
    else if (std::abs(start - added[2]) <= kEpsilon)
      start = added[1];
    if (joined) return coversAll(start, end) ? Cover::Whole : Cover::Partial;
  }

  int count = list.size(), status = 0;
  if (!list.resizeUncleared(needed)) return Cover::NoMemory;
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
  // {0.25, 0.5} becomes {0, 0.25, 0.5, 1}, and an empty list {0, 1}.
  std::copy_backward(entries, entries + count, entries + count + 1);
  entries[0] = 0;
  entries[count + 1] = 1;
  return true;
}

}  // namespace yelt
