/*
 * Walks the stored parameter records of modelling operations and adds up the parents, items or
 * faces that they count. The file-local count functions check the records as they go and gather
 * two wide sums, which CountReader::run narrows into the caller's integers. sofnct looks at the
 * subtype of an operation and passes it to the matching reader, while the other exported readers
 * can be called directly for a known kind. Two routines work without CountReader: socltr steps
 * through items of unequal length, and sofitop compares a face number with a single stored count.
 */
#include "history/records/operation_counts.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "history/records/stored_records.h"
#include "platform/entities.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

// Used wherever a record does not fit its block or contradicts itself. Step 2 is also the step
// that run gives for a missing block, so only the status can tell the two apart.
constexpr Fault kBrokenRecord{2, Status::WrongType};

/// Sums are kept wide, since a damaged block may hold any numbers.
struct Counts {
  std::int64_t first = 0;
  std::int64_t second = 0;
};

/// Adds each group's count to the second sum and hands every item of the group to `countItem`.
template <class CountItem>
Fault countGroupedItems(BlockView parameters, Counts& counts, CountItem countItem) {
  // No value here means that the groups could not be laid out within the block, which is different
  // from a record with zero groups: that one succeeds and adds nothing.
  const auto groups = itemGroupsOf(parameters);
  if (!groups) return kBrokenRecord;
  for (BlockView group : *groups) {
    // The announced count is added before the items are read, so it is already in the sum when one
    // of them is refused.
    counts.second += headOf(group).count;
    const auto items = itemsOf(group);
    if (!items) return kBrokenRecord;
    for (BlockView item : *items)
      if (const Fault fault = countItem(item)) return fault;
  }
  return {};
}

// The first count is a maximum, not a sum. Kinds 4 to 9 hold their ranks directly after the record
// head, with a sign that is dropped here; other kinds hold them from byte 24 and are taken as
// stored. An item of kind 5 with ranks -7 and 3 therefore gives 7.
Fault countFillet(BlockView parameters, Counts& counts) {
  constexpr int kFirstKindWithoutRadii = 4;
  constexpr int kLastKindWithoutRadii = 9;
  constexpr int kValuesAfterRadiiByte = 24;
  return countGroupedItems(parameters, counts, [&](BlockView item) -> Fault {
    const StoredRecordHead head = headOf(item);
    const bool signedRanks = head.count >= kFirstKindWithoutRadii && head.count <= kLastKindWithoutRadii;
    const auto ranks = item.table<std::int32_t>(signedRanks ? sizeof head : kValuesAfterRadiiByte, head.second);
    // A table shorter than the announced number of ranks means that the item is cut off, so the
    // largest rank could not be known.
    if (ranks.size() < head.second) return kBrokenRecord;
    // The loop variable is 64 bits wide, so that std::abs has a result even for the smallest
    // 32-bit number.
    for (std::int64_t rank : ranks) counts.first = std::max(counts.first, signedRanks ? std::abs(rank) : rank);
    return {};
  });
}

// The first sum takes the leading count, the group counts and the item counts; the second takes
// the item counts alone. With a leading count of 2, one group that counts 3, and items in it that
// count 1 and 4, first is 2 + 3 + 5 = 10 and second is 5.
Fault countDraft(BlockView parameters, Counts& counts) {
  constexpr int kFirstGroupByte = 32;
  constexpr int kItemCountByte = 32;
  constexpr int kFirstItemByte = 40;
  const OperationHead* head = parameters.record<OperationHead>();
  if (!head) return kBrokenRecord;
  counts.first = head->leadingCount;
  const auto groups = storedRecordsAt(parameters, kFirstGroupByte, head->recordCount, kFirstItemByte);
  if (!groups) return kBrokenRecord;
  for (BlockView group : *groups) {
    counts.first += headOf(group).count;
    const auto items = storedRecordsAt(group, kFirstItemByte, group.read<std::int16_t>(kItemCountByte));
    if (!items) return kBrokenRecord;
    for (BlockView item : *items) {
      counts.first += headOf(item).count;
      counts.second += headOf(item).count;
    }
  }
  return {};
}

// Accepts only items whose two head counts are both 1, and gives the first of these conditions its
// own step, 3. As the first sum grows by one per accepted item, it can be compared with the
// announced total in the second.
Fault countChamfer(BlockView parameters, Counts& counts) {
  return countGroupedItems(parameters, counts, [&](BlockView item) -> Fault {
    if (headOf(item).count != 1) return {3, Status::WrongType};
    if (headOf(item).second != 1) return kBrokenRecord;
    ++counts.first;
    return {};
  });
}

// The per-face count has no fixed place: a stored word tells how many units to skip before byte
// 46. With a base count of 3, 4 faces and 2 per face, second is 8 and first is 11.
Fault countShell(BlockView parameters, Counts& counts) {
  constexpr int kOffsetByte = 40;
  constexpr int kBaseCountByte = 42;
  constexpr int kPerFaceByte = 46;
  if (!parameters.holds(kBaseCountByte, sizeof(std::int16_t))) return kBrokenRecord;
  const int faces = parameters.read<OperationHead>(0).recordCount;
  const int perFaceByte = parameters.read<std::int16_t>(kOffsetByte) * kUnitBytes + kPerFaceByte;
  // Without faces the per-face word need not exist, and the product below is 0 whatever is read
  // for it.
  if (faces != 0 && !parameters.holds(perFaceByte, sizeof(std::int16_t))) return kBrokenRecord;
  counts.second = std::int64_t{faces} * parameters.read<std::int16_t>(perFaceByte);
  counts.first = parameters.read<std::int16_t>(kBaseCountByte) + counts.second;
  return {};
}

// A limit names parents in two runs, whose lengths are the second and third words of its head.
// soclu1 adds the same two words to find where a later limit's parents begin.
Fault countUntil(BlockView parameters, Counts& counts) {
  const auto limits = limitsOf(parameters);
  if (!limits) return kBrokenRecord;
  for (BlockView limit : *limits) counts.first += headOf(limit).second + headOf(limit).third;
  return {};
}

// The conditional keeps head from being dereferenced when the block is too short for it; both
// failures then leave through the same test.
Fault countThickness(BlockView parameters, Counts& counts) {
  const OperationHead* head = parameters.record<OperationHead>();
  const auto groups = head ? storedRecordsAt(parameters, sizeof *head, head->recordCount) : std::nullopt;
  if (!groups) return kBrokenRecord;
  for (BlockView group : *groups) counts.first += headOf(group).third;
  counts.second = counts.first;
  return {};
}

// Entries are 16 bytes apart and the value wanted from entry n lies at byte 28 + 16n, so the third
// entry is read at byte 60. Every entry is tested by itself, so an exaggerated entry count stops
// at the first value that cannot be read. A count of 0 or less gives 0.
Fault countTrim(BlockView parameters, Counts& counts) {
  constexpr int kCountByte = 16;
  constexpr int kFirstValueByte = 28;
  constexpr std::int64_t kEntryBytes = 16;
  const int* entryCount = parameters.record<int>(kCountByte);
  if (!entryCount) return kBrokenRecord;
  for (int n = 0; n < *entryCount; ++n) {
    const int* value = parameters.record<int>(kFirstValueByte + n * kEntryBytes);
    if (!value) return kBrokenRecord;
    counts.first += *value;
  }
  return {};
}

/// What one count reader differs in from the others.
struct CountReader {
  // Turns the subtype test in run off. The fillet, draft and chamfer readers use it, so their
  // callers must already know what kind of operation they pass.
  static constexpr int kAnySubtype = -1;

  Fault (*count)(BlockView, Counts&);
  int subtype = kAnySubtype;
  int missingBlock = Status::MissingBlock;

  // Clears both results, finds the parameter block, lets count fill the wide sums and only then
  // writes the caller's integers. When count reports a fault, the sums reached up to that point
  // are still handed out, so results are meaningful only after success.
  int run(const Report& report, Element operation, int& first, int& second) const {
    first = second = 0;
    if (subtype != kAnySubtype && !isPrimitiveOf(operation, subtype)) return report.fail(1, Status::WrongType);
    const BlockView parameters = blockOf(operation, Block::Parameters);
    if (!parameters) return report.fail(2, missingBlock);

    Counts counts;
    const Fault fault = count(parameters, counts);
    // The range is tested before the casts, which would otherwise cut the value: a sum of
    // 2147483648 is refused and both results stay 0.
    if (std::max(std::abs(counts.first), std::abs(counts.second)) > INT_MAX) return report.fail(kBrokenRecord);
    first = static_cast<int>(counts.first);
    second = static_cast<int>(counts.second);
    return report.finish(fault);
  }
};

/// Where an operation keeps its face count; 0 for one that has none.
int faceCountByteOf(int subtype) {
  switch (subtype) {
    case PrimitiveType::Fillet:
    case PrimitiveType::Chamfer: return 28;
    case PrimitiveType::Shell: return 22;
    case PrimitiveType::Thickness: return 26;
    case PrimitiveType::Transformation: return 18;
    default: return 0;
  }
}

}  // namespace

// A failure in any reader becomes step 2 here, and the reader has been given the same error
// variable. A primitive without a reader succeeds with 0 and 3.
int sofnct(const Element& operation, int& first, int& second, int& error) {
  const Report report = Report::stepAndError("SOFNCT ;", error);

  first = second = 0;
  const auto [type, subtype] = kindOf(operation);
  if (type != ElementType::Primitive) return report.fail(1, Status::WrongType);

  constexpr int kSecondCountOfOtherKinds = 3;
  int failed = 0;
  int lastKind = 0;
  switch (subtype) {
    case PrimitiveType::Fillet: failed = sofctf(operation, first, second, error); break;
    case PrimitiveType::Draft: failed = socld5(operation, first, second, error); break;
    case PrimitiveType::Chamfer: failed = soclch5(operation, first, second, error); break;
    case PrimitiveType::Shell: failed = socls5(operation, first, second, error); break;
    case PrimitiveType::Until: failed = soclu5(operation, first, second, error); break;
    case PrimitiveType::Thickness: failed = socle5(operation, first, second, error); break;
    case PrimitiveType::Transformation: failed = socltr(operation, first, second, lastKind, error); break;
    case PrimitiveType::Trim: failed = socllm(operation, first, second, error); break;
    default: second = kSecondCountOfOtherKinds;
  }
  return failed ? report.fail(2) : report.ok();
}

int sofctf(const Element& fillet, int& first, int& second, int& error) {
  const CountReader reader{.count = countFillet, .missingBlock = Status::WrongType};
  return reader.run(Report::stepAndError("SOFCTF ;", error), fillet, first, second);
}

int socld5(const Element& draft, int& first, int& second, int& error) {
  return CountReader{countDraft}.run(Report::stepAndError("SOCLD5 ", error), draft, first, second);
}

int soclch5(const Element& chamfer, int& first, int& second, int& error) {
  return CountReader{countChamfer}.run(Report::stepOnly("SOCLCH5;", error), chamfer, first, second);
}

int socls5(const Element& shell, int& first, int& second, int& error) {
  return CountReader{countShell, PrimitiveType::Shell}.run(Report::stepAndError("SOCLS5 ", error), shell, first,
                                                           second);
}

int soclu5(const Element& until, int& first, int& second, int& error) {
  return CountReader{countUntil, PrimitiveType::Until}.run(Report::stepAndError("SOCLU5 ", error), until, first,
                                                           second);
}

int socle5(const Element& thickness, int& first, int& second, int& error) {
  const CountReader reader{countThickness, PrimitiveType::Thickness};
  return reader.run(Report::stepAndError("SOCLE5 ", error), thickness, first, second);
}

int socllm(const Element& trim, int& first, int& second, int& error) {
  return CountReader{countTrim, PrimitiveType::Trim}.run(Report::stepAndError("SOCLLM ", error), trim, first, second);
}

// Items differ in length, so each kind must be read to find the next item: kind 3 takes 13 units,
// kinds 1 and 2 take one. Items of kinds 1, 3 and 2 start 0, 1 and 14 units after byte 32 and give
// first = 2 and lastKind = 2.
int socltr(const Element& transformation, int& first, int& second, int& lastKind, int& error) {
  const Report report = Report::wideStepAndError("SOCLTR ;", error);
  constexpr int kCountByte = 24;
  constexpr int kFirstItemByte = 32;
  constexpr int kMatrixKind = 3;
  constexpr int kMatrixItemUnits = 13;

  first = second = lastKind = 0;
  const BlockView parameters = blockOf(transformation, Block::Parameters);
  if (!parameters) return report.fail(1, Status::WrongType);
  if (!parameters.holds(0, kFirstItemByte)) return report.fail(kBrokenRecord);

  int offset = kFirstItemByte;
  for (int left = parameters.read<std::int16_t>(kCountByte); left > 0; --left) {
    lastKind = parameters.read<std::int16_t>(offset);
    // An unknown kind has no known length, so the walk cannot go on. lastKind then holds the
    // refused number.
    if (lastKind < 1 || lastKind > kMatrixKind) return report.fail(kBrokenRecord);
    if (lastKind != kMatrixKind) ++first;
    offset += (lastKind == kMatrixKind ? kMatrixItemUnits : 1) * kUnitBytes;
  }
  return report.ok();
}

// Designation 0 is answered with 1 before any lookup. Otherwise the designation is resolved to its
// operation, and the face count is read at a place that depends on the subtype. With a stored
// count of 4, face 4 gives 1 and face 5 gives 0.
int sofitop(const int& faceNumber, const Element& designation, int& answer, int& error) {
  const Report report = Report::stepAndError("SOFITOP ;", error);

  answer = designation == 0;
  if (designation == 0) return report.ok();
  Element operation = 0;
  if (platform::giucnz(designation, operation, error) != 0) return report.fail(1);

  const auto [type, subtype] = kindOf(operation);
  const int faceCountByte = faceCountByteOf(subtype);
  if (type != ElementType::Primitive || faceCountByte == 0) return report.fail(3, Status::WrongType);
  const BlockView parameters = blockOf(operation, Block::Parameters);
  if (!parameters) return report.fail(2, Status::MissingBlock);
  answer = parameters.read<std::int16_t>(faceCountByte) >= faceNumber;
  return report.ok();
}

}  // namespace yelt
