// The growing tables in which a loaded B-rep is kept, and the checked access that the host has to their fields.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "support/class_report.h"
#include "support/table.h"

namespace yelt::breps {

/// Renumbers a link past `base` earlier records. 0 or less is no link, and stays.
inline void shiftLink(int& link, int base) { link += link > 0 ? base : 0; }

/// Records numbered from 1. A body's records are staged beyond the count, and only counted once all have been read, so
/// a load that fails leaves the table as it was.
template <class Record>
class RecordTable {
 public:
  int size() const { return size_; }
  int capacity() const { return static_cast<int>(records_.size()); }
  bool has(int number) const { return number >= 1 && number <= size_; }
  Numbers numbers() const { return oneTo(size_); }

  Table<Record> table() { return {records_.data(), size_}; }
  Record& operator[](int number) { return table()[number]; }
  const Record& operator[](int number) const { return Table<const Record>{records_.data(), size_}[number]; }

  /// Makes room for `count` more records, and `spare` on top. `kind` is the table's number in the step of a failure.
  Fault makeRoom(int kind, int count, int spare = 0) {
    if (count < 0) return {9920, Status::WrongType};
    const std::int64_t needed = std::int64_t{count} + spare, room = capacity();
    if (size_ + needed <= room) return {};

    const Fault noMemory{9900 + kind, Status::NoMemory};
    const std::int64_t grown = room + std::max(room, needed);
    if (grown > INT_MAX) return noMemory;
    try {
      records_.resize(static_cast<std::size_t>(grown));
    } catch (const std::bad_alloc&) {
      return noMemory;
    }
    return {};
  }

  /// Stages `count` records, the last one first. `read(number, record)` fills a blank one and gives an error word.
  template <class Read>
  Fault stage(int step, int count, Read read) {
    const Table<Record> staged{records_.data() + size_, count};
    for (int number = count; number >= 1; --number)
      if (const int error = read(number, staged[number] = {})) return {step, error};
    return {};
  }

  /// The first `count` records staged beyond the count, numbered from 1.
  Table<const Record> staged(int count) const { return {records_.data() + size_, count}; }

  /// Counts staged records, and gives their numbers.
  Numbers commit(int count) {
    size_ += count;
    return {size_ - count + 1, size_};
  }

  /// Renumbers links from the body being staged into this table.
  template <class... Links>
  void shift(Links&... links) const {
    (shiftLink(links, size_), ...);
  }

 private:
  std::vector<Record> records_;
  int size_ = 0;
};

/// The checked access of one class to its tables. A bad number is reported under the name of the accessor.
class FieldAccess {
 public:
  explicit constexpr FieldAccess(const char* prefix) : prefix_(prefix) {}

  template <class Record>
  bool check(const RecordTable<Record>& table, int number, const char* accessor) const {
    if (table.has(number)) return true;
    // Put together in place: an accessor cannot give a status, so its report must not need memory.
    char text[kTextLength];
    std::snprintf(text, sizeof text, "%s%s de nulle", prefix_, accessor);
    platform::RukBftier(number, text);
    return false;
  }

  template <class Record, class Value, class Owner>
  Value get(const RecordTable<Record>& table, int number, Value Owner::*field, const char* accessor) const {
    return check(table, number, accessor) ? table[number].*field : Value{};
  }

  template <class Record, class Value, class Owner>
  void set(RecordTable<Record>& table, int number, Value Owner::*field, const Value& value,
           const char* accessor) const {
    if (check(table, number, accessor)) table[number].*field = value;
  }

 private:
  /// Longer than any class name and accessor together.
  static constexpr int kTextLength = 160;

  const char* prefix_;
};

}  // namespace yelt::breps
