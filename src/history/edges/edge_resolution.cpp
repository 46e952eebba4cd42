/*
 * Finds the curves of a solid that a path to a referenced edge now stands for, and appends them to
 * the caller's list with the pair of face labels each lies between. `soarcu` drives the steps: it
 * unstacks the path, settles the solid, collects candidates with `soapp1`, lists alternative faces
 * with `soapp2`, lets `soapp3` choose again if there are any, and has `soapp4` write the pairs.
 * Curves and pairs from earlier calls stay in front. An edge that is not found is no failure: the
 * count is 0 and the quality tells what became of it.
 */
#include "history/edges/edge_resolution.h"

#include <algorithm>

#include "history/edges/face_edge_table.h"
#include "history/paths/face_resolution.h"
#include "history/paths/path_stacks.h"
#include "history/paths/path_walk.h"
#include "history/trees/numbered_trees.h"
#include "support/class_report.h"

namespace yelt {

using namespace paths;

namespace {

/// Gathers the candidates that lie between pairs of labels.
struct CandidateCollector {
  Element solid;
  const void* tableBase;
  WorkArrayDescriptor& table;
  CallerArray<int> groups;
  CallerArray<Element> curves;
  int& foundCount;

  Fault collect(LabelPair& pair) {
    const int labels[] = {pair.first, pair.second};
    ElementStack<int> numbers;
    int error = 0;
    // The table of the solid's faces and edges is made from lists of its own, which may be refused room.
    if (unlessOutOfMemory(1, [&] { return sosvit(solid, labels, 2, tableBase, table, numbers.out(), error); }) != 0)
      return {2, error != Status::Ok ? error : Status::NoMemory};
    if (!numbers) {
      // The pair is blanked, not removed, because `soapp1` is still walking the list that holds
      // it.
      pair = {};
      return {};
    }

    int count = 0;
    if (!numbers.count(count)) return stackFault(3);
    // Edges are counted here, not curves. Two edges with one and three curves add 2 to the count,
    // four entries to `curves`, and to `groups` 1, c, 3, c, c, c: each size followed by its
    // members.
    foundCount += count;
    for (int n : oneTo(count)) {
      int number = 0;
      ElementStack<> members;
      if (!numbers.read(n, number)) return stackFault(4);
      if (soitbr(solid, number, tableBase, table, members.out(), error) != 0) return {6, error};
      if (members.size() == 0) return wrongType(9);
      if (!curves.appendAll(members.entries())) return noMemory(10);
      if (!groups.append(members.size()) || !groups.appendAll(members.entries())) return noMemory(13);
    }
    return {};
  }
};

// A designation from the caller wins, but must name an element. With 0, the path is followed until
// it meets a closed solid.
Fault findSolid(Element given, int elements, Element& solid) {
  if (given != 0) {
    solid = given;
    return elementOf(given) == 0 ? wrongType(6) : Fault{};
  }
  PathWalk walk{elements};
  const Fault fault = walk.advanceTo(isClosedSolid, {stackFault(3), wrongType(5), stackFault(4)});
  solid = walk.designation();
  return fault;
}

}  // namespace

int soarcu(const int&, const Element& searched, const Element& path, const int& branch, const void* treeBase,
           WorkArrayDescriptor& tree, const void* curveBase, WorkArrayDescriptor& curves, const void* pairBase,
           WorkArrayDescriptor& curvePairs, const void* tableBase, WorkArrayDescriptor& table, int& quality,
           int& foundCount, const void* firstCopyBase, WorkArrayDescriptor& firstCopies, const void* secondCopyBase,
           WorkArrayDescriptor& secondCopies, const void* thirdCopyBase, WorkArrayDescriptor& thirdCopies, int& error) {
  const Report report = Report::stepAndError("SOARCU;", error);

  // Reset before anything can fail, so an early return does not leave the lists of a previous call
  // in them.
  firstCopies = secondCopies = thirdCopies = {.kind = EntryKind::Bits32};
  CallerArray<Element> curveList{curveBase, curves};
  const int earlier = curveList.size();

  PathStacks stacks;
  int kind = 0;
  Element solid = 0;
  if (solepa(path, 0, stacks.elements.out(), stacks.keys.out(), kind, error) != 0) return report.fail(1);
  if (kind != PathKind::ReferencedEdge) return report.fail(2, Status::BadMode);
  if (const Fault fault = findSolid(searched, stacks.elements.handle(), solid)) return report.fail(fault);

  ScopedList<LabelPair> pairs;
  ScopedList<int> groups;
  if (soapp1(searched, solid, path, branch, treeBase, tree, tableBase, table, platform::data, pairs, platform::data,
             groups, curveBase, curves, quality, foundCount, error) != 0)
    return report.fail(9);
  // This is a success: `soapp1` has already set the quality to one of the lost kinds.
  if (foundCount == 0) return report.ok();

  ScopedList<AlternativeFace> alternatives;
  if (soapp2(stacks.elements.handle(), stacks.keys.handle(), treeBase, tree,
             searched != 0 ? TreeMode::Saved : TreeMode::Fresh, platform::data, alternatives, error) != 0)
    return report.fail(11);
  // One edge is an exact answer and several are not. This holds if there are no alternative faces;
  // otherwise `soapp3` is handed both the count and the quality.
  quality = foundCount == 1 ? EdgeQuality::Exact : EdgeQuality::Inexact;
  if (alternatives.size() > 0) {
    // The candidates of this call are dropped for `soapp3` to supply its own choice, while the
    // curves of earlier calls stay.
    curveList.truncate(earlier);
    if (soapp3(searched, solid, 0, tableBase, table, pairs.entries().data(), pairs.size(), groups.entries().data(),
               groups.size(), alternatives.entries().data(), alternatives.size(), firstCopyBase, firstCopies,
               secondCopyBase, secondCopies, thirdCopyBase, thirdCopies, curveBase, curves, foundCount, quality,
               error) != 0)
      return report.fail(12);
  }

  // The curves of an earlier call keep the pairs that they have, so that the two lists stay in step.
  const int paired = std::min(earlier, CallerArray<LabelPair>{pairBase, curvePairs}.size());
  // With 3 earlier curves, 3 pairs and 5 curves now, the last two get pairs. Had there been only 2
  // pairs, the third curve would get its pair as well.
  if (soapp4(solid, curveList.data() + paired, curveList.size() - paired, tableBase, table, pairs.entries().data(),
             pairs.size(), pairBase, curvePairs, error) != 0)
    return report.fail(13);
  return report.ok();
}

// Reads none of its arguments and reports success.
int soarcr(const void*, const void*, const void*, const void*, const void*, const void*, const void*, const void*,
           const void*, const void*, const void*, const void*, const void*, const void*, const void*, int& error) {
  error = Status::Ok;
  return 0;
}

int soapp1(const Element& searched, const Element& solid, const Element& path, const int& branch, const void* treeBase,
           WorkArrayDescriptor& tree, const void* tableBase, WorkArrayDescriptor& table, const void* pairBase,
           WorkArrayDescriptor& pairs, const void* groupBase, WorkArrayDescriptor& groups, const void* curveBase,
           WorkArrayDescriptor& curves, int& quality, int& foundCount, int& error) {
  const Report report = Report::stepAndError("SOAPP1;", error);

  quality = foundCount = 0;
  CallerArray<LabelPair> pairList{pairBase, pairs};
  CandidateCollector collector{solid, tableBase, table, {groupBase, groups}, {curveBase, curves}, foundCount};

  // Two faces that are both there but no longer meet may have been continued by others that do.
  for (const std::uint8_t flags : {std::uint8_t{0}, kFollowFoundFaces}) {
    // The second round starts from an empty pair list. Curves and groups need no clearing, since a
    // round that found no edge has appended none.
    pairList.clear();
    soalsv(searched, path, branch, flags, treeBase, tree, pairBase, pairs, error);
    // The outcome is read from the error word; the return value of soalsv is not used.
    if (error != Status::Ok) return report.fail(1);
    for (LabelPair& pair : pairList)
      if (const Fault fault = collector.collect(pair)) return report.fail(fault);
    if (foundCount > 0) return report.ok();
    // Following the faces makes sense just when a branch is given and the first round gave pairs
    // that no edge lies between.
    if (branch == 0 || pairList.empty()) break;
  }

  const Element element = elementOf(path);
  if (element == 0) return report.fail(wrongType(16));
  // Nothing was found, so the quality tells whether the element at the path is still in use.
  quality = isInUse(element) ? EdgeQuality::LostButUsed : EdgeQuality::LostUnused;
  return report.ok();
}

int soapp2(const int& elements, const int& keys, const void* treeBase, WorkArrayDescriptor& tree, const int& treeMode,
           const void* base, WorkArrayDescriptor& alternatives, int& error) {
  const Report report = Report::stepAndError("SOAPP2;", error);

  // The list of references becomes that of their faces, in place: each face takes half the room of its reference.
  PathStacks simple;
  if (sorsre(elements, keys, simple.elements.out(), simple.keys.out(), base, alternatives, error) != 0)
    return report.fail(1);
  CallerArray<AlternativeFace> faces{base, alternatives};
  int named = 0;
  // Each reference is copied before its face is written, because the first face lands on the first
  // reference, whose stacks must still be released. Later references are not reached: face n ends
  // at half the room of n references.
  for (FurtherReference reference : faces.table().as<FurtherReference>()) {
    FaceName name;
    // After an error no more faces are resolved, but the loop runs on so that the stacks of every
    // reference are released. The error is reported after that.
    if (error == Status::Ok &&
        sojrth(treeMode, reference.elements, reference.keys, treeBase, treeBase, tree, name, error) == 0)
      faces[++named] = {name.jrel, name.irel};
    releaseStacks(reference.elements, reference.keys);
  }
  // Cuts off the unused half and the places of references that gave no face.
  faces.truncate(named);
  return error != Status::Ok ? report.fail(2) : report.ok();
}

int soapp4(const Element& solid, const Element* curves, const int& curveCount, const void* tableBase,
           WorkArrayDescriptor& table, const LabelPair* pairs, const int& pairCount, const void* base,
           WorkArrayDescriptor& curvePairs, int& error) {
  const Report report = Report::stepAndError("SOAPP4;", error);

  const Table<const LabelPair> asked{pairs, pairCount};
  CallerArray<LabelPair> output{base, curvePairs};
  for (Element curve : Table<const Element>{curves, curveCount}) {
    int number = 0;
    int labels[2] = {};
    int kind = 0;
    // The curve leads to its edge number, and the number to the labels of the two faces it lies
    // between.
    if (sobrit(solid, curve, tableBase, table, number, error) != 0) return report.fail(2);
    if (soitsv(solid, number, tableBase, table, labels, kind, error) != 0) return report.fail(3);

    const LabelPair turned{labels[1], labels[0]};
    // The pair is written the way it was asked for: labels 7, 4 become 4, 7 if the list holds 4,
    // 7. If it holds neither order, the table's order stays.
    const bool askedTurned = std::find(asked.begin(), asked.end(), turned) != asked.end();
    if (!output.append(askedTurned ? turned : LabelPair{labels[0], labels[1]})) return report.fail(noMemory(1));
  }
  return report.ok();
}

}  // namespace yelt
