/*
 * Keeps numbered tables of fixed-size records in memory that callers reach as an offset from
 * dynar. yutres must come before yutini, and the yutioss that matches the first opening drops the
 * tables still held. An offset had from yuttab goes stale once a table is made, grown or deleted,
 * since moveTables may then shift the others. yutcop writes through yutwri, and the counts in
 * live() follow the openings and the tables.
 */
#include <new>
#include <numeric>
#include <utility>

#include "platform/commons.h"
#include "platform/system.h"
#include "standin/answers.h"
#include "standin/state.h"
#include "standin/system/placed_memory.h"
#include "standin/system/registry.h"

namespace yelt::platform {
namespace {

struct StoredTable {
  int recordBytes = 0;
  int count = 0;
  standin::PlacedMemory memory;

  bool resize(int records) {
    if (records < 0 || !standin::mayAllocate()) return false;
    if (!memory.resize(dynar, stride(), bytesOf(records))) return false;
    count = records;
    return true;
  }

  /// Moves the records elsewhere, when there is room for them.
  void move() {
    standin::EdgeAnswers& answers = standin::edgeAnswers();
    // Asks for a move in this one call, then puts the setting back so that later resizes answer as
    // before.
    const bool moves = std::exchange(answers.resizedMemoryMoves, true);
    static_cast<void>(memory.resize(dynar, stride(), bytesOf(count)));
    answers.resizedMemoryMoves = moves;
  }

  // A multiple of the record size, so that the offset from dynar divides into whole records, and
  // of 8 for alignment. Records of 12 bytes give 24.
  std::int64_t stride() const { return std::lcm(recordBytes, 8); }

  std::int64_t bytesOf(int records) const { return std::int64_t{records} * recordBytes; }
  // Subtracts so that no sum of first and records can overflow. In a table of 10, first 8 allows
  // up to 3 records, and first 11 allows 0 but no more.
  bool holds(int first, int records) const { return first >= 1 && records >= 0 && records <= count - first + 1; }
  std::byte* record(int number) const { return memory.data() + bytesOf(number - 1); }
};

struct TableStore {
  int openings = 0;
  standin::Registry<StoredTable> tables;
};

TableStore& store() { return standin::current<TableStore>(); }

/// After a table is made, grown or deleted, where the others lie may change.
void moveTables() {
  if (standin::edgeAnswers().tablesMoveWithTheStore) store().tables.forEach([](StoredTable& table) { table.move(); });
}

}  // namespace

using standin::answer;

int yutres(const int&, int& error) {
  if (!standin::mayAllocate()) return answer(Status::NoMemory, error);
  ++store().openings;
  ++standin::live().contexts;
  return answer(Status::Ok, error);
}

int yutioss() {
  if (store().openings == 0) return 1;
  --standin::live().contexts;
  if (--store().openings == 0) {
    store().tables.clear();
    standin::live().tables = 0;
  }
  return 0;
}

int yutini(const int& recordBytes, const int& count, int& table, int& error) {
  table = 0;
  if (store().openings == 0) return answer(Status::OutOfOrder, error);
  if (recordBytes < 1) return answer(Status::BadArgument, error);
  StoredTable made{recordBytes, 0, {}};
  if (!made.resize(count)) return answer(Status::NoMemory, error);
  // The new table is not in the store yet, so only the others move.
  moveTables();
  try {
    table = store().tables.add(std::move(made));
  } catch (const std::bad_alloc&) {
    return answer(Status::NoMemory, error);
  }
  ++standin::live().tables;
  return answer(Status::Ok, error);
}

int yutinis(const int& recordBytes, const int& count, int& table, int& error) {
  return yutini(recordBytes, count, table, error);
}

int yuttab(const int& table, int& recordBytes, std::int64_t& first, int& count, int& error) {
  const StoredTable* found = store().tables.find(table);
  if (!found) return answer(Status::BadArgument, error);
  recordBytes = found->recordBytes;
  count = found->count;
  // Whole records between dynar and the table: record n starts (first + n - 1) * recordBytes bytes
  // past dynar.
  first = byteOffsetOf(found->memory.data(), dynar) / found->recordBytes;
  return answer(Status::Ok, error);
}

int yutinf(const int& table, int& recordBytes, int& count, int& error) {
  std::int64_t first = 0;
  return yuttab(table, recordBytes, first, count, error);
}

int yutwri(const int& table, const int& first, const int& count, const void* values, int& error) {
  const StoredTable* found = store().tables.find(table);
  if (!found || !found->holds(first, count)) return answer(Status::BadArgument, error);
  // The ranges may overlap when yutcop copies within one table, hence memmove. With count 0,
  // values is not read.
  if (count > 0) std::memmove(found->record(first), values, found->bytesOf(count));
  return answer(Status::Ok, error);
}

int yutcop(const int& source, const int& first, const int& count, const int& target, const int& targetFirst,
           int& error) {
  const StoredTable* from = store().tables.find(source);
  const StoredTable* to = store().tables.find(target);
  // Only the source range is checked here; yutwri checks the target's.
  if (!from || !to || from->recordBytes != to->recordBytes || !from->holds(first, count))
    return answer(Status::BadArgument, error);
  return yutwri(target, targetFirst, count, from->record(first), error);
}

int yutmnc(const int& table, const int& count, int& error) {
  StoredTable* found = store().tables.find(table);
  if (!found) return answer(Status::BadArgument, error);
  // The record count changes only after the memory has been had. A negative count is answered as
  // NoMemory too.
  if (!found->resize(count)) return answer(Status::NoMemory, error);
  moveTables();
  return answer(Status::Ok, error);
}

int yutend(int& table, int& error) {
  if (table == 0) return answer(Status::Ok, error);
  if (!store().tables.remove(table)) return answer(Status::BadArgument, error);
  moveTables();
  --standin::live().tables;
  // With the number zeroed, a second call on the same variable does nothing and answers Ok.
  table = 0;
  return answer(Status::Ok, error);
}

int yutends(int& table, int& error) { return yutend(table, error); }

}  // namespace yelt::platform
