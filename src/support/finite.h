// Whether numbers are ordinary: neither infinite nor NaN. A host may hand over anything in a real; what goes back to
// it must be usable.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>

namespace yelt {

inline bool allFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

/// For a record made of nothing but doubles, such as a box, a point or a matrix.
template <class Record>
bool allFieldsFinite(const Record& record) {
  static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) % sizeof(double) == 0);
  return allFinite({reinterpret_cast<const double*>(&record), sizeof(Record) / sizeof(double)});
}

}  // namespace yelt
