/*
 * Turns the stored words of a solid's history into numbered lines and answers questions about the
 * tree by searching those lines. BranchReader does the conversion for both GetHistory and
 * GetYeltHist; the first keeps only the operation and its operands, the second also the place and
 * size of the branch. The searches work on plain integer arrays filled this way and go through
 * them line by line. Those that climb, and the removal of sort lines, rely on an operation
 * standing after the lines that it uses. Most failures are reported under a step number that tells
 * where they arose.
 */
#include "primitives/queries/history_lines.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <new>
#include <vector>

#include "history/records/history_block.h"
#include "primitives/kinds/primitive.h"
#include "primitives/queries/branch_forms.h"
#include "primitives/queries/solids.h"
#include "support/elements.h"
#include "support/primitive_types.h"

namespace yelt {
namespace {

using Lines = Table<const HistoryLine>;

// The widths are 3 and 5 integers. They serve as strides through the plain arrays and are the two
// widths that GetYeltHistoryWithoutTri() accepts.
constexpr int kLineWidth = sizeof(HistoryLine) / sizeof(int);
constexpr int kPositionedLineWidth = sizeof(PositionedHistoryLine) / sizeof(int);

/// A stored history counts its words, two for each line, in 16 bits.
constexpr int kMaxLines = INT16_MAX / 2;

// Tables count from 1, so the index of a line is its number. A null array gives an empty table, in
// which the searches find nothing.
Lines linesAt(const int* lines, int count) { return {reinterpret_cast<const HistoryLine*>(lines), lines ? count : 0}; }

bool isAmong(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

/// Turns the words of a branch into lines in one pass. A history may be as deep as it is long, so the operations that
/// wait for an operand are kept in a list, not on the call stack.
class BranchReader {
 public:
  // An operation whose operands are not both known yet. The scan stops at a word 0, so a left
  // operand that has been read is never 0 and 0 can stand for a missing one.
  struct OpenOperation {
    int position;
    int left = 0;  ///< 0 while the left operand is being read
  };

  // One reader serves one read(): after a failure the list still holds the open operations, and a
  // second read would take them for its own.
  explicit BranchReader(Table<const std::int16_t> words) : words_(words) {}

  /// Takes all the memory that read() may need; false when there is none.
  bool reserve() {
    // No more operations can wait than the words contain, so after this reservation the push_back
    // in read() does not allocate.
    return unlessOutOfMemory(false, [&] {
      open_.reserve(std::count_if(words_.begin(), words_.end(), HistoryWord::isOperation));
      return true;
    });
  }

  /// Hands each line to `store` with its number, which follows `count`. Returns the size of the branch, or 0 when the
  /// words do not hold a whole one.
  template <class Store>
  int read(int start, int& count, Store store) {
    for (int position = start; words_.has(position) && words_[position] != 0; ++position) {
      if (HistoryWord::isOperation(words_[position])) {
        open_.push_back({position});
        continue;
      }
      int operand = words_[position];
      // One leaf can complete several operations at once: each closed line becomes the operand of
      // the operation around it, until one is met that still lacks its left operand.
      for (; !open_.empty() && open_.back().left != 0; open_.pop_back()) {
        const OpenOperation& closed = open_.back();
        const HistoryLine line{HistoryWord::codeOf(words_[closed.position]), closed.left, operand};
        store(++count, PositionedHistoryLine{line, closed.position, position - closed.position + 1});
        operand = -count;
      }
      // With nothing left open, the operand just made is the whole branch, and words behind it are
      // not looked at.
      if (open_.empty()) return position - start + 1;
      open_.back().left = operand;
    }
    // Reached at the end of the table or at a word 0, while an operand is still missing.
    return 0;
  }

  /// After a failure, the operations that it lies under, outermost first.
  const std::vector<OpenOperation>& unfinished() const { return open_; }

 private:
  Table<const std::int16_t> words_;
  std::vector<OpenOperation> open_;
};

/// The lines of a solid, for the searches that need them all.
class History {
 public:
  bool allocate(int length) { return tryResize(values_, length * kLineWidth); }
  int* data() { return values_.data(); }
  Lines lines() const { return linesAt(values_.data(), static_cast<int>(values_.size()) / kLineWidth); }

 private:
  std::vector<int> values_;
};

/// The first line after line `after` that has `node` as an operand; 0 when there is none.
int lineUsing(Lines lines, int node, int after = 0) {
  // In a tree a node is used once, so the first hit is the only one. As a line is used only by a
  // later one, callers that look for the user of a line may start behind it.
  for (int number = after + 1; number <= lines.size(); ++number)
    if (lines[number].left == node || lines[number].right == node) return number;
  return 0;
}

// Looks for the co-branch of the operation first, then corrects it for a trim or an until whose
// support lies elsewhere in the tree.
Fault findContextualBranch(Element solid, Element operation, Element path, Element support, int& branch) {
  const auto fail = [](int step) { return Fault{step, Status::WrongType}; };
  if (solid == 0) return fail(9001);
  const SolidInfos infos = solidInfosOf(solid);
  const int count = infos.historyLength;
  if (infos.status != Status::Ok || count == 0) return fail(9002);
  if (operation == 0) {
    // The root is the last line, so its node is minus the number of lines.
    branch = -count;
    return {};
  }

  const int subtype = subtypeOf(operation);
  // Both corrections below need the rank of the support. It comes from `support`, or else from the
  // second parent of `path`, so one of the two must be given.
  if (support == 0 && path == 0 && isAmong(subtype, {PrimitiveType::Until, PrimitiveType::Trim})) return fail(9003);
  const int supportRank = rankAmongParents(solid, support != 0 ? support : parentOf(path, 2));

  History history;
  if (!history.allocate(count)) return fail(9004);
  if (GetHistory(solid, history.data()) != Status::Ok) return fail(9005);
  int other = 0, line = 0;
  CoBrancheStandard(rankAmongParents(solid, operation), count, history.data(), other, line);
  // The operand is tested instead of the status: the pseudo-line of a solid with a single leaf is
  // found with success, yet its other operand is 0.
  if (other == 0) return fail(9006);

  if (subtype == PrimitiveType::Trim && !PrimDansBranche(history.data(), count, supportRank, other)) {
    // The face is on the body that the trimmed one is joined to next.
    if (line == count) return fail(9008);
    other = history.lines()[line + 1].left;
  }
  // The even parents of an until are its limits, which lie in the body that it is joined to.
  if (subtype == PrimitiveType::Until && isAmong(rankAmongParents(operation, path), {2, 4}) &&
      CoBrancheAppUntil(history.data(), count, supportRank, line, other) != Status::Ok)
    return fail(9007);
  // Set only on success, so that after a failure the caller keeps the 0 that
  // CoBrancheContextuelle() stored.
  branch = other;
  return {};
}

bool isBasicShape(int subtype) {
  using namespace PrimitiveType;
  return isAmong(subtype, {Cuboid, Prism, Sphere, Cylinder, Pipe, Cone, Vase, Torus, Sweep});
}

bool isSurfaceBody(int subtype) { return isAmong(subtype, {PrimitiveType::Offset, PrimitiveType::Close}); }

/// Whether an operation with that code applies its right operand, of that subtype, to its left one.
bool appliesOperand(int code, int subtype) {
  // Codes 1 and 101 accept an operand of any subtype, 3 and 103 only a basic shape, and a modifier
  // passes with any code. An offset is thus applied by code 1 but not by code 3.
  const bool adds = isAmong(code, {1, 101});
  const bool removes = isAmong(code, {3, 103});
  return PrimitiveType::isModifier(subtype) || adds || (removes && isBasicShape(subtype));
}

}  // namespace

// The caller provides the array, with room for tripleCount() lines.
int GetHistory(Element solid, int* lines) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetHistory KO ");
  constexpr Fault kNotATree{9203, 3};
  if (solid < 1 || !lines) return report.fail(9201, 1);
  const SolidHistoryBlock history = historyOf(solid);
  if (!history.exists()) return report.fail(9202, 2);
  if (history.words().empty()) return report.fail(kNotATree);

  const Table<HistoryLine> out{reinterpret_cast<HistoryLine*>(lines), history.tripleCount()};
  // A single leaf has no operation. It is given a line with code 0 and no right operand, so that
  // the searches can still find the leaf.
  if (history.leafCount() == 1) {
    out[1] = {0, history.words()[1], 0};
    return Status::Ok;
  }
  BranchReader reader{history.words()};
  if (!reader.reserve()) return report.fail(9204, 4);
  int count = 0;
  const auto store = [&](int number, const PositionedHistoryLine& positioned) { out[number] = positioned.line; };
  // The words may hold a whole branch and go on behind it, so the number of lines must also agree
  // with the stored history.
  if (reader.read(1, count, store) == 0 || count != out.size()) return report.fail(kNotATree);
  return Status::Ok;
}

// `count` is continued, not reset: lines are numbered after those already there, and references
// inside the branch use these numbers. The caller must set it to 0 for a first branch. After a
// failure, lines may have been stored and counted already, while `size` is 0.
int GetYeltHist(std::int16_t* words, int position, int* lines, int& count, int& size) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetYeltHist KO ");
  size = 0;
  if (!words || !lines) return report.fail(9101, Status::WrongType);

  const auto out = Table<PositionedHistoryLine>::unbounded(reinterpret_cast<PositionedHistoryLine*>(lines));
  // The first word is the number of words including itself, so position 1 is the word after it,
  // and a first word of 6 leaves 5 words to read.
  BranchReader reader{{words + 1, words[0] - 1}};
  if (!reader.reserve()) return report.fail(9101, Status::WrongType);
  size = reader.read(position, count, [&](int number, const PositionedHistoryLine& line) { out[number] = line; });
  if (size != 0) return Status::Ok;

  // The reports trace the way from the missing operand up to the root.
  report.fail(9101, Status::WrongType);
  // From the innermost open operation outwards: step 9102 means that the left operand was being
  // read, 9103 the right one.
  for (auto open = reader.unfinished().rbegin(); open != reader.unfinished().rend(); ++open)
    report.fail(open->left == 0 ? 9102 : 9103, Status::WrongType);
  return Status::WrongType;
}

int GetYeltHistory(Element solid, int* lines) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetYeltHistory KO ");
  if (solid < 1 || !lines) return report.fail(9001, Status::WrongType);
  const BlockView block = blockOf(solid, Block::History);
  if (!block) return report.fail(9002, Status::WrongType);
  const SolidHistoryBlock history{block};
  const Table<std::int16_t> words = block.table<std::int16_t>(0, history.wordCount());
  if (words.empty()) return report.fail(9003, Status::WrongType);

  // Two words are the count and one leaf. The line names leaf 1, at position 1 and one word long.
  if (history.wordCount() == 2) {
    *reinterpret_cast<PositionedHistoryLine*>(lines) = {{0, 1, 0}, 1, 1};
    return Status::Ok;
  }
  int count = 0, size = 0;
  if (GetYeltHist(words.data(), 1, lines, count, size) != Status::Ok || count != history.tripleCount())
    return report.fail(9004, Status::WrongType);
  return Status::Ok;
}

// Counts the lines that stay, then copies them into a new array. On a failure, `lines` and `count`
// are as they were.
int GetYeltHistoryWithoutTri(int width, int& count, int*& lines) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetHistoryWithoutTri KO ");
  if (count < 1 || !lines || !isAmong(width, {kLineWidth, kPositionedLineWidth}))
    return report.fail(9001, Status::WrongType);
  const auto lineAt = [width](int* rows, int number) { return rows + (std::ptrdiff_t{number} - 1) * width; };

  int kept = 0;
  for (int number : oneTo(count)) kept += !IsATri(*lineAt(lines, number));
  // Without a sort operation the caller keeps the same array; nothing is allocated.
  if (kept == count) return Status::Ok;
  // For each old line number, the node that now stands for it: minus the new number of a kept
  // line, or the operand that replaces a removed one.
  std::vector<int> nodeOfLine;
  int* remaining = tryResize(nodeOfLine, count + 1) ? new (std::nothrow) int[std::size_t(kept) * width] : nullptr;
  if (!remaining) return report.fail(9002, Status::NoMemory);

  // Leaves, 0 and numbers beyond the array pass through unchanged. The others need an entry in the
  // map already, which holds because operands come before the line that uses them.
  const auto renamed = [&](int node) { return node < 0 && node >= -count ? nodeOfLine[-node] : node; };
  kept = 0;
  for (int number : oneTo(count)) {
    const HistoryLine& line = linesAt(lineAt(lines, number), 1)[1];
    if (IsATri(line.operation)) {
      nodeOfLine[number] = renamed(line.right);
      continue;
    }
    int* copy = lineAt(remaining, ++kept);
    // The whole width is copied before the first three integers are replaced. In lines of 5,
    // position and size stay those of the stored words, which still contain the sort operations.
    std::copy_n(lineAt(lines, number), width, copy);
    *reinterpret_cast<HistoryLine*>(copy) = {line.operation, renamed(line.left), renamed(line.right)};
    nodeOfLine[number] = -kept;
  }
  delete[] lines;
  lines = remaining;
  count = kept;
  return Status::Ok;
}

int IsAContextuelle(int code) { return isAmong(code, {11, 12, 13, 14, 20, 28, 30}); }
// The complement of the list above, so the trim codes 21 and 22, the 0 of a single leaf and any
// unknown code count as binary.
int IsABinaire(int code) { return !IsAContextuelle(code); }
int IsATri(int code) { return code == HistoryLine::kPassThrough; }
int IsATrim(int code) { return isAmong(code, {21, 22}); }

int PrimDansBranche(int* lines, int count, int irel, int node) {
  // A leaf as the node is a branch of its own, which contains just itself; node 0 contains
  // nothing.
  if (node >= 0) return node != 0 && node == irel;
  const Lines history = linesAt(lines, std::min(count, kMaxLines));
  // The search has no way to fail, so its room is fixed: each visit adds at most one line to those that wait.
  std::array<std::int16_t, kMaxLines + 1> waiting;
  int waitingCount = 0;
  // Only references to existing lines are kept; leaves have been compared already when their line
  // was visited. With at most 16383 lines, the numbers fit in 16 bits and the array's 16384 places
  // suffice.
  const auto visitLater = [&](int operand) {
    if (operand < 0 && operand >= -history.size()) waiting[waitingCount++] = static_cast<std::int16_t>(-operand);
  };
  visitLater(node);
  // A tree has each line once: lines that refer to each other do not keep the search going.
  for (int visits = 0; waitingCount > 0 && visits < history.size(); ++visits) {
    const HistoryLine& line = history[waiting[--waitingCount]];
    if (line.left == irel) return 1;
    if (line.right == irel) return 2;
    // The last one stored is visited first, so the left operand goes in after the right one to be
    // searched before it.
    visitLater(line.right);
    visitLater(line.left);
  }
  return 0;
}

// The operand may be a leaf or a line: for line (a, 4, -2), operand -2 gives 4 and operand 4 gives
// -2. When no line uses it, both outputs are 0.
int CoBrancheStandard(int operand, int count, int* lines, int& other, int& line) {
  const Lines history = linesAt(lines, count);
  line = lineUsing(history, operand);
  other = line == 0 ? 0 : history[line].right == operand ? history[line].left : history[line].right;
  return line != 0 ? Status::Ok : Status::BadArgument;
}

int CoBrancheAppUntil(int* lines, int count, int irel, int start, int& branch) {
  branch = 0;
  if (irel == 0) return 9001;
  if (start == 0) return 9002;
  const Lines history = linesAt(lines, count);
  // Each step moves to a later line, so the climb ends at the root at the latest. A negative start
  // stands for a leaf: -3 begins with the user of leaf 3.
  for (int from = start; const int above = lineUsing(history, -from, std::max(from, 0)); from = above) {
    const HistoryLine& line = history[above];
    if (line.right == -from && PrimDansBranche(lines, count, irel, line.left)) {
      branch = line.left;
      return Status::Ok;
    }
  }
  return 9003;
}

int CoBrancheContextuelle(Element solid, Element operation, Element path, Element support, int& branch) {
  branch = 0;
  return ClassReport::stepAndStatus("Erreur CoBrancheContextuelle ")
      .finish(findContextualBranch(solid, operation, path, support, branch));
}

// The result 0 covers two cases: the primitive is not applied by an operation that counts here, or
// a step failed. Only failures from step 9001 on are reported; bad arguments give a silent 0.
int GetDownStreamOperator(Element solid, int irel, int flag) {
  const auto fail = [](int step, int status) {
    ClassReport::wideStepAndStatus("Erreur GetDownStreamOperator;").fail(step, status);
    return 0;
  };
  if (solid < 1 || irel < 1) return 0;
  const int subtype = subtypeOf(parentOf(solid, irel));
  if (!isBasicShape(subtype) && !isSurfaceBody(subtype) && !PrimitiveType::isModifier(subtype)) return 0;

  const SolidInfos infos = solidInfosOf(solid);
  if (infos.status != Status::Ok) return fail(9001, infos.status);
  if (infos.historyLength < 1) return fail(9002, Status::WrongType);
  History history;
  if (!history.allocate(infos.historyLength)) return fail(9003, Status::NoMemory);
  if (const int status = GetHistory(solid, history.data())) return fail(9003, status);

  const Lines lines = history.lines();
  const int user = lineUsing(lines, irel);
  if (user == 0) return 0;
  const HistoryLine& line = lines[user];
  // A right operand is applied by its own line, but with a `flag` this case is left out.
  if (line.left != irel) return flag == 0 && appliesOperand(line.operation, subtype) ? -user : 0;

  const bool isLimited = line.right > 0 && subtypeOf(parentOf(solid, line.right)) == PrimitiveType::Until;
  // A primitive joined with an until is a left operand, and the line above is where the limited
  // result is used. If there is none, the answer is 0.
  const int above = isLimited ? lineUsing(lines, -user, user) : 0;
  if (above == 0) return 0;
  return flag == 0 && lines[above].left != -user ? -above : -user;
}

int GetIrelsFromPos(Element solid, int position, int length, RukRawCollint* irels) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetIrelsFromPos KO ");
  if (solid < 1 || position < 1 || length < 1 || !irels) return report.fail(9001, Status::WrongType);
  Table<const std::int16_t> words;
  if (const Fault fault = readHistoryWords(solid, 9002, words)) return report.fail(fault);
  // The length is cut at the end of the history: with 7 words, position 5 and length 10 read 3
  // words. The list is appended to, not emptied, and words that are not above 0 are passed over.
  for (std::int16_t word : words.slice(position, std::min(length, words.size() - position + 1)))
    if (word > 0) irels->Append(word);
  return Status::Ok;
}

int GetIrelsFromPrim(Element solid, Element primitive, RukRawCollint* irels) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetIrelsFromPrim KO ");
  const int rank = rankAmongParents(solid, primitive);
  if (rank < 1) return report.fail(9002, Status::WrongType);
  int position = 0, length = 0;
  if (const int status = GetD11FromIrel(BranchMode::Sibling, solid, rank, position, length))
    return report.fail(9003, status);
  // An empty sibling branch counts as a failure even when its search reported success.
  if (position == 0 || length == 0) return report.fail(9003, Status::WrongType);
  const int status = GetIrelsFromPos(solid, position, length, irels);
  return status == Status::Ok ? status : report.fail(9004, status);
}

int GetIrelsFromSolPrim(RukSolPrimitive* primitive, RukRawCollint* irels) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetIrelsFromSolPrim KO ");
  if (!primitive || !irels) return report.fail(9101, Status::WrongType);
  KordynModel* model = nullptr;
  Element solid = 0, element = 0;
  int subtype = 0;
  if (const int status = primitive->GetInfosBase(model, solid, element, subtype)) return report.fail(9102, status);
  // The model and the subtype are fetched because GetInfosBase() returns them together with the
  // rest; only the solid and the element are used.
  const int status = GetIrelsFromPrim(solid, element, irels);
  return status == Status::Ok ? status : report.fail(9103, status);
}

}  // namespace yelt
