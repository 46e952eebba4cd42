#include "history/trees/tree_queries.h"

#include <algorithm>

#include "history/short_list.h"
#include "history/trees/numbered_trees.h"
#include "platform/entities.h"
#include "platform/maths.h"
#include "platform/utilities.h"
#include "support/class_report.h"
#include "support/elements.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

using Nodes = Table<const HistoryNodeRecord>;

constexpr int kFaceOutsideBranch = 471;
constexpr int kFirstOwnFaceNumber = 2;

/// The node after a subtree. It always moves on, even in a damaged tree.
int nodeAfter(Nodes nodes, int node) { return node + std::max<int>(nodes[node].subtreeSize, 1); }

bool startsBy(Nodes nodes, int node, int faceNumber) { return nodes.has(node) && nodes[node].faceField <= faceNumber; }

Fault chooseBranch(Nodes nodes, int ordinal, int faceNumber, int& top) {
  if (ordinal != 0) {
    int found = 0;
    if (int error = 0; csgxpa(nodes.data(), 1, ordinal - 1, found, top, error) != 0) return {3, error};
    return found == ordinal ? Fault{} : Fault{4, Status::Inconsistent};
  }
  for (top = 2; nodes.has(top); top = nodeAfter(nodes, top))
    if (startsBy(nodes, top, faceNumber) && !startsBy(nodes, nodeAfter(nodes, top), faceNumber)) return {};
  return {2, Status::Inconsistent};
}

/// Marks what is wanted in a branch, whose top is node 1. Kinds are read from `records`.
Fault markNodes(Nodes branch, Nodes records, int faceNumber, int wanted, Table<bool> marked) {
  if (!startsBy(branch, 1, faceNumber)) return {5, kFaceOutsideBranch};
  marked[1] = wanted & Collect::Top;

  int owner = 1;
  for (;; ++owner) {
    while (startsBy(branch, nodeAfter(branch, owner), faceNumber)) owner = nodeAfter(branch, owner);
    if (!startsBy(branch, owner + 1, faceNumber)) break;
    if (owner > 1 && (wanted & Collect::Descent)) marked[owner] = true;
  }
  if (wanted & Collect::Owner) marked[owner] = true;

  for (int n : Numbers{2, branch.size()}) {
    const int category = branch[n].childCount != 0             ? Collect::OtherInnerNodes
                         : records[n].is(NodeClass::Primitive) ? Collect::OtherPrimitives
                                                               : 0;
    if (n != owner && (wanted & category)) marked[n] = true;
  }
  return {};
}

/// One question to `soccs2`.
struct FaceQuestion {
  int irel;
  int faceNumber;
  int wanted;

  Fault listElements(Nodes nodes, Element* base, WorkArrayDescriptor& elements) const {
    std::int64_t single = 0;
    ScopedDescriptor collected;
    WorkArrayDescriptor placements;
    int error = 0;
    if (csgxf0(nodes.data(), nodes.data(), 0, 0, irel, faceNumber, wanted, 0, 0, &single, collected, 0, placements,
               error))
      return {8, error};

    const Table<std::int64_t> found{entryAt<std::int64_t>(&single, collected.start + 1),
                                    static_cast<int>(collected.count)};
    if (std::find(found.begin(), found.end(), 0) != found.end()) {
      CallerArray<Element>{base, elements}.release();
      return {10, Status::WrongType};
    }
    if (!sizeShortList(base, elements, found.size())) return {9, Status::NoMemory};
    std::copy(found.begin(), found.end(), entriesOfShortList(base, elements).begin());
    return {};
  }

  Fault findFirstFaceNumber(Nodes nodes, int& firstFaceNumber) const {
    if (irel != 0) {
      int child = 0;
      if (int error = 0; csgxi0(nodes.data(), nodes.data(), irel, child, error) != 0) return {13, error};
      if (nodes[child].isLeaf()) firstFaceNumber = nodes[child].faceField;
    }
    if (firstFaceNumber == 0) socarj(nodes.data(), faceNumber, firstFaceNumber);
    return {};
  }
};

void listOnly(Element element, Element* base, WorkArrayDescriptor& elements) {
  if (sizeShortList(base, elements, 1)) *base = element;
}

/// An empty tree may still have its array.
bool buildKeptTree(Element solid, const void* base, WorkArrayDescriptor& tree, int& error) {
  platform::detes64(tree.handle);
  return sogpth(TreeMode::Fresh, solid, base, base, tree, error) == 0;
}

}  // namespace

int soadfi(const int& node, const HistoryNodeRecord* tree, int& parent, int& error) {
  const Report report = Report::stepOnly("SOADFI   ", error);

  const Nodes nodes = subtreeOf(tree);
  if (!nodes.has(node)) return report.fail(1, Status::Unexpected);
  int candidate = node - 1;
  while (candidate > 1 && nodeAfter(nodes, candidate) <= node) --candidate;
  parent = candidate;
  return report.ok();
}

int csgxpa(const HistoryNodeRecord* tree, const int& node, const int& position, int& ordinal, int& child, int& error) {
  const Report report = Report::stepAndError("CSGXPA  ", error);

  ordinal = child = 0;
  const Nodes nodes = subtreeOf(tree);
  if (!nodes.has(node) || position < 0) return report.fail(1, Status::Inconsistent);
  if (position >= nodes[node].childCount) return report.ok();

  const int end = std::min(nodeAfter(nodes, node), nodes.size() + 1);
  int candidate = node + 1;
  for (int passed = 0; passed < position && candidate < end; ++passed) candidate = nodeAfter(nodes, candidate);
  if (candidate >= end) return report.fail(2, Status::Inconsistent);
  ordinal = position + 1;
  child = candidate;
  return report.ok();
}

int csgxi0(const HistoryNodeRecord* records, const HistoryNodeRecord* tree, const int& ordinal, int& child,
           int& error) {
  const Report report = Report::stepAndError("CSGXI0  ", error);

  if (tree->isLeaf()) return report.fail(1, Status::NoDescription);
  if (!records->is(NodeClass::AnySolid)) return report.fail(2, Status::WrongType);
  int found = 0;
  if (csgxpa(tree, 1, ordinal - 1, found, child, error) != 0) return report.fail(3, Status::Inconsistent);
  return found == ordinal ? report.ok() : report.fail(4, Status::Inconsistent);
}

int socarj(const HistoryNodeRecord* tree, const int& faceNumber, int& firstFaceNumber) {
  const Nodes nodes = subtreeOf(tree);
  firstFaceNumber = 0;
  int siblingsLeft = tree->childCount - 1;
  for (int node = 2; nodes.has(node);) {
    if (siblingsLeft > 0 && startsBy(nodes, nodeAfter(nodes, node), faceNumber)) {
      node = nodeAfter(nodes, node);
      --siblingsLeft;
    } else if (nodes[node].isLeaf()) {
      firstFaceNumber = nodes[node].faceField;
      break;
    } else {
      siblingsLeft = nodes[node++].childCount - 1;
    }
  }
  return 0;
}

int csgxf0(const HistoryNodeRecord* records, const HistoryNodeRecord* tree, const int&, const std::uint8_t& flags,
           const int& ordinal, const int& faceNumber, const int& wanted, const int&, const int&, std::int64_t* base,
           WorkArrayDescriptor& result, const int&, WorkArrayDescriptor& placements, int& error) {
  const Report report = Report::stepAndError("CSGXF0  ", error);

  result = {.start = 0, .capacity = 1, .kind = EntryKind::Bits64};
  if (flags & 1) placements = {.start = 0, .capacity = 1, .kind = EntryKind::ofSize(sizeof(platform::Placement))};
  const Nodes nodes = subtreeOf(tree);
  WorkArray<bool> marked;
  if (!marked.assign(nodes.size(), false)) return report.fail(1, Status::NoMemory);

  int top = 0;
  if (const Fault fault = chooseBranch(nodes, ordinal, faceNumber, top)) return report.fail(fault);
  if (!nodes.has(nodeAfter(nodes, top) - 1)) return report.fail(5, kFaceOutsideBranch);
  const Nodes branch = nodes.slice(top, nodeAfter(nodes, top) - top);
  const Nodes branchRecords{records + top - 1, branch.size()};
  if (const Fault fault = markNodes(branch, branchRecords, faceNumber, wanted, marked.table()))
    return report.fail(fault);

  const std::int64_t count = std::count(marked.begin(), marked.end(), true);
  if (count == 0) return report.fail(8, Status::Inconsistent);
  if (count > 1 && !CallerArray<std::int64_t>{base, result, Origin::OneBelow}.reserve(count))
    return report.fail(6, Status::NoMemory);
  for (int n : branch.numbers())
    if (marked[n]) *entryAt<std::int64_t>(base, result.start + ++result.count) = branchRecords[n].element;
  return report.ok();
}

int soccs2(const Element* solids, const int& irel, const int& faceNumber, const int& wanted, WorkArrayDescriptor& tree,
           const void* treeBase, const void*, Element* base, WorkArrayDescriptor& elements, int& firstFaceNumber,
           int& error) {
  const Report report = Report::stepAndError(" SOCCS2;", error);

  const Element solid = solids[0];
  elements.kind = EntryKind::Bits32;
  elements.count = firstFaceNumber = 0;
  if (irel < 0) return report.fail(8, Status::Ok);
  if (irel > 0 && parentCountOf(solid) == 0 && platform::lvisvl(solid)) {
    listOnly(parentOf(solids[1], irel), base, elements);
    firstFaceNumber = kFirstOwnFaceNumber;
    return report.ok();
  }
  if (irel > parentCountOf(solid)) return report.fail(1, Status::WrongType);

  const Element operand = irel > 0 ? parentOf(solid, irel) : 0;
  const bool needsTree = irel == 0 || subtypeOf(operand) == PrimitiveType::Macro || (wanted & Collect::Owner);
  if (!needsTree || faceNumber == 0 || wanted == 0) {
    if (operand == 0) return report.fail(11, Status::WrongType);
    if (wanted == 0 || (wanted & Collect::Top)) listOnly(operand, base, elements);
    return report.ok();
  }

  if (tree.count == 0 && !buildKeptTree(solid, treeBase, tree, error)) return report.fail(2);
  const Nodes nodes = nodesOf(treeBase, tree);
  const FaceQuestion question{irel, faceNumber, wanted};
  if (const Fault fault = question.listElements(nodes, base, elements)) return report.fail(fault);
  return report.finish(wanted & Collect::Owner ? question.findFirstFaceNumber(nodes, firstFaceNumber) : Fault{});
}

int soulot(const int& mode, const Element& designation, const void* operationBase, WorkArrayDescriptor& operations,
           const void* rankBase, WorkArrayDescriptor& ranks, int& error) {
  const Report report = Report::stepAndError("SOULOT; ", error);
  constexpr int kAnyLinkMode = 2;

  Element solid = 0;
  if (platform::giucnz(designation, solid, error) != 0) return report.fail(1);
  CallerArray<Element> operationList{operationBase, operations};
  CallerArray<int> rankList{rankBase, ranks};
  std::vector<ParentLink> links;
  if (const Fault fault = obtainList(links, Fault{2, Status::NoMemory}, [&] { return parentLinksOf(solid); }))
    return report.fail(fault);
  int rank = 0;
  for (const ParentLink& link : links) {
    ++rank;
    const auto [type, subtype] = kindOf(link.parent);
    if (type != ElementType::Primitive) return report.fail(4, Status::WrongType);
    if (!PrimitiveType::isContextual(subtype) || (link.kind != LinkKind::Operand && mode != kAnyLinkMode)) continue;

    Element operation = 0;
    if (platform::giurec(link.parent, operation, error) != 0) return report.fail(5);
    if (!operationList.append(operation)) return report.fail(2, Status::NoMemory);
    if (!rankList.append(rank)) return report.fail(3, Status::NoMemory);
  }
  return report.ok();
}

}  // namespace yelt
