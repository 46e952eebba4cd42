/*
 * Converts the construction history of a solid between its stored form, 16-bit words in prefix
 * order behind a count word, and a table of triples with an operation and two operands. In a
 * triple a positive operand is a leaf and a negative one refers to another triple. `dcdhs1` and
 * `dcdhsb` decode a block into a work area, and `csglhi` and `csglhs` build on the former to
 * deliver the triples to a caller. In the other direction `csgb11` encodes one branch, and
 * `csgb10` looks for those words in a stored history to tell where the branch lies.
 */
#include "history/records/history_block.h"

#include <algorithm>

#include "support/elements.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

// Counted in 32-bit words.
constexpr int kWordsPerTriple = 3;

/// The error words of `csglhi` and `csgllh`.
constexpr int kNotASolid = 1;
constexpr int kNoHistory = 2;
constexpr int kNotATree = 3;
constexpr int kNoWorkArray = 4;

/// Shift-reduce decoder: an operation followed by two finished operands becomes a triple, and a reference to it takes
/// their place. That builds the triples in post-order, in one pass.
class Decoder {
 public:
  /// `pending` has room for all the words.
  Decoder(Table<CsgTriple> triples, Table<std::int16_t> pending, int leafBase, int tripleBase)
      : triples_(triples), pending_(pending), leafBase_(leafBase), tripleBase_(tripleBase) {}

  /// False unless the words are exactly one tree.
  bool decode(Table<const std::int16_t> words) {
    // Take the words A, 1, B, 2, 3 with operations A and B. After the 3, B is reduced to triple 1
    // = (B, 2, 3); the stack is then A, 1, reference 1, which reduces to triple 2 = (A, 1, -1).
    // The root is thus the last triple.
    for (std::int16_t word : words) {
      // The reference bit is reserved for the marks that `reduce` puts on the stack; in the input
      // it would pass for a finished triple.
      if (isReference(word)) return false;
      pending_[++depth_] = word;
      while (canReduce()) reduce();
    }
    // A leftover operand or an operation short of operands leaves more than one entry. A lone leaf
    // fails too and is handled by `decodeHistory`.
    return depth_ == 1 && isReference(pending_[1]);
  }

 private:
  static bool isReference(std::int16_t word) {
    return !HistoryWord::isOperation(word) && (word & HistoryWord::kReferenceBit);
  }

  bool canReduce() const {
    return depth_ >= 3 && HistoryWord::isOperation(pending_[depth_ - 2]) &&
           !HistoryWord::isOperation(pending_[depth_ - 1]) && !HistoryWord::isOperation(pending_[depth_]);
  }

  void reduce() {
    depth_ -= 2;
    triples_[++built_] = {HistoryWord::codeOf(pending_[depth_]), operandOf(pending_[depth_ + 1]),
                          operandOf(pending_[depth_ + 2])};
    pending_[depth_] = static_cast<std::int16_t>(built_ | HistoryWord::kReferenceBit);
  }

  // The bases shift the numbers when several histories share one numbering. With a leaf base of 4
  // and a triple base of 3, leaf 2 becomes 6 and reference 1 becomes -4.
  int operandOf(std::int16_t word) const {
    return isReference(word) ? -((word & ~HistoryWord::kReferenceBit) + tripleBase_) : word + leafBase_;
  }

  Table<CsgTriple> triples_;
  Table<std::int16_t> pending_;
  int leafBase_;
  int tripleBase_;
  int depth_ = 0;
  int built_ = 0;
};

// The area stays with the caller, who releases it after a failed decoding too.
int decodeHistory(const SolidHistoryBlock& history, int& leafBase, int& tripleBase, WorkAreaDescriptor& descriptor) {
  const Table<const std::int16_t> words = history.words();
  if (words.empty()) return Status::WrongType;

  const int tripleWords = kWordsPerTriple * history.leafCount();
  // Two words fit in one int, rounded up: 5 words take 3 ints. The stack lies behind the triples,
  // so that these begin the area, where `csglhi` reads them.
  const int pendingWords = (history.wordCount() + 1) / 2;
  CallerArea<int> work{platform::dynar, descriptor};
  if (!work.reserveExactly(tripleWords + pendingWords)) return Status::NoMemory;
  const auto triples = work.table().slice(1, tripleWords).as<CsgTriple>();
  const auto pending = work.table().slice(tripleWords + 1, pendingWords).as<std::int16_t>();

  if (history.leafCount() == 1) {
    if (HistoryWord::isOperation(words[1])) return Status::WrongType;
    triples[1] = {0, words[1], 0};  // a lone primitive is stored without the leaf base
  } else if (!Decoder{triples, pending, leafBase, tripleBase}.decode(words)) {
    return Status::WrongType;
  }
  // Only a success moves the bases on. After a first solid with 3 leaves and 2 triples they are 3
  // and 2, so leaf 1 of the next tree becomes 4 and its first triple is referred to as -3.
  leafBase += history.tripleCount() + 1;
  tripleBase += history.tripleCount();
  return Status::Ok;
}

/// Leaves the triples of the branch under `root`, renumbered from 1, with `root` the last of them.
Fault isolateBranch(Table<const CsgTriple> history, int& root, WorkArray<CsgTriple>& branch) {
  // `csgraz` and `csgtas` work on this copy, so the caller's table stays as it is. `root` is
  // updated to its new number.
  if (!branch.appendAll(history)) return {2, Status::NoMemory};
  if (!history.has(root)) return {3, Status::Inconsistent};
  int error = 0;
  if (csgraz(branch.data(), root, error) != 0) return {3, error};
  if (csgtas(branch.data(), root, error) != 0) return {4, error};
  return {};
}

/// Writes the branch under triple `root` in prefix order, count word first. 186 when the triples up to `root` do not
/// hold such a tree, 36 when there is no memory for the operands still to be written.
int encodeBranch(const CsgTriple* triples, int root, std::int16_t* words) {
  // `words` needs room for 2 * root + 2 entries: the count word, up to `root` operations and up to
  // root + 1 leaves.
  const Table<const CsgTriple> history{triples, root};
  if (history.empty()) return Status::Inconsistent;

  const CsgTriple& first = history[1];
  // A lone primitive has no operation word: the count 2, which includes the count word itself, and
  // the leaf.
  if (first.operation == 0 && (first.left == 0 || first.right == 0)) {
    words[0] = 2;
    words[1] = static_cast<std::int16_t>(first.left != 0 ? first.left : first.right);
    return Status::Ok;
  }

  WorkArray<int> pending;
  if (!pending.append(-root)) return Status::NoMemory;
  int count = 1;
  for (int opened = 0; !pending.empty();) {
    const int operand = pending.back();
    pending.dropLast();
    if (operand >= 0) {
      words[count++] = static_cast<std::int16_t>(operand);
      continue;
    }
    // A tree opens each triple at most once. More openings than triples mean a cycle or a shared
    // branch, and stopping here also keeps the output within its room.
    if (operand < -root || ++opened > root) return Status::Inconsistent;
    const CsgTriple& triple = history[-operand];
    words[count++] = HistoryWord::operation(triple.operation);
    // The right operand goes in first so that the left one comes out first. Triples (B, 2, 3) and
    // (A, 1, -1) with root 2 give 6, A, 1, B, 2, 3.
    if (!pending.append(triple.right) || !pending.append(triple.left)) return Status::NoMemory;
  }
  words[0] = static_cast<std::int16_t>(count);
  return Status::Ok;
}

}  // namespace

int dcdhs1(const Element& element, int& leafBase, int& tripleBase, WorkAreaDescriptor& work, int& error) {
  const SolidHistoryBlock history{blockOf(element, Block::History)};
  error = history.exists() ? decodeHistory(history, leafBase, tripleBase, work) : Status::NoDescription;
  return error != Status::Ok;
}

// Unlike `dcdhs1`, a missing block is reported here as a wrong type.
int dcdhsb(const Element& element, int& leafBase, int& tripleBase, WorkAreaDescriptor& work, int& error) {
  const SolidHistoryBlock history{blockOf(element, Block::SecondHistory)};
  error = history.exists() ? decodeHistory(history, leafBase, tripleBase, work) : Status::WrongType;
  return error != Status::Ok;
}

int dcdhs2(const CsgTriple* triples, const int& root, std::int16_t* words) {
  return encodeBranch(triples, root, words) != Status::Ok;
}

// A solid without a history gives error 2 without a report, and `tripleCount` is left untouched on
// failure.
int csgllh(const Element& solid, int& tripleCount, int& error) {
  const Report report = Report::errorOnly("CSGLHI  ", error);

  if (!ElementType::hasHistory(realTypeOf(solid))) return report.fail(0, kNotASolid);
  const SolidHistoryBlock history{blockOf(solid, Block::History)};
  if (!history.exists()) return report.failSilently(kNoHistory);
  tripleCount = history.tripleCount();
  return report.ok();
}

// `triples` must have room for the count that `csgllh` gives. Both bases are 0, so leaves keep
// their stored numbers.
int csglhi(const Element& solid, CsgTriple* triples, int& error) {
  const Report report = Report::errorOnly("CSGLHI  ", error);

  int count = 0;
  if (csgllh(solid, count, error) != 0) return 1;

  int leafBase = 0;
  int tripleBase = 0;
  WorkAreaDescriptor descriptor;
  CallerArea<int> work{platform::dynar, descriptor};
  if (dcdhs1(solid, leafBase, tripleBase, descriptor, error) == 0)
    std::copy_n(work.table().as<CsgTriple>().data(), count, triples);
  work.release();
  if (error != Status::Ok) return report.fail(0, error == Status::NoMemory ? kNoWorkArray : kNotATree);
  return report.ok();
}

int csglhs(const Element& solid, const void* base, WorkArrayDescriptor& array, int& plainCount, int& error) {
  const Report report = Report::stepAndError("csglhs;", error);
  constexpr int kLeadingWords = 2;

  array = {.kind = EntryKind::Bits32};
  int count = 0;
  if (csgllh(solid, count, error) != 0) return report.fail(1);

  WorkArray<int> words{base};
  // Two leading words and two tables of `count` triples: for 3 triples, 20 words. The second
  // table, from word 12 on, is handed to `csgtri`.
  if (!words.assign(kLeadingWords + 2 * kWordsPerTriple * count, 0)) return report.fail(2, Status::NoMemory);
  const auto triples = words.table().slice(kLeadingWords + 1, words.size() - kLeadingWords).as<CsgTriple>();
  if (csglhi(solid, triples.data(), error) != 0) return report.fail(3);
  if (csgtri(triples.data(), count, &triples[count + 1], plainCount, error) != 0) return report.fail(4);

  words.handOver(array);
  // Adjusted after the handover, which sets the descriptor for the whole array. From here on it
  // starts at the first triple and counts triples, not words.
  array.start += kLeadingWords;
  array.capacity = array.count = count;
  return report.ok();
}

int csgb11(const CsgTriple* triples, const int& count, const int& branch, const void* base, WorkArrayDescriptor& array,
           int& error) {
  const Report report = Report::stepAndError("CSGB11  ", error);

  array = {.kind = EntryKind::Bits16};
  WorkArray<std::int16_t> words{base};
  // The product is formed in 64 bits, since twice a large count would overflow an int.
  if (count < 0 || !words.assign(2 * std::int64_t{count} + 2, 0)) return report.fail(1, Status::Inconsistent);

  if (branch > 0) {
    const CsgTriple lonePrimitive{0, branch, 0};
    if (const int status = encodeBranch(&lonePrimitive, 1, words.data())) return report.fail(4, status);
  } else {
    WorkArray<CsgTriple> isolated;
    // Checking the range first also keeps the negation from overflowing.
    int root = branch < -count ? 0 : -branch;  // 0 names no triple
    if (const Fault fault = isolateBranch({triples, count}, root, isolated)) return report.fail(fault);
    if (const int status = encodeBranch(isolated.data(), root, words.data())) return report.fail(4, status);
  }
  // The count word covers itself, so it is exactly the length to keep.
  words.truncate(words[1]);
  words.handOver(array, Origin::OneBelow);
  return report.ok();
}

int csgb10(const CsgTriple* triples, const int& count, const std::int16_t* history, const int& branch, int& firstWord,
           int& lastWord, int& error) {
  const Report report = Report::stepAndError("CSGB10  ", error);

  ScopedDescriptor encoded;
  if (csgb11(triples, count, branch, platform::data, encoded, error) != 0) return report.fail(1);
  // The origin must be the one that `csgb11` used for the handover. The count word is then
  // dropped, because inside a longer history the branch has none of its own.
  const Table<std::int16_t> withCount = encoded.table<std::int16_t>(Origin::OneBelow);
  const Table<std::int16_t> wanted = withCount.slice(2, withCount.size() - 1);

  const Table<const std::int16_t> words{history + 1, history[0] - 1};
  if (words.empty()) return report.fail(2, Status::Inconsistent);
  const std::int16_t* match = std::search(words.begin(), words.end(), wanted.begin(), wanted.end());
  if (match == words.end()) return report.fail(3, Status::Inconsistent);

  // Positions count from the count word as 0. In 6, A, 1, B, 2, 3 the branch B, 2, 3 gives 3 and
  // 5. If the same words occur twice, the first place is taken.
  firstWord = static_cast<int>(match - history);
  lastWord = firstWord + wanted.size() - 1;
  return report.ok();
}

}  // namespace yelt
