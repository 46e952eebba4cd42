// Sorts, bit strings and the clock.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <numeric>
#include <vector>

#include "platform/system.h"

namespace yelt::platform {
namespace {

// Sorts row numbers, then writes the rows back from a copy, since the originals are overwritten on
// the way. The key is a column counted from 1; one out of range answers 1 and leaves the rows
// alone, even when there are none.
template <class Value>
int sortRows(Value* rows, std::ptrdiff_t width, int count, int key) {
  if (key < 1 || key > width) return 1;
  if (count < 2) return 0;

  const std::vector<Value> unsorted(rows, rows + width * count);
  std::vector<int> order(count);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return unsorted[a * width + key - 1] < unsorted[b * width + key - 1]; });
  for (int row : order) rows = std::copy_n(&unsorted[row * width], width, rows);
  return 0;
}

}  // namespace

int sori4(int* rows, const int& width, const int& count, const int& key, int*) {
  return sortRows(rows, width, count, key);
}

int sorr8(double* rows, const int& width, const int& count, const int& key) {
  return sortRows(rows, width, count, key);
}

int multir(int* rows, const int& width, const int& count, const int& keyCount, const int* keys) {
  // The last key is sorted first. Each sort is stable, so rows that tie on keys[0] keep the order
  // that the later keys gave them.
  for (int k = keyCount - 1; k >= 0; --k)
    if (sortRows(rows, width, count, keys[k]) != 0) return 1;
  return 0;
}

int flalec(const void* flags, const int& number) {
  if (number < 1) return 0;
  // Flag 1 is the lowest bit of the first byte; flag 10 is bit 1 of the second.
  return static_cast<const std::uint8_t*>(flags)[(number - 1) / 8] >> (number - 1) % 8 & 1;
}

int dater(char* date, char* time) {
  const std::time_t now = std::time(nullptr);
  char text[32];
  // Eight characters of date, then eight of time, in UTC. Both are copied without a terminating
  // null.
  std::strftime(text, sizeof text, "%Y%m%d%H.%M.%S", std::gmtime(&now));
  std::memcpy(date, text, 8);
  std::memcpy(time, text + 8, 8);
  return 0;
}

}  // namespace yelt::platform
