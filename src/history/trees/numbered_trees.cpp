/*
 * Builds trees that carry first face numbers, and keeps one of them between calls. `sogarb`
 * delivers a tree with face counts, which `sojarb` turns into running numbers, or `sojar0` into
 * separate runs for the tree to be saved. `soloso` stores that tree in `savedTree` and clears the
 * solid's `UpToDate` bit; from then on `sovarb` copies its answers out of it, until `solocl` sets
 * the bit again. Storing overwrites the kept descriptor without releasing its array, so the span
 * must be closed before the next one opens.
 */
#include "history/trees/numbered_trees.h"

#include <algorithm>

#include "history/callbacks.h"
#include "history/forms/form_access.h"
#include "history/records/history_block.h"
#include "history/records/solid_status.h"
#include "history/trees/tree_builder.h"
#include "platform/entities.h"
#include "support/class_report.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

constexpr LogicalByte kOff = logicalByte(false);
constexpr LogicalByte kOn = logicalByte(true);

/// The one tree that outlives a call. Whoever asked for it releases it.
WorkArrayDescriptor savedTree{0, 0, 0, 0, 0};

// Finds the solid in the saved tree by the designation that `giurec` gives for it, copies the
// subtree below, and passes the element of each copy through `giucnz`.
Fault copySavedSubtree(Element solid, const void* base, WorkArrayDescriptor& tree) {
  WorkArrayDescriptor descriptor;
  // This copies the descriptor, not the array. The nodes read here still belong to the saved tree
  // and must not be released or changed.
  soqarb(SavedTreeAccess::Fetch, descriptor);
  const Table<HistoryNodeRecord> saved = nodesOf(platform::data, descriptor);
  Element designation = 0;
  int error = 0;
  if (platform::giurec(solid, designation, error) != 0) return {4, error};
  // The search runs in prefix order, so a solid that occurs more than once is served from its
  // first occurrence.
  const auto top = std::find_if(saved.begin(), saved.end(),
                                [designation](const HistoryNodeRecord& node) { return node.element == designation; });
  if (top == saved.end()) return {5, Status::Inconsistent};

  if (!resizeTree(base, tree, top->subtreeSize)) return {6, Status::NoMemory};
  const Table<HistoryNodeRecord> nodes = nodesOf(base, tree);
  // In prefix order a subtree is one unbroken run, so copying as many records as the top's size
  // takes all of it and nothing else.
  std::copy_n(top, nodes.size(), nodes.begin());
  for (int n : nodes.numbers()) {
    // Shifts the numbers so that the top gets 1: a top at 5 with a node at 8 becomes 1 and 4.
    // `top` points into the saved tree, so it keeps its old number throughout the loop.
    nodes[n].faceField = static_cast<std::int16_t>(nodes[n].faceField - (top->faceField - 1));
    // The input is a temporary copy, since the result is written to the very field it comes from.
    if (platform::giucnz(Element{nodes[n].element}, nodes[n].element, error) != 0) return {n == 1 ? 7 : 8, error};
  }
  return {};
}

/// The stored trees of macros name their elements by lasting numbers only.
Fault resolveMacroElements(Element solid, Table<HistoryNodeRecord> nodes) {
  // The root is left out of the test because it is the solid itself. Without macros below it, no
  // element needs looking up.
  if (std::none_of(nodes.begin() + 1, nodes.end(),
                   [](const HistoryNodeRecord& node) { return node.is(NodeClass::Macro); }))
    return {};

  Element workspace = 0;
  platform::ElementIdentity owner;
  int context = 0;
  int error = 0;
  // The identity of the solid's workspace is where the lookup starts. The context stays 0 unless
  // `lelovl` holds for the solid.
  platform::recwsp(solid, workspace);
  if (platform::inuver(workspace, owner) != 0) return {4, Status::Unexpected};
  if (platform::lelovl(solid) && platform::lecnum(solid, context) != 0) return {4, Status::WrongType};
  if (sorarb(context, owner, HistoryNodeRecord::kUnits, nodes.data(), nodes.data(), error) != 0) return {5, error};
  return {};
}

/// Callers build a tree only when they have none, so one that is half numbered would answer their next question.
int finishTree(const Report& report, Fault fault, const void* base, WorkArrayDescriptor& tree) {
  if (fault) CallerArray<std::int64_t>{base, tree, Origin::OneBelow}.release();
  return report.finish(fault);
}

// The status bit picks the source. When it is set, a new tree is built from operand links alone,
// with macros left unexpanded, and is numbered from 1.
Fault buildOperandTree(Element solid, const void* base, const void* sameBase, WorkArrayDescriptor& tree) {
  LogicalByte upToDate = 0;
  int error = 0;
  if (csglcs(solid, StatusBit::UpToDate, upToDate, error) != 0) return {1, error};
  if (!holdsTrue(upToDate)) return copySavedSubtree(solid, base, tree);

  if (sogarb(solid, base, sameBase, tree, {}, 0, 0, kOff, kOff, Selection::AllSolids, kOff, error) != 0)
    return {2, error};
  return sojarb(nodesOf(base, tree).data(), error) != 0 ? Fault{3, error} : Fault{};
}

Fault buildExpandedTree(Element solid, const void* base, const void* sameBase, WorkArrayDescriptor& tree) {
  int error = 0;
  // Renumbering is off while macros are expanded, so the nodes copied from stored trees come back
  // with element 0. `resolveMacroElements` then fills them in with one run over the whole tree.
  if (sogarb(solid, base, sameBase, tree, {}, 0, 0, kOff, kOn, Selection::AllSolids, kOn, error) != 0)
    return {1, error};
  const Table<HistoryNodeRecord> nodes = nodesOf(base, tree);
  if (sojarb(nodes.data(), error) != 0) return {2, error};
  return resolveMacroElements(solid, nodes);
}

// Asks `csgb10` which stretch of the solid's history words describes the branch, then looks for
// the resolved form whose own history has the same words. With no match the form stays as it was,
// and that is no failure.
Fault findFormOfBranch(Element solid, int branch, Element& form) {
  constexpr int kFirstTriple = -1;
  ScopedDescriptor triples;
  int plainCount = 0;
  int error = 0;
  if (csglhs(solid, platform::data, triples, plainCount, error) != 0) return {1, error};
  const std::int16_t* history = blockOf(solid, Block::History).record<std::int16_t>();
  if (!history) return {3, Status::Inconsistent};
  int first = 0;
  int last = 0;
  if (csgb10(reinterpret_cast<const CsgTriple*>(triples.table<int>().data()), static_cast<int>(triples.count), history,
             branch, first, last, error) != 0)
    return {4, error};

  for (Element member : chainOf(solid, Chain::ResolvedForms)) {
    const Table<std::int16_t> words = historyOf(member).words();
    // The range includes both ends: from 4 to 6 a form must have three words. This also keeps the
    // comparison below within the stretch.
    if (words.size() != last - first + 1) continue;
    // A single word is compared with the branch itself. For branch -1 a lone 1 is accepted as well
    // as -1.
    const bool matches = words.size() == 1 ? words[1] == branch || (branch == kFirstTriple && words[1] == 1)
                                           : std::equal(words.begin(), words.end(), history + first);
    if (!matches) continue;
    form = member;
    break;
  }
  return {};
}

Fault findForm(Element solid, int branch, Element& form) {
  int exact = 0;
  int error = 0;
  solbrp(solid, exact, error);
  if (error != Status::Ok) return {1, error};
  // A solid that is not exact has no branch forms, which is an answer and not a fault. An exact
  // solid with an empty chain is one.
  if (!exact) return {};
  if (firstOnChain(solid, Chain::ResolvedForms) == 0) return {5, Status::Inconsistent};

  if (branch <= 0) return findFormOfBranch(solid, branch, form);
  // A branch above 32767 leaves the form at 0. Cast to 16 bits, 32768 would become negative and
  // ask for something else.
  if (branch <= INT16_MAX && sofiex(solid, static_cast<std::int16_t>(branch), form, error) != 0) return {2, error};
  return {};
}

bool saveTree(Element solid) {
  int error = 0;
  ScopedTree built;
  // The bit is cleared before the tree is built. `souarb` would otherwise find the root up to
  // date, skip the whole tree and leave the face counts of its primitives in place. After a later
  // failure the bit stays clear until `solocl` sets it.
  if (csgecs(solid, StatusBit::UpToDate, kOff, error) != 0 ||
      souarb(solid, platform::data, platform::data, built, {}, 0, 0, kOff, kOff, Selection::AllSolids, kOff, error) !=
          0 ||
      sojar0(built.nodes().data(), error) != 0)
    return false;

  built.capacity = built.count;
  soqarb(SavedTreeAccess::Store, built);
  // The kept descriptor now owns the array. Emptying the local one stops the end of this scope
  // from releasing it.
  sohise(0, 0, built, error);
  return true;
}

}  // namespace

int sojarb(HistoryNodeRecord* tree, int& error) {
  const Report report = Report::stepOnly("SOJARB   ", error);

  int next = 1;
  // Each node swaps its count for the running number, and the count moves the number on: counts 1,
  // 3 and 2 become 1, 2 and 5. A count of 0 leaves the next node with the same number.
  for (HistoryNodeRecord& node : subtreeOf(tree)) {
    // The test is on a number about to be stored, so the last node's count may carry `next` past
    // the limit without a failure.
    if (next > kMaxFaceNumber) return report.fail(1, kTooManyFaces);
    next += std::exchange(node.faceField, static_cast<std::int16_t>(next));
  }
  return report.ok();
}

int sojar0(HistoryNodeRecord* tree, int& error) {
  const Report report = Report::stepOnly("SOJAR0   ", error);
  constexpr int kFirstNumber = 2;

  const Table<HistoryNodeRecord> nodes = subtreeOf(tree);
  const bool underWorkspace = tree->is(NodeClass::Set);
  if (underWorkspace) tree->faceField = 1;
  // Under a set, numbering begins below its first child, at node 3. The loop goes from sibling to
  // sibling by subtree size, and the least step of 1 keeps a size of 0 from stopping it in place.
  for (int n = underWorkspace ? 3 : 2; nodes.has(n); n += std::max<int>(nodes[n].subtreeSize, 1)) {
    // As a count, the 2 makes the numbers below start at 3.
    nodes[n].faceField = kFirstNumber;
    // `sojarb` gives the top of the subtree 1, so the 2 is put back afterwards. A child with two
    // leaves of 4 and 1 faces ends up as 2, 3 and 7.
    if (!nodes[n].isLeaf() && sojarb(&nodes[n], error) != 0) return report.fail(1);
    nodes[n].faceField = kFirstNumber;
  }
  return report.ok();
}

int souarb(const Element& element, const void* base, const void* sameBase, WorkArrayDescriptor& tree,
           const LevelSet& hiddenLevels, const int& unused, const int& unusedToo, const LogicalByte& renumber,
           const LogicalByte& allParents, const int& selection, const LogicalByte& expandMacros, int& error) {
  const Report report = Report::stepAndError("SOUARB  ", error);

  if (sogarb(element, base, sameBase, tree, hiddenLevels, unused, unusedToo, renumber, allParents, selection,
             expandMacros, error) != 0)
    return report.fail(1);

  const Table<HistoryNodeRecord> nodes = nodesOf(base, tree);
  for (int n = 1; nodes.has(n);) {
    HistoryNodeRecord& node = nodes[n];
    // A settled solid is stepped over with its whole subtree, so the face counts inside it
    // survive. Elsewhere the walk goes node by node.
    const bool settled =
        node.is(NodeClass::ForeignSolid) || (node.is(NodeClass::AnySolid) && node.is(NodeClass::UpToDate));
    if (node.is(NodeClass::PlainPrimitive) || node.is(NodeClass::Macro)) node.faceField = 0;
    n += settled ? node.subtreeSize : 1;
  }
  return report.ok();
}

int sovarb(const Element& solid, const void* base, const void* sameBase, WorkArrayDescriptor& tree, int& error) {
  const Report report = Report::stepAndError("SOVARB  ", error);

  // The old contents are dropped without a release, so an array that the caller still held through
  // this descriptor would be lost.
  tree = {.start = 0, .kind = EntryKind::Bits64};
  return finishTree(report, buildOperandTree(solid, base, sameBase, tree), base, tree);
}

int sogpth(const int& mode, const Element& solid, const void* base, const void* sameBase, WorkArrayDescriptor& tree,
           int& error) {
  const Report report = Report::stepAndError("SOGPTH ;", error);

  // Any mode but `Fresh` is served by `sovarb`, which releases its own array on failure. Only the
  // step is added here.
  if (mode != TreeMode::Fresh) return sovarb(solid, base, sameBase, tree, error) == 0 ? report.ok() : report.fail(6);

  tree = {.start = 0, .kind = EntryKind::Bits64};
  return finishTree(report, buildExpandedTree(solid, base, sameBase, tree), base, tree);
}

void soupfd(const Element& solid, const int& branch, Element& form, int& error) {
  form = 0;
  Report::stepAndError("SOUPFD ;", error).finish(unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] {
    return findForm(solid, branch, form);
  }));
  // A form without parents counts as none: it is reported by its negated number and the caller
  // gets 0. The error word is not changed by this.
  if (form != 0 && parentCountOf(form) == 0) Report::send(-std::exchange(form, 0), "bornerko");
}

int soloso(const Element& solid, const int& branch, Element& form, int& error) {
  soupfd(solid, branch, form, error);
  // The tree is saved only when a form was found. Without one, the solid keeps its status bit and
  // the saved descriptor stays as it was.
  if (error != Status::Ok || (form != 0 && !saveTree(solid)))
    Report::stepAndError("SOLOSO;", error).fail(1, Status::WrongType);
  return 0;
}

// Any other access code changes nothing. After a fetch, both descriptors refer to the same array,
// so only one of them may release it.
int soqarb(const int& access, WorkArrayDescriptor& tree) {
  if (access == SavedTreeAccess::Fetch) tree = savedTree;
  if (access == SavedTreeAccess::Store) savedTree = tree;
  return 0;
}

// Once the bit is set, `buildOperandTree` builds anew and no longer reads the saved tree. While
// the bit is clear, the saved tree has to exist.
int solocl(const Element& solid, const int&, int& error) {
  if (csgecs(solid, StatusBit::UpToDate, kOn, error) != 0)
    Report::stepAndError("SOLOCL;", error).fail(1, Status::WrongType);
  return 0;
}

}  // namespace yelt
