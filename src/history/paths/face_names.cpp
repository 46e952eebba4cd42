/*
 * Turns paths to faces and edges into face numbers, and these into labels. A path is a stack of
 * elements, from the solid down to the owner of the face, with a stack of keys that pick a surface
 * of that owner. socrat looks the elements up in the numbered history tree and gives the first
 * number of the node reached; soljrf turns the keys into an offset, and the sum is the number of
 * the face in the solid. An edge path is first split by soacsc into two face paths, which soacjr
 * numbers on one tree and soacsv uses to collect labels.
 */
#include "history/paths/face_names.h"

#include <algorithm>

#include "history/callbacks.h"
#include "history/forms/label_queries.h"
#include "history/paths/path_stacks.h"
#include "history/paths/path_walk.h"
#include "history/trees/numbered_trees.h"
#include "platform/entities.h"

namespace yelt {

using namespace paths;

namespace {

/// The search runs on in prefix order, so it passes over the nodes that a path leaves out, such as a macro's workspace.
Fault descend(int elements, Table<const HistoryNodeRecord> nodes, int& firstNumber) {
  PathWalk walk{elements};
  if (const Fault fault = walk.advanceTo(isSolid, {stackFault(1), wrongType(2), stackFault(1)})) return fault;
  if (const Fault fault = walk.advance({stackFault(1), wrongType(3), {}})) return fault;
  // A tree of fewer than two nodes has nothing below its root. As in the other early returns
  // without a fault, the number keeps the 0 that socrat gave it.
  if (nodes.size() < 2) return {};

  // Entry 2 is the first child of the root. Take nodes root, A, B, C, D in this order, with C and
  // D below B, and a path that leads from the solid through B to D. The search starts at A, finds
  // B, steps to C and from there finds D, whose faceField is the answer.
  const HistoryNodeRecord* node = &nodes[2];
  // A path that ends at its solid has no element left, and stays on the first child.
  while (walk.element() != 0) {
    node =
        std::find_if(node, nodes.end(), [&](const HistoryNodeRecord& next) { return next.element == walk.element(); });
    if (node == nodes.end()) return {};
    if (walk.atEnd()) break;
    if (const Fault fault = walk.advance({stackFault(1), wrongType(4), {}})) return fault;
    // The path goes on but the tree does not: a leaf, or the last node, has nothing to step down
    // to, and the call ends with success and the number 0.
    if (node->isLeaf() || ++node == nodes.end()) return {};
    if (node->element == 0) return wrongType(5);
  }
  firstNumber = node->faceField;
  return {};
}

Fault firstNumberOnTree(int treeMode, int elements, int& firstNumber) {
  firstNumber = 0;
  PathWalk walk{elements};
  if (const Fault fault = walk.advanceTo(isSolid, {stackFault(1), wrongType(2), stackFault(1)})) return fault;
  const Element solid = walk.element();
  if (const Fault fault = walk.advance({stackFault(1), wrongType(2), wrongType(2)})) return fault;
  // The element below the solid has to be one of its parents. Testing this first spares building a
  // tree for a path that does not fit the solid.
  if (rankAmongParents(solid, walk.element()) == 0) return wrongType(2);

  ScopedTree tree;
  int error = 0;
  if (sogpth(treeMode, solid, platform::data, platform::data, tree, error) != 0) return {3, error};
  const HistoryNodeRecord* root = tree.nodes().data();
  // The walk above was a check of its own; socrat reads the same stack again from its start.
  return socrat(elements, root, root, firstNumber, error) != 0 ? Fault{4, error} : Fault{};
}

/// One of the two faces of an edge.
struct EdgeSide {
  // Owned by this side until soacsc hands the stacks over, so a fault on the way leaves nothing
  // for its caller to release.
  PathStacks path;
  Element owner = 0;
  int subtype = 0;
};

// Both sides share the elements down to the solid, so that stretch is copied twice, once by a walk
// of its own. The elements as far as the first primitive that is no macro go to the first side,
// and the rest go to the second. A path S, P, Q with primitives P and Q thus becomes S, P and S,
// Q.
Fault splitElements(int elements, Element& solid, EdgeSide& first, EdgeSide& second) {
  constexpr int kUnresolved = 3;
  constexpr WalkFaults kFaults{stackFault(1), {3, kUnresolved}, stackFault(1), stackFault(4)};

  PathWalk walk{elements};
  if (!walk.readable()) return stackFault(1);
  if (!first.path.elements.create() || !second.path.elements.create()) return stackFault(2);
  if (const Fault fault = PathWalk{elements}.advanceTo(isSolid, kFaults, second.path.elements)) return fault;
  if (const Fault fault = walk.advanceTo(isSolid, kFaults, first.path.elements)) return fault;
  solid = walk.designation();

  if (const Fault fault = walk.advanceTo(isPrimitiveButNoMacro, kFaults, first.path.elements)) return fault;
  first.owner = walk.designation();
  first.subtype = walk.subtype();

  while (!walk.atEnd())
    if (const Fault fault = walk.advanceTo(isAnything, kFaults, second.path.elements)) return fault;
  second.owner = walk.designation();
  second.subtype = walk.subtype();
  return {};
}

// A surface takes two keys, so the sides start at positions 1 and 3 of the edge's stack. Copied to
// a stack of its own, the pair can be read like that of a plain face path.
Fault takeKeys(int keys, int position, EdgeSide& side) {
  SurfaceKeys code;
  if (!side.path.keys.create()) return stackFault(2);
  if (const Fault fault = code.read(keys, position, stackFault(1))) return fault;
  return code.pushOn(side.path.keys) ? Fault{} : stackFault(4);
}

// The two step arguments let the caller's report tell which side failed: 10 and 19 belong to the
// first, 11 and 20 to the second. A first number of 30 and an offset of 4 give 34.
Fault numberOfSide(const EdgeSide& side, const HistoryNodeRecord* tree, int descentStep, int mapStep, int& jrel) {
  int firstNumber = 0;
  int djrel = 0;
  int error = 0;
  SurfaceKeys code;
  if (socrat(side.path.elements.handle(), tree, tree, firstNumber, error) != 0) return {descentStep, error};
  if (const Fault fault = code.read(side.path.keys.handle(), 1, stackFault(18))) return fault;
  Element owner = 0;
  if (platform::giucnz(side.owner, owner, error) != 0) return calleeFault(26, error);
  soljrf(owner, code.itysur, code.numsur, djrel, error);
  if (error != Status::Ok) return {mapStep, Status::Inconsistent};
  jrel = faceNumberSum(firstNumber, djrel);
  return {};
}

/// Appends to a list whose start names its first entry, which `socssv` expects one lower.
int appendLabelsByNumber(Element solid, int jrel, const void* base, WorkArrayDescriptor& labels, int& error) {
  // The start is moved for the length of the call and put back before the result is looked at, so
  // the caller's descriptor is right after a failure too.
  --labels.start;
  const int result = socssv(solid, 0, jrel, labels, base, 0, 0, error);
  ++labels.start;
  return result;
}

}  // namespace

int socrat(const int& elements, const HistoryNodeRecord* tree, const void*, int& firstNumber, int& error) {
  // Cleared first, so a path that the tree does not hold gives 0 with success. Callers that need a
  // node have to test the number as well as the result.
  firstNumber = 0;
  return Report::stepAndError("SOCRAT ;", error).finish(descend(elements, subtreeOf(tree), firstNumber));
}

int sofocl(const int&, const int& elements, int& firstNumber, int& error) {
  return Report::stepAndError("SOFOCL ;", error).finish(firstNumberOnTree(TreeMode::Fresh, elements, firstNumber));
}

int sofocu(const int&, const int& elements, int& firstNumber, int& error) {
  // Differs from sofocl in the tree mode alone, and reports under the same name.
  return Report::stepAndError("SOFOCL ;", error).finish(firstNumberOnTree(TreeMode::Saved, elements, firstNumber));
}

int sojrth(const int& treeMode, const int& elements, const int& keys, const void* treeBase, const void* sameBase,
           WorkArrayDescriptor& tree, FaceName& name, int& error) {
  const Report report = Report::stepAndError("SOJRTH ;", error);
  constexpr WalkFaults kBelowSolid{stackFault(2), wrongType(5), stackFault(2)};

  PathWalk walk{elements};
  if (!walk.readable()) return report.fail(stackFault(4));
  if (const Fault fault = walk.advanceTo(isSolid, {stackFault(2), wrongType(3), stackFault(2)}))
    return report.fail(fault);
  const Element solid = walk.element();
  if (const Fault fault = walk.advance(kBelowSolid)) return report.fail(fault);
  // The rank has to be taken here, while the walk stands directly below the solid; the jump that
  // follows moves it on to the owner of the face.
  const int irel = rankAmongParents(solid, walk.element());
  if (const Fault fault = walk.jumpToOwner(kBelowSolid)) return report.fail(fault);

  // A tree built here stays in the caller's descriptor, which saves building it again for the next
  // face of the same solid.
  if (tree.handle == 0 && sogpth(treeMode, solid, treeBase, sameBase, tree, error) != 0) return report.fail(6);
  const HistoryNodeRecord* root = nodesOf(treeBase, tree).data();
  int firstNumber = 0;
  if (socrat(elements, root, root, firstNumber, error) != 0) return report.fail(7);

  SurfaceKeys code;
  if (const Fault fault = code.read(keys, 1, stackFault(8), stackFault(9))) return report.fail(fault);
  int djrel = 0;
  soljrf(walk.element(), code.itysur, code.numsur, djrel, error);
  if (error != Status::Ok) return report.fail(11);
  name = {irel, faceNumberSum(firstNumber, djrel)};
  return report.ok();
}

int soptij(const Element& path, int& irel, int& djrel, int& error) {
  const Report report = Report::stepAndError("SOPTIJ;", error);
  constexpr WalkFaults kFaults{noMemory(5), lookUpFault(6), {12, Status::Ok}};

  Element designation = 0;
  PathStacks stacks;
  int kind = 0;
  if (platform::giurec(path, designation, error) != 0) return report.fail(1);
  if (solepa(designation, 0, stacks.elements.out(), stacks.keys.out(), kind, error) != 0) return report.fail(2);
  if (kind != PathKind::Face) return report.fail(wrongType(3));

  PathWalk toSolid{stacks.elements.handle()};
  // Copied before either walk moves, so both start at the top of the path and can stop at
  // different elements.
  PathWalk toPrimitive = toSolid;
  if (!toSolid.readable()) return report.fail(noMemory(4));
  if (const Fault fault = toSolid.advanceTo(isClosedSolid, kFaults)) return report.fail(fault);
  if (const Fault fault = toPrimitive.advanceTo(isPrimitive, kFaults)) return report.fail(fault);
  // The primitive itself has to be a parent of the closed solid. One that lies deeper has rank 0
  // and is refused, and so the offset in the primitive is enough, without a tree.
  irel = rankAmongParents(toSolid.element(), toPrimitive.element());
  if (irel == 0) return report.fail(wrongType(7));

  if (!stacks.keys) return report.fail(wrongType(8));
  SurfaceKeys code;
  if (const Fault fault = code.read(stacks.keys.handle(), 1, noMemory(9), noMemory(10))) return report.fail(fault);
  soljrf(toPrimitive.element(), code.itysur, code.numsur, djrel, error);
  return error != Status::Ok ? report.fail(11) : report.ok();
}

void soacsc(const int& elements, const int& keys, Element& solid, int& firstElements, int& firstKeys,
            Element& firstOwner, int& firstSubtype, int& secondElements, int& secondKeys, Element& secondOwner,
            int& secondSubtype, int& error) {
  // The handles are 0 unless the whole split succeeds, so there is nothing to release after a
  // failure. The solid may already be set by then, while the owners and subtypes are left as they
  // were.
  solid = firstElements = firstKeys = secondElements = secondKeys = 0;
  EdgeSide first;
  EdgeSide second;
  Fault fault = splitElements(elements, solid, first, second);
  if (!fault) fault = takeKeys(keys, 1, first);
  if (!fault) fault = takeKeys(keys, 3, second);
  if (Report::stepAndError("SOACSC ;", error).finish(fault) != 0) return;

  // From here on the four stacks belong to the caller, who has to release them.
  firstElements = first.path.elements.handOver();
  firstKeys = first.path.keys.handOver();
  firstOwner = first.owner;
  firstSubtype = first.subtype;
  secondElements = second.path.elements.handOver();
  secondKeys = second.path.keys.handOver();
  secondOwner = second.owner;
  secondSubtype = second.subtype;
}

int soacjr(const Element& path, Element& solid, int& firstJrel, int& secondJrel, int& error) {
  const Report report = Report::stepAndError("SOACJR ;", error);

  solid = firstJrel = secondJrel = 0;
  PathStacks whole;
  int kind = 0;
  if (solepa(path, 0, whole.elements.out(), whole.keys.out(), kind, error) != 0) return report.fail(wrongType(1));
  if (kind != PathKind::EdgeOfTwoFaces) return report.fail(wrongType(2));

  EdgeSide first;
  EdgeSide second;
  soacsc(whole.elements.handle(), whole.keys.handle(), solid, first.path.elements.out(), first.path.keys.out(),
         first.owner, first.subtype, second.path.elements.out(), second.path.keys.out(), second.owner, second.subtype,
         error);
  // soacsc returns nothing, so its error word is the one sign of a failure.
  if (error != Status::Ok) return report.fail(3);
  const Element element = elementOf(solid);
  if (element == 0) return report.fail(wrongType(4));

  ScopedTree tree;
  if (sogpth(TreeMode::Fresh, element, platform::data, platform::data, tree, error) != 0) return report.fail(12);
  // One tree serves both sides, which keeps their numbers comparable. If the second side fails,
  // the first number is already set.
  if (const Fault fault = numberOfSide(first, tree.nodes().data(), 10, 19, firstJrel)) return report.fail(fault);
  return report.finish(numberOfSide(second, tree.nodes().data(), 11, 20, secondJrel));
}

int soacsv(const Element& path, const void* base, WorkArrayDescriptor& firstLabels, WorkArrayDescriptor& secondLabels,
           int& error) {
  const Report report = Report::stepAndError("SOACSV;", error);

  Element designation = 0;
  int firstJrel = 0;
  int secondJrel = 0;
  if (soacjr(path, designation, firstJrel, secondJrel, error) != 0) return report.fail(1);
  const Element solid = elementOf(designation);
  if (solid == 0) return report.fail(wrongType(2));
  if (appendLabelsByNumber(solid, firstJrel, base, firstLabels, error) != 0) return report.fail(3);
  // The labels of the first face stay in their list when this look-up fails.
  if (appendLabelsByNumber(solid, secondJrel, base, secondLabels, error) != 0) return report.fail(4);
  return report.ok();
}

}  // namespace yelt
