/*
 * Finds branches in a solid's history and the forms that show them. The history is a tree in
 * prefix order: an operation comes before its two operands, and a leaf is the rank of a primitive
 * among the solid's parents. The position helpers walk these words without building a tree;
 * findBranchOfContext uses them to choose a branch, which findFormOfBranch then compares with the
 * history of each form. MacroDescent does a similar walk over a macro's records to add up face
 * numbers. The helpers hand back a Fault with a step and a status, which the public functions
 * report.
 */
#include "primitives/queries/branch_forms.h"

#include <algorithm>

#include "history/records/history_block.h"
#include "history/trees/numbered_trees.h"
#include "primitives/kinds/numbering_blocks.h"
#include "primitives/kinds/primitive.h"
#include "primitives/queries/history_lines.h"
#include "primitives/stored_blocks.h"
#include "support/element_walks.h"
#include "support/elements.h"
#include "support/primitive_types.h"

namespace yelt {
namespace {

using HistoryWord::isOperation;
using Words = Table<const std::int16_t>;

constexpr int kMissingOperand = 251;

// Position and length 0 mean no branch. A negative length with position 0 stands for a single
// leaf, so that rank 3 is {0, -3}.
struct Branch {
  int position = 0;
  int length = 0;
};

/// 0 when the history does not hold the leaf.
int positionOfLeaf(Words words, int irel) {
  // Positions count from 1, which leaves 0 free for a missing leaf. If a rank occurs twice, the
  // first one counts.
  const auto* found = std::find(words.begin(), words.end(), irel);
  return found == words.end() ? 0 : static_cast<int>(found - words.begin()) + 1;
}

/// The last word of `operands` whole operands that start at `position`; 0 when the history ends first.
int endOfOperands(Words words, int position, int operands) {
  // An operation supplies one operand but needs two, hence +1; a leaf supplies one, hence -1. In
  // the words op, op, 1, 2, 3, one operand from position 2 gives 2, 1, 0 and ends at position 4.
  for (; words.has(position); ++position) {
    operands += isOperation(words[position]) ? 1 : -1;
    if (operands == 0) return position;
  }
  return 0;
}

/// The operation that takes the branch at `position`; 0 for the root. It is right before a left operand, and one whole
/// operand before a right one.
int operationAbove(Words words, int position) {
  int operands = 0;
  // Going backwards, `operands` counts whole operands passed. An operation that finds two of them
  // is complete and becomes one operand; one that finds fewer is still open and so takes the
  // branch. In op, op, 1, 2, 3, the walk from position 5 counts 1, 2, then 1 at the inner
  // operation, and stops at position 1.
  while (--position > 0) {
    if (isOperation(words[position]) && operands < 2) return position;
    operands += isOperation(words[position]) ? -1 : 1;
  }
  return 0;
}

Fault findBranchAround(int mode, Element solid, int irel, Branch& branch) {
  if (solid < 1 || irel < 1) return {9101, Status::WrongType};
  Words words;
  if (const Fault fault = readHistoryWords(solid, 9102, words)) return fault;
  // Answered before the leaf is searched for, so a rank that is not in the history succeeds here
  // too.
  if (words.size() == 1) {
    branch = {1, 3};
    return {};
  }
  const int leaf = positionOfLeaf(words, irel);
  if (leaf == 0) return {9104, Status::WrongType};
  if (mode == BranchMode::Leaf) {
    branch = {leaf, 1};
    return {};
  }

  const int operation = operationAbove(words, leaf);
  const bool isLeft = operation == leaf - 1;
  // A leaf without an operation above it, or an operand that the history cuts short below, is no
  // failure: the branch stays {0, 0}.
  if (operation == 0) return {};
  if (isLeft && leaf == words.size()) return {9105, kMissingOperand};
  // A right leaf closes its operation itself; after a left leaf the whole right operand has to be
  // walked.
  const int end = isLeft ? endOfOperands(words, leaf + 1, 1) : leaf;
  if (end == 0) return {};
  const int length = end - operation + 1;
  // The sibling lacks the operation word and the leaf, hence two words less. In op, op, 1, 2, 3,
  // leaf 3 has the parent {1, 5} and the sibling {2, 3}; a left leaf lies between the operation
  // and its sibling, which therefore starts one word later.
  branch = mode == BranchMode::Sibling ? Branch{operation + (isLeft ? 2 : 1), length - 2} : Branch{operation, length};
  return {};
}

/// The holder and the pieces of a faceted solid stand for no branch.
bool isPlainForm(Element form) {
  const TypeAndSubtype kind = kindOf(form);
  return kind.type == ElementType::ClosedForm && kind.subtype != FormKind::Branch;
}

Fault findFormOfBranch(Element solid, Branch branch, Element& found) {
  const SolidHistoryBlock history = historyOf(solid);
  if (!history.exists()) return {9101, Status::WrongType};
  const Words all = history.words();
  // The bound keeps the negated length within 16 bits, so that a large rank cannot wrap into
  // another leaf's number.
  const std::int16_t leaf = branch.length >= -INT16_MAX ? static_cast<std::int16_t>(-branch.length) : std::int16_t{0};
  // With 5 words, a branch at position 2 may have up to 5 - 2 + 1 = 4 words. One that does not fit
  // leaves `wanted` empty, which matches no form.
  const bool inHistory = all.has(branch.position) && branch.length <= all.size() - branch.position + 1;
  const Words wanted = branch.length < 0 ? Words{&leaf, 1}
                       : inHistory       ? all.slice(branch.position, branch.length)
                                         : Words{};

  for (Element form : eachOnChain(solid, Chain::ResolvedForms)) {
    if (isPlainForm(form)) continue;
    const SolidHistoryBlock own = historyOf(form);
    if (!own.exists()) return {9102, Status::WrongType};
    const Words shown = own.words();
    // The match is exact, word for word and of equal length; a form that merely contains the
    // branch is passed over.
    if (wanted.empty() || !std::equal(wanted.begin(), wanted.end(), shown.begin(), shown.end())) continue;
    if (parentCountOf(form) == 0) return {9103, Status::WrongType};
    found = form;
    break;
  }
  return {};
}

/// These have no form of their own: they only show in the result of the operation that takes them.
bool isCuttingTool(Element primitive) {
  using namespace PrimitiveType;
  const int subtype = subtypeOf(primitive);
  return subtype == SplitPlane || subtype == WarpedFace || subtype == PlanarFace || subtype == Skin || subtype == Until;
}

// Turns elements into ranks and ranks into a branch. A path contributes its second parent, which
// must be a parent of the solid as well.
Fault findBranchOfContext(int mode, Element solid, Element context, Element path, Branch& branch) {
  const auto fail = [](int step) { return Fault{step, Status::WrongType}; };
  if (solid < 1 || context == 0) return fail(9201);
  const Element support = path > 0 ? parentOf(path, 2) : 0;
  if (path > 0 && support == 0) return fail(9202);
  const int supportRank = rankAmongParents(solid, support);
  if (path > 0 && supportRank == 0) return fail(9203);

  int rank = supportRank;
  if (context > 0) {
    rank = rankAmongParents(solid, context);
    if (rank == 0) return fail(9205);
  } else {
    if (path < 0) return fail(9204);
    // The caller's mode is replaced here: a cutting tool is looked for in its operation's result,
    // any other primitive under its own leaf.
    mode = isCuttingTool(support) ? BranchMode::Parent : BranchMode::Leaf;
  }
  if (mode == BranchMode::Leaf) {
    branch = {0, -rank};
    return {};
  }
  // When the path gives a primitive, the sibling is the branch holding it, which may lie further
  // up than the context's direct sibling.
  const int status = mode == BranchMode::Sibling && supportRank > 0
                         ? GetD11FromCtrIrel(solid, rank, supportRank, branch.position, branch.length)
                         : GetD11FromIrel(mode, solid, rank, branch.position, branch.length);
  // The position functions may succeed with no branch; here that counts as a failure.
  return status != Status::Ok || branch.position == 0 || branch.length == 0 ? fail(9206) : Fault{};
}

Fault findSmallestForm(Element solid, Element primitive, Element& found) {
  if (solid < 1 || primitive == 0) return {9201, Status::WrongType};
  const int rank = rankAmongParents(solid, primitive);
  if (rank < 1) return {9202, Status::WrongType};

  Element holder = 0, smallest = 0;
  int smallestSize = INT_MAX;
  for (Element form : eachOnChain(solid, Chain::ResolvedForms)) {
    if (isPlainForm(form)) {
      if (subtypeOf(form) == FormKind::Holder) holder = form;
      continue;
    }
    const SolidHistoryBlock own = historyOf(form);
    if (!own.exists()) return {9103, Status::WrongType};
    // Testing the size first saves the search in forms that cannot win, and among equal sizes the
    // first form on the chain is kept.
    if (own.words().size() >= smallestSize || positionOfLeaf(own.words(), rank) == 0) continue;
    smallest = form;
    smallestSize = own.words().size();
    if (smallestSize == 1) break;
  }
  if (smallest != 0 && parentCountOf(smallest) == 0) return {9104, Status::WrongType};
  // Without any branch form that holds the leaf, the holder is the answer, and 0 if there is none;
  // neither is a failure.
  found = smallest != 0 ? smallest : holder;
  return {};
}

/// Follows a chain of elements down the tree that a macro stores, counting the face numbers that it passes.
class MacroDescent {
 public:
  // Keeps a reference to the caller's jrel and counts into it directly, so a descent that fails
  // midway leaves a partial sum there.
  MacroDescent(Element macro, int& jrel) : records_(blockOf(macro, Block::History)), jrel_(jrel) {}

  Fault descend(Element previous, Element element) {
    const int type = typeOf(element);
    if (type == ElementType::Set) return enterWorkspace(previous, element);
    if (type == ElementType::Instance || ElementType::hasHistory(type)) return enterMember(element);
    if (type == ElementType::Primitive) enter();
    return {};
  }

 private:
  const MacroRecord* current() const {
    // The product is formed in 64 bits so that a large index cannot overflow it.
    return records_.record<MacroRecord>(index_ * std::int64_t{sizeof(MacroRecord)});
  }

  static Element elementOf(const MacroRecord& record) {
    Element element = 0;
    platform::numeco(record.storedNumber, element);
    return element;
  }

  // Counts the node's own number and steps to the next record, where its first child lies.
  void enter() {
    ++jrel_;
    ++index_;
  }

  Fault enterWorkspace(Element previous, Element workspace) {
    if (kindOf(previous) != TypeAndSubtype{ElementType::Primitive, PrimitiveType::Macro} &&
        typeOf(previous) != ElementType::Instance)
      return {9006, Status::Unexpected};
    records_ = blockOf(workspace, Block::History);
    if (!hasContent(records_)) return {9007, Status::MissingBlock};
    const MacroRecord* record = current();
    if (!record) return {9008, Status::Unexpected};
    const Element stored = elementOf(*record);
    // Only type and subtype are compared, not the element itself, and a stored 0 is accepted.
    if (stored != 0 && kindOf(stored) != kindOf(workspace)) return {9008, Status::Unexpected};
    siblingCount_ = record->childCount;
    enter();
    return {};
  }

  // Searches the current level. A sibling passed over adds its whole face count to jrel and its
  // whole subtree to the index: from index 1, a sibling of size 3 leads to index 4. The member
  // found adds one to each.
  Fault enterMember(Element member) {
    for (int left = siblingCount_; left > 0 && current(); --left) {
      const MacroRecord& record = *current();
      if (elementOf(record) == member) {
        siblingCount_ = record.childCount;
        enter();
        return {};
      }
      // A size below 1 would keep the search on the same record or move it back, so it ends as a
      // failure.
      if (record.size < 1) break;
      jrel_ = addFaceCounts(jrel_, record.faceCount);
      index_ += record.size;
    }
    return {9009, Status::Unexpected};
  }

  BlockView records_;
  std::int64_t index_ = 0;  ///< of the first record of the current level
  int siblingCount_ = 1;
  int& jrel_;
};

Fault findOffsetUnderMacro(Element solid, const RukRawCollint* chain, int& jrel) {
  if (!chain) return {9001, Status::WrongType};
  if (chain->Size() == 0) return {9002, Status::WrongType};
  const Element top = (*chain)[1];
  const int rank = rankAmongParents(solid, top);
  if (rank == 0) return {9003, Status::WrongType};
  if (const int status = RukSolPrimitive::GetJrelFc(solid, rank, jrel)) return {9004, status};
  // The face offset of the first element is already the answer unless it is a macro; the rest of
  // the chain is then not looked at.
  if (kindOf(top) != TypeAndSubtype{ElementType::Primitive, PrimitiveType::Macro}) return {};

  MacroDescent descent{top, jrel};
  for (int position : Numbers{2, chain->Size()})
    if (const Fault fault = descent.descend((*chain)[position - 1], (*chain)[position])) return fault;
  return {};
}

}  // namespace

Fault readHistoryWords(Element solid, int step, Words& words) {
  const SolidHistoryBlock history = historyOf(solid);
  if (!history.exists()) return {step, Status::WrongType};
  words = history.words();
  return words.empty() ? Fault{step + 1, Status::WrongType} : Fault{};
}

// The outputs are written after a failure too, and are then (0, 0).
int GetD11FromIrel(int mode, Element solid, int irel, int& position, int& length) {
  Branch branch;
  const Fault fault = findBranchAround(mode, solid, irel, branch);
  position = branch.position;
  length = branch.length;
  return ClassReport::wideStepAndStatus("GetD11FromIrel KO ").finish(fault);
}

// Climbs from the context's leaf one operation at a time, with `reached` as the subtree climbed so
// far, and looks for the other leaf in the operand beside it. In op, op, 1, 2, 3, going from 3 to
// 1 finds the left operand (2, 3) at the first step.
int GetD11FromCtrIrel(Element solid, int irelContext, int irelOther, int& position, int& length) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetD11FromCtrIrel KO ");
  position = length = 0;
  if (solid < 1 || irelContext < 1 || irelOther < 1) return report.fail(9301, Status::WrongType);
  Words words;
  if (const Fault fault = readHistoryWords(solid, 9302, words)) return report.fail(fault);
  if (words.size() == 1) return Status::Ok;
  Branch reached{positionOfLeaf(words, irelContext), 1};
  if (reached.position == 0) return report.fail(9304, Status::WrongType);

  while (const int operation = operationAbove(words, reached.position)) {
    const bool isLeft = operation == reached.position - 1;
    if (isLeft && reached.position == words.size()) return report.fail(9305, kMissingOperand);
    const Branch beside =
        isLeft ? Branch{reached.position + 1, 1} : Branch{operation + 1, reached.position - operation - 1};
    if (positionOfLeaf(words.slice(beside.position, beside.length), irelOther) != 0) {
      position = beside.position;
      length = beside.length;
      break;
    }
    // The subtree grows to the whole operation: from the right, by the left operand and the
    // operation word; from the left, the end of the right operand must be found. Passing
    // reached.length twice works because `skip` is a copy, taken before the output is set to 0.
    // The callee has reported its own failure, so its status is returned as it is.
    if (!isLeft) {
      reached.length += beside.length + 1;
    } else if (const int status = GetD11OperateurFromD11(blockOf(solid, Block::History).record<std::int16_t>(),
                                                         operation, reached.length, reached.length)) {
      return status;
    }
    reached.position = operation;
  }
  return Status::Ok;
}

int GetD11OperateurFromD11(std::int16_t* words, int position, int skip, int& length) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetD11OperateurFromD11 KO ");
  length = 0;
  if (!words || position < 1) return report.fail(9001, Status::WrongType);
  // The count word includes itself, so 6 means five history words.
  const Words tree{words + 1, words[0] - 1};
  if (!tree.has(position) || !isOperation(tree[position]) || skip < 0 || skip > words[0] - position)
    return report.fail(9002, Status::WrongType);
  // Starts after the left operand if its length is known, else walks both. In op, op, 1, 2, 3 at
  // position 1, a skip of 3 starts at 5 and a skip of 0 at 2; both end at 5 and give length 5.
  const int end = endOfOperands(tree, position + 1 + skip, skip == 0 ? 2 : 1);
  if (end == 0) return report.fail(9003, Status::WrongType);
  length = end - position + 1;
  return Status::Ok;
}

int GetBrepByD11Pos(Element solid, int position, int length, Element& form) {
  form = 0;
  return ClassReport::wideStepAndStatus("GetBrepByD11Pos KO ")
      .finish(findFormOfBranch(solid, {position, length}, form));
}

int GetBrepByD11(int mode, Element solid, Element context, Element path, Element& form) {
  constexpr auto report = ClassReport::wideStepAndStatus("GetBrepByD11 KO ");
  form = 0;
  Branch branch;
  if (const Fault fault = findBranchOfContext(mode, solid, context, path, branch)) return report.fail(fault);
  const int status = GetBrepByD11Pos(solid, branch.position, branch.length, form);
  return status == Status::Ok ? status : report.fail(9207, status);
}

int GetFirstBrepByD11(Element solid, Element primitive, Element& form) {
  form = 0;
  return ClassReport::wideStepAndStatus("GetBrepByD11 KO ").finish(findSmallestForm(solid, primitive, form));
}

// Invalid elements give zeros and Ok. For a modifier the rank is replaced by the node that
// GetDownStreamOperator finds from it, before the form is asked for.
int RukYeltGetBrepFromPrimitive(Element solid, Element primitive, int& ibran, Element& form) {
  ibran = form = 0;
  if (solid < 1 || primitive < 1) return Status::Ok;
  ibran = rankAmongParents(solid, primitive);
  if (PrimitiveType::isModifier(subtypeOf(primitive))) ibran = GetDownStreamOperator(solid, ibran, 0);
  int error = 0;
  soupfd(solid, ibran, form, error);
  return error;
}

int GetJrelFcSousMacro(Element solid, RukRawCollint* chain, int& jrel) {
  const Fault fault = findOffsetUnderMacro(solid, chain, jrel);
  // Replaces any partial sum that the descent left.
  if (fault) jrel = kUnresolved;
  return ClassReport::wideStepAndStatus("GetJrelFcSousMacro").finish(fault);
}

}  // namespace yelt
