// The kernel system library: work arrays, stacks, the table store, sorts, reports and the interface bracket.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

// Work arrays

/// Obtains `capacity` entries of an EntryKind, or resizes the array of a handle already set, keeping its entries.
/// Entry 1 lies at entry `start` of `base`. New entries are not cleared. A failure leaves the array as it was.
YELT_HOST_ROUTINE int altes64(const void* base, const int& kind, const std::int64_t& capacity, std::int64_t& start,
                              std::int64_t& handle);
/// Releases a work array and clears its handle. Handle 0 is accepted.
YELT_HOST_ROUTINE int detes64(std::int64_t& handle);

// Stacks of entries of one size. They answer 1 for a bad handle or lack of memory, 2 for an entry that is not there.

YELT_HOST_ROUTINE int inipil(const int& entryBytes, int& stack);
YELT_HOST_ROUTINE int empile(const int& stack, const void* entry);
YELT_HOST_ROUTINE int depile(const int& stack, void* entry);
/// Reads entry `k`, counted from 1 at the bottom.
YELT_HOST_ROUTINE int lecpil(const int& stack, const int& k, void* entry);
YELT_HOST_ROUTINE int modpil(const int& stack, const int& k, const void* entry);
YELT_HOST_ROUTINE int infpil(const int& stack, int& count);
/// The entries as one array, valid until the next push.
YELT_HOST_ROUTINE int accpil(const int& stack, void*& entries);
/// Releases a stack and clears its handle.
YELT_HOST_ROUTINE int finpil(int& stack);

// The same stacks as the element interface offers them, with an error word.

YELT_HOST_ROUTINE int gusini(const int& entryBytes, int& stack, int& error);
YELT_HOST_ROUTINE int guspus(const int& stack, const void* entry, int& error);
YELT_HOST_ROUTINE int gusrea(const int& stack, const int& k, void* entry, int& error);
YELT_HOST_ROUTINE int gusinf(const int& stack, int& count, int& error);
YELT_HOST_ROUTINE int gusend(int& stack, int& error);

// The table store: tables of records numbered from 1, named by a handle (0: none).

/// Opens the store. Openings nest.
YELT_HOST_ROUTINE int yutres(const int& units, int& error);
/// Closes the store; the last closing drops every table.
YELT_HOST_ROUTINE int yutioss();
/// Makes a table, uncleared. It starts on an 8-byte boundary and stays where it is when others are made.
YELT_HOST_ROUTINE int yutini(const int& recordBytes, const int& count, int& table, int& error);
/// `yutini` for small records; tables of the two are interchangeable.
YELT_HOST_ROUTINE int yutinis(const int& recordBytes, const int& count, int& table, int& error);
/// Where a table lies: record r starts at byte recordBytes * (first + r - 1) of `dynar`.
YELT_HOST_ROUTINE int yuttab(const int& table, int& recordBytes, std::int64_t& first, int& count, int& error);
YELT_HOST_ROUTINE int yutinf(const int& table, int& recordBytes, int& count, int& error);
YELT_HOST_ROUTINE int yutwri(const int& table, const int& first, const int& count, const void* values, int& error);
YELT_HOST_ROUTINE int yutcop(const int& source, const int& first, const int& count, const int& target,
                             const int& targetFirst, int& error);
/// Gives a table `count` records, keeping its contents. The table may move.
YELT_HOST_ROUTINE int yutmnc(const int& table, const int& count, int& error);
/// Deletes a table and clears its handle. Handle 0 is accepted.
YELT_HOST_ROUTINE int yutend(int& table, int& error);
YELT_HOST_ROUTINE int yutends(int& table, int& error);

// Sorts and bit strings

/// Sorts rows of `width` values ascending on column `key` (from 1). Rows with equal keys keep their order.
/// `work` has room for one row.
YELT_HOST_ROUTINE int sori4(int* rows, const int& width, const int& count, const int& key, int* work);
YELT_HOST_ROUTINE int sorr8(double* rows, const int& width, const int& count, const int& key);
/// `sori4` on several columns, the most significant first.
YELT_HOST_ROUTINE int multir(int* rows, const int& width, const int& count, const int& keyCount, const int* keys);
/// Answers flag `number` (from 1, least significant bit first) of a bit string: 0 or 1.
YELT_HOST_ROUTINE int flalec(const void* flags, const int& number);
/// The date and the time, eight characters each.
YELT_HOST_ROUTINE int dater(char* date, char* time);

// Reports and the bracket around a call of the element interface

/// The one report of a failing routine.
YELT_HOST_ROUTINE void bftier(const int& code, const char* text, const int& length);
YELT_HOST_ROUTINE int giuope();
/// Records the outcome of the call; answers 1 when it failed.
YELT_HOST_ROUTINE int giufin(const int& error);
YELT_HOST_ROUTINE int giuclo(const int& failed);

}  // namespace yelt::platform
