/*
 * Unpacks the stored parameters of chamfers, drafts, untils and sweeps into values, lists and
 * stacks for the caller, and reads or changes an operation's activity block. Most of the parameter
 * readers start with openParameters, then turn parent ranks into elements or designations. Arrays
 * and stacks built on the way are released when a step fails and pass to the caller only on
 * success. The last routines write to the model: socedh rewrites one field of the activity block,
 * and socebe adds a range block where there is none.
 */
#include "history/records/operation_details.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "history/records/stored_records.h"
#include "history/short_list.h"
#include "platform/entities.h"
#include "support/element_stack.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/status.h"

namespace yelt {
namespace {

// Status for a limit of an until that counts more parents than the element has.
constexpr int kUntilParentMissing = 90;
constexpr int kDraftParentMissing = 469;
constexpr int kOperandMissing = 506;

// Mirrors the stored bytes, so the order and widths of the fields must stay as they are. The four
// 16-bit fields from code to spareToo fill eight bytes, which readChamferItem also reads as one
// 64-bit value.
struct StoredChamferItem {
  StoredRecordHead head;
  std::int32_t rank;  ///< of the edge's path; its sign is the edge's sense
  std::int32_t spare;
  std::int16_t code;
  std::int16_t mustBeOne;
  std::int16_t option;
  std::int16_t spareToo;
  std::uint64_t value;
};

// Checks the fixed counts, stacks two 64-bit values and looks up the designation of the edge's
// path. The smallest 32-bit rank is refused because std::abs has no 32-bit result for it.
bool readChamferItem(Element chamfer, BlockView record, ChamferItem& item) {
  const auto stored = record.read<StoredChamferItem>(0);
  if (stored.head.count != 1 || stored.head.second != 1 || stored.mustBeOne != 1 || stored.rank == INT_MIN)
    return false;

  ElementStack<std::uint64_t> values;
  if (!values.create() || !values.push(record.read<std::uint64_t>(offsetof(StoredChamferItem, code))) ||
      !values.push(stored.value))
    return false;
  item.kind = stored.head.count;
  item.code = stored.code;
  // The stack belongs to the item from here on, even if the path below turns out to be 0 and the
  // item is refused. soclcha relies on this when it releases the values of a failed read.
  item.values = values.handOver();
  item.path = designationOf(parentOf(chamfer, std::abs(stored.rank)));
  item.option = stored.option;
  return item.path != 0;
}

// Adds up the announced counts first and fills nothing unless they match the table: groups of 2
// and 3 items need a table of exactly 5. Groups and entries are numbered from 1.
bool readChamferItems(Element chamfer, Table<ChamferItem> items) {
  constexpr int kSideBit = 0x100;
  const auto groups = itemGroupsOf(blockOf(chamfer, Block::Parameters));
  if (!groups) return false;
  std::int64_t announced = 0;
  for (BlockView group : *groups) announced += headOf(group).count;
  if (announced != items.size()) return false;

  int groupNumber = 0;
  int filled = 0;
  for (BlockView group : *groups) {
    ++groupNumber;
    const auto records = itemsOf(group, sizeof(StoredChamferItem));
    if (!records) return false;
    int side = headOf(group).third & kSideBit ? 1 : 2;
    for (BlockView record : *records) {
      // Guards the table in case the groups yield more records than they announced.
      if (!items.has(++filled)) return false;
      items[filled].group = groupNumber;
      // Only the first item of a group carries the side, 1 or 2; the exchange leaves 0 for those
      // after it.
      items[filled].side = std::exchange(side, 0);
      if (!readChamferItem(chamfer, record, items[filled])) return false;
    }
  }
  return true;
}

// Once this succeeds, the block is known to hold an OperationHead, so callers read it without
// another test. Step 2 covers both a missing block and one too short for the head; the status
// separates them.
Fault openParameters(Element operation, int subtype, BlockView& parameters) {
  if (!isPrimitiveOf(operation, subtype)) return {1, Status::WrongType};
  parameters = blockOf(operation, Block::Parameters);
  if (!parameters) return {2, Status::MissingBlock};
  return parameters.record<OperationHead>() ? Fault{} : Fault{2, Status::WrongType};
}

/// Hands out the parents of an until's limit one after the other.
class LimitParents {
 public:
  // A limit's parents follow those of all earlier limits. The rank is raised before use, so with 4
  // parents before it the limit starts at parent 5.
  LimitParents(Element until, int parentsBefore) : until_(until), rank_(parentsBefore) {}

  Fault nextElement(Element& parent) {
    parent = parentOf(until_, ++rank_);
    return parent != 0 ? Fault{} : Fault{5, kUntilParentMissing};
  }

  // The platform's error is caught in a local variable and travels in the fault, so the caller
  // reports it in the same way as the other failures.
  Fault nextDesignation(Element& designation) {
    Element parent = 0;
    int error = 0;
    if (const Fault fault = nextElement(parent)) return fault;
    return platform::giurec(parent, designation, error) == 0 ? Fault{} : Fault{4, error};
  }

  // Keeps the parents' order. A count of 0 still creates a stack, so the caller gets an empty one
  // rather than none.
  Fault stack(int count, ElementStack<>& designations) {
    if (!designations.create()) return {3, Status::NoMemory};
    for (; count > 0; --count) {
      Element designation = 0;
      if (const Fault fault = nextDesignation(designation)) return fault;
      if (!designations.push(designation)) return {3, Status::NoMemory};
    }
    return {};
  }

 private:
  Element until_;
  // The rank handed out last. Every method moves it forward, so the order of the calls decides
  // which parent each one gets.
  int rank_;
};

}  // namespace

// The table is cleared before reading so that, after a failure, a nonzero values field marks
// exactly the entries whose stack has to be released.
int soclcha(const Element& chamfer, const int& count, ChamferItem* items, int& error) {
  const Report report = Report::stepOnly("SOCLCHA;", error);

  const Table<ChamferItem> table{items, count};
  std::fill(table.begin(), table.end(), ChamferItem{});
  if (count >= 0 && readChamferItems(chamfer, table)) return report.ok();
  for (ChamferItem& item : table)
    if (item.values != 0) platform::finpil(item.values);
  return report.fail(1, Status::WrongType);
}

// Lists the designations of the draft's leading parents, whose ranks run from 1 to the head's
// leading count. The kind, options and group count are written before the list is built, so they
// are set even when that fails. A leading count of 3 on a draft with 2 parents ends with step 5 at
// rank 3.
int socld1(const Element& draft, int& kind, int& firstOption, int& secondOption, Element* base,
           WorkArrayDescriptor& parents, int& groupCount, int& error) {
  const Report report = Report::stepAndError("SOCLD1 ", error);
  constexpr int kFirstOptionByte = 24;
  constexpr int kSecondOptionByte = 26;

  // Done before the first possible return, so a failed call also leaves a defined descriptor.
  // Whatever it described before is dropped without a release.
  parents = {.kind = EntryKind::Bits32};
  BlockView parameters;
  if (const Fault fault = openParameters(draft, PrimitiveType::Draft, parameters)) return report.fail(fault);
  const auto head = parameters.read<OperationHead>(0);
  kind = head.kind;
  groupCount = head.recordCount;
  firstOption = parameters.read<std::int16_t>(kFirstOptionByte);
  secondOption = parameters.read<std::int16_t>(kSecondOptionByte);

  // Releases the list on every return until dismiss is reached; a new failure path belongs between
  // the two.
  ScopeExit release{[&] { CallerArray<Element>{base, parents}.release(); }};
  // A negative leading count is taken as an empty list.
  if (!sizeShortList(base, parents, std::max<int>(head.leadingCount, 0))) return report.fail(3, Status::NoMemory);
  const Table<Element> list = entriesOfShortList(base, parents);
  const int parentCount = parentCountOf(draft);
  for (int rank : list.numbers()) {
    if (rank > parentCount) return report.fail(5, kDraftParentMissing);
    if (platform::giurec(parentOf(draft, rank), list[rank], error) != 0) return report.fail(3);
  }
  release.dismiss();
  return report.ok();
}

int soclu0(const Element& until, int& firstWord, int& secondWord, int& limitCount, int& error) {
  const Report report = Report::stepAndError("SOCLU0 ", error);

  BlockView parameters;
  if (const Fault fault = openParameters(until, PrimitiveType::Until, parameters)) return report.fail(fault);
  const auto head = parameters.read<OperationHead>(0);
  firstWord = head.leadingCount;
  secondWord = head.recordCount;
  limitCount = head.limitCount;
  return report.ok();
}

// Reads limit `number`, counted from 1. If its first run has exactly one parent, leading is that
// parent element itself; otherwise leading is a stack of designations, possibly empty. The second
// run goes into the array as designations. With run lengths (1, 0), (2, 1) and (1, 2), limit 3 has
// 4 parents before it, so leading is parent 5 and the array comes from parents 6 and 7.
int soclu1(const Element& until, const int& number, int& leading, const void* base, WorkArrayDescriptor& further,
           int& kind, double& value, int& error) {
  const Report report = Report::stepAndError("SOCLU1 ", error);

  CallerArray<Element> list{base, further};
  ScopeExit release{[&] { list.release(); }};
  BlockView parameters;
  if (const Fault fault = openParameters(until, PrimitiveType::Until, parameters)) return report.fail(fault);
  if (number < 1 || number > parameters.read<OperationHead>(0).limitCount) return report.fail(10, Status::BadMode);
  const auto limits = limitsOf(parameters);
  if (!limits) return report.fail(2, Status::WrongType);

  int parentsBefore = 0;
  BlockView limit;
  // The walk stops on the wanted limit before adding its own runs, so parentsBefore covers the
  // earlier limits only.
  for (int left = number; BlockView earlier : *limits) {
    limit = earlier;
    if (--left == 0) break;
    parentsBefore += headOf(earlier).second + headOf(earlier).third;
  }
  const StoredRecordHead head = headOf(limit);
  // The two lengths size an array and drive a loop, so negative ones are refused before either
  // use.
  if (head.second < 0 || head.third < 0) return report.fail(2, Status::WrongType);
  kind = head.count;
  value = limit.read<double>(sizeof head);
  if (!list.resizeUncleared(head.third)) return report.fail(3, Status::NoMemory);
  further.capacity = head.third;

  LimitParents parents{until, parentsBefore};
  ElementStack<> stack;
  // The first run must be consumed before the array is filled, because both draw on the same rank.
  if (const Fault fault = head.second == 1 ? parents.nextElement(leading) : parents.stack(head.second, stack))
    return report.fail(fault);
  for (Element& designation : list)
    if (const Fault fault = parents.nextDesignation(designation)) return report.fail(fault);

  // The stack exists only when the first run was not a single parent. Handing it over last keeps
  // it local, and so released, if a later designation fails.
  if (stack) leading = stack.handOver();
  release.dismiss();
  return report.ok();
}

// The number of parents is tested before the kind, so an element of another kind with fewer than
// two parents is reported with step 3, not 1. The third to sixth results are always 0.
int soclpl(const Element& sweep, Element& first, Element& second, int& third, int& fourth, int& fifth, int& sixth,
           int& error) {
  const Report report = Report::stepAndError("SOCLPL ;", error);

  first = second = third = fourth = fifth = sixth = 0;
  if (parentCountOf(sweep) < 2) return report.fail(3, kOperandMissing);
  if (!isPrimitiveOf(sweep, PrimitiveType::Sweep)) return report.fail(1, Status::WrongType);
  first = parentOf(sweep, 1);
  second = parentOf(sweep, 2);
  return report.ok();
}

// Does not fail: a missing block counts as inactive, and a stored state that is neither active nor
// inactive gives -1.
int soclva(const Element& operation, int& state, int& error) {
  const BlockView block = blockOf(operation, Block::Activity);
  const int stored =
      block ? block.read<std::uint8_t>(offsetof(ActivityStateBlock, state)) : ActivityStateBlock::kInactive;
  state = stored == ActivityStateBlock::kActive ? 1 : stored == ActivityStateBlock::kInactive ? 0 : -1;
  error = Status::Ok;
  return 0;
}

// Copies the whole block, changes one field and writes the block back. Word fields take the low 16
// bits of value[0] and byte fields its top 8 bits, so 0x01000000 stores the byte 1. The Values
// field reads two integers, so value must then point to two.
int socedh(const Element& operation, const int& field, const int* value, int& error) {
  const Report report = Report::stepAndError("SOCEDH ;", error);

  const BlockView block = blockOf(operation, Block::Activity);
  if (!block) return report.fail(1, Status::WrongType);
  // The size must match exactly, because the block is written back whole from the structure.
  if (block.bytes() != sizeof(ActivityStateBlock)) return report.fail(2, Status::WrongType);

  auto activity = block.read<ActivityStateBlock>(0);
  const auto word = static_cast<std::int16_t>(value[0]);
  const auto byte = static_cast<std::uint8_t>(value[0] >> 24);
  switch (field) {
    case ActivityField::FirstWord: activity.firstWord = word; break;
    case ActivityField::Setting: activity.setting = byte; break;
    case ActivityField::State: activity.state = byte; break;
    case ActivityField::Values: std::copy_n(value, 2, activity.values); break;
    case ActivityField::FirstFlag:
    case ActivityField::SecondFlag: {
      std::uint8_t& flag = activity.flags[field - ActivityField::FirstFlag];
      // A flag that already has this value ends the call successfully without writing to the
      // model.
      if (value[0] == flag << 24) return report.ok();
      flag = byte;
      break;
    }
    case ActivityField::LastWord: activity.lastWord = word; break;
    default: return report.fail(3, Status::BadMode);
  }
  if (platform::moddes(operation, Block::Activity, block.units(), &activity, error) != 0) return report.fail(4);
  return report.ok();
}

// An existing range block is left as it is, so repeated calls change nothing. A new one is a
// single unit that holds four 16-bit ones.
int socebe(const Element& element, const int&, int& error) {
  const Report report = Report::stepAndError("SOCEBE ", error);
  constexpr std::int16_t kOnes[] = {1, 1, 1, 1};

  if (blockOf(element, Block::Range)) return report.ok();
  return platform::ajodes(element, Block::Range, 1, kOnes, error) == 0 ? report.ok() : report.fail(1);
}

}  // namespace yelt
