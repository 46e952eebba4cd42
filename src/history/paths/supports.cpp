/*
 * Lists the faces that stand behind a face. `soloop2` finds the operation that owns the face, then
 * either grows a tree of supports or falls back on the merges that the solid's operations
 * recorded. For the tree, `soptfs` turns the face's keys into its number in the operation, has
 * `sosjtp` collect the ranks of the supporting parents, and opens each parent's path as a pair of
 * stacks. `sorgre` then inserts these as children of the record being opened. The stacks pass from
 * the lists of `soptfs` to the tree's records and on to the caller's lists; each handover empties
 * the former owner, so that no stack is released twice.
 */
#include "history/paths/supports.h"

#include <algorithm>

#include "history/callbacks.h"
#include "history/paths/face_relations.h"
#include "history/paths/path_stacks.h"
#include "history/paths/path_walk.h"
#include "history/paths/rename_rules.h"
#include "history/records/row_filters.h"
#include "platform/entities.h"
#include "platform/utilities.h"
#include "support/scope_exit.h"
#include "support/sorting.h"

namespace yelt {

using namespace paths;

namespace {

/// The operations whose blocks 224 say which paths support each face.
bool recordsSupports(int subtype) { return PrimitiveType::isContextual(subtype) && subtype != PrimitiveType::Trim; }

/// Those whose face, when it is the one asked about, is replaced by its supports.
bool yieldsToSupports(int subtype) {
  // A fillet or an until is left out here, so `soloop2` succeeds with empty lists for its face
  // when the relations exist; it does not try the partners.
  return recordsSupports(subtype) && subtype != PrimitiveType::Fillet && subtype != PrimitiveType::Until;
}

/// Those whose face, when it is met as a support, leads on to its own.
bool leadsToSupports(int subtype) { return PrimitiveType::isFeature(subtype) && subtype != PrimitiveType::Shell; }

/// The three lists that `soptfs` fills.
struct Supports {
  StackList elements;
  StackList keys;
  // Holds path identifiers, not stacks, so `forget` can leave it alone.
  ScopedList<Element> paths;

  int findFor(Element operation, int faceKeys, int& error) {
    return soptfs(operation, faceKeys, elements, platform::data, keys, platform::data, paths, platform::data, error);
  }
  /// Once somebody else owns the stacks.
  void forget() { elements.count = keys.count = 0; }
};

/// The three lists that `soloop2` fills.
struct ReachedFaces {
  // Entries at the same place of the three lists describe one path.
  CallerArray<int> elements;
  CallerArray<int> keys;
  CallerArray<int> subtreeSizes;
};

/// The supports of a face, and theirs, depth first. It owns the stacks of its records until they are handed over.
class SupportTree {
 public:
  // After `handOver` the count is 0 and nothing is released. After a failure this frees the stacks
  // of all records inserted so far.
  ~SupportTree() {
    for (SupportWorkRecord& record : records_.entries()) releaseStacks(record.elements, record.keys);
  }

  // `keys` is the stack that identifies the face within `operation`. Its direct supports become
  // the records of depth 1, each a subtree of size 1 until children are inserted.
  Fault grow(Element operation, int keys) {
    Supports direct;
    int error = 0;
    if (direct.findFor(operation, keys, error) != 0) return {31, error};
    if (!records_.array().resizeUncleared(direct.paths.size())) return noMemory(8);
    for (int n : oneTo(records_.size()))
      records_.entries()[n] = {direct.elements.entries()[n], 1, 1, direct.keys.entries()[n], direct.paths.entries()[n]};
    // The records hold the handles from here on, so the lists must let go before `direct` leaves
    // the scope.
    direct.forget();

    // The size is read anew on each turn, because `open` inserts children right behind the current
    // record. They are visited next, which gives the depth-first order without recursion: with
    // tops A and B, and C and D under A, the visits are A, C, D, B.
    for (int position = 1; position <= records_.size(); ++position)
      if (const Fault fault = open(position)) return fault;
    return {};
  }

  // All three lists get their size before any handle is copied. If one cannot grow, the records
  // still own every stack.
  Fault handOver(ReachedFaces& reached) {
    const int count = records_.size();
    if (!reached.elements.resize(count)) return noMemory(40);
    if (!reached.keys.resize(count)) return noMemory(41);
    if (!reached.subtreeSizes.resize(count)) return noMemory(17);
    for (int n : oneTo(count)) {
      const SupportWorkRecord& record = records_.entries()[n];
      reached.elements[n] = record.elements;
      reached.keys[n] = record.keys;
      reached.subtreeSizes[n] = record.subtreeSize;
    }
    records_.count = 0;
    return {};
  }

 private:
  // Adds the supports of one record's face as its children. A record whose owner leads no further
  // stays a leaf, which is a success.
  Fault open(int position) {
    const SupportWorkRecord record = records_.entries()[position];
    PathWalk walk{record.elements};
    if (!walk.readable()) return stackFault(9);
    if (const Fault fault = walk.jumpToOwner({stackFault(10), wrongType(10), stackFault(10)})) return fault;
    if (!leadsToSupports(walk.subtype())) return {};
    if (!FaceRelations::of(walk.element())) return wrongType(34);
    bool opens = false;
    if (!mayOpen(record, opens)) return noMemory(14);
    if (!opens) return {};

    Supports children;
    int error = 0;
    if (children.findFor(walk.element(), record.keys, error) != 0) return {35, error};
    if (children.paths.size() == 0) return {};
    if (!records_.array().reserve(records_.size() + children.paths.size())) return noMemory(14);
    if (sorgre(PathKind::Face, position, platform::data, children.elements, platform::data, children.keys,
               platform::data, children.paths, platform::data, records_, error) != 0)
      return {15, error};
    // Only after a successful insertion. If `sorgre` fails, `children` still owns the stacks and
    // releases them.
    children.forget();
    return {};
  }

  /// In sound data a path is opened wherever it is met. Once a path turns out to support itself, none is opened a
  /// second time: cutting only the cycles would leave a tree of factorial size.
  /// False when there is no room to remember the path.
  bool mayOpen(const SupportWorkRecord& record, bool& opens) {
    // Cuts back to the parent of this record. Only records that come this far can get children, so
    // the first depth - 1 entries are its ancestors: after A, B, C at depths 1, 2, 3, a record of
    // depth 2 leaves just A.
    ancestors_.truncate(std::min(ancestors_.size(), record.depth - 1));
    // Once set, the flag stays set for the rest of the tree. With 7 resting on 9 and 9 on 7, the
    // second 7 finds itself among the ancestors 7, 9 and is not opened.
    cyclic_ = cyclic_ || std::find(ancestors_.begin(), ancestors_.end(), record.path) != ancestors_.end();
    if (!ancestors_.append(record.path)) return false;

    // The paths opened so far, ascending.
    Element* place = std::lower_bound(opened_.begin(), opened_.end(), record.path);
    const bool first = place == opened_.end() || *place != record.path;
    if (first) {
      // The offset is taken before the append, which may move the array and leave `place`
      // dangling. The rotation then brings the new last entry to its place: 3, 8 with 5 added goes
      // from 3, 8, 5 to 3, 5, 8. The binary search depends on this order.
      const auto offset = place - opened_.begin();
      if (!opened_.append(record.path)) return false;
      std::rotate(opened_.begin() + offset, opened_.end() - 1, opened_.end());
    }
    // After a cycle each distinct path is opened at most once more in total, namely when it is
    // new, so the growth comes to an end.
    opens = first || !cyclic_;
    return true;
  }

  ScopedList<SupportWorkRecord> records_;
  WorkArray<Element> ancestors_;
  WorkArray<Element> opened_;
  bool cyclic_ = false;
};

// The fallback for a face whose owner has no usable support relations. A reference that yields no
// path gives empty lists, not an error.
Fault reachPartners(Element solid, int elements, int keys, const void* sizeBase, WorkArrayDescriptor& subtreeSizes,
                    ReachedFaces& reached) {
  Element path = 0;
  int error = 0;
  if (platform::recpt1(elements, keys, PathKind::Face, path, error) != 0) return {25, error};
  if (path == 0) return {};

  ScopedList<Element> partners;
  // `sosilo` appends, so it relies on `soloop2` having set the count of `subtreeSizes` to 0. The 1
  // that it adds for each partner is the subtree size of a path that is followed no further.
  if (sosilo(0, solid, path, partners, platform::data, subtreeSizes, sizeBase, error) != 0) return {22, error};
  if (!reached.elements.resize(partners.size())) return noMemory(28);
  if (!reached.keys.resize(partners.size())) return noMemory(29);
  for (int n : oneTo(partners.size())) {
    int kind = 0;
    if (solepa(partners.entries()[n], 0, reached.elements[n], reached.keys[n], kind, error) != 0) return {30, error};
  }
  return {};
}

Fault reachSupports(Element operation, int keys, ReachedFaces& reached) {
  if (!yieldsToSupports(subtypeOf(operation))) return {};
  SupportTree tree;
  if (const Fault fault = tree.grow(operation, keys)) return fault;
  return tree.handOver(reached);
}

/// Collects the supports of one face from an operation's triples. An ordinary face has its own triples. Corner faces
/// have one each, counted back from the end, which points to the triples that the corner shares with other faces.
class SupportRanks {
 public:
  SupportRanks(int subtype, int djrel, CallerArray<int> ranks) : subtype_(subtype), djrel_(djrel), ranks_(ranks) {}

  Fault collect(FaceRelations relations) {
    const Table<LinkTriple> triples = relations.entries<LinkTriple>();
    // A triple adds at most one rank, so this is room enough for either way of collecting.
    if (!ranks_.reserve(triples.size())) return noMemory(6);
    // The corners are the last faces. With 10 faces and 3 corners, numbers 8 to 10 are corners.
    const bool isCorner = djrel_ > relations.faceCount() - relations.cornerCount();
    return isCorner ? collectOfCorner(triples, relations.faceCount()) : collectOfFace(triples);
  }

 private:
  Fault collectOfFace(Table<LinkTriple> triples) {
    for (const LinkTriple& triple : triples) {
      // The triples of ordinary faces all come before the first one of this type.
      if (triple.type == RelationType::Corners) break;
      if (RelationType::namesSupport(triple.type) && matches(triple) && !ranks_.append(triple.rank)) return noMemory(6);
    }
    return {};
  }

  // Walks backwards, because the corners' own triples are found by counting from the end. With 10
  // faces, corner 8 has two to pass: the last support triple belongs to 10, the one before to 9,
  // and the next is its own. Only then are the numbers known that the triples further forward are
  // matched against.
  Fault collectOfCorner(Table<LinkTriple> triples, int lastFace) {
    int cornersToPass = lastFace - djrel_;
    for (int n = triples.size(); n >= 1; --n) {
      const LinkTriple& triple = triples[n];
      if (!RelationType::namesSupport(triple.type)) continue;
      const int passed = cornersToPass--;
      // An until has no way to resolve a corner, so reaching the corner's own triple is refused.
      if (passed == 0 && subtype_ == PrimitiveType::Until) return {8, Status::BadMode};
      const bool supports = passed == 0 ? adoptCorner(triple) : passed < 0 && matches(triple);
      if (supports && !ranks_.append(triple.rank)) return noMemory(6);
    }
    return {};
  }

  /// Notes the numbers that the corner's own triple points to, and tells whether it names a support as well.
  bool adoptCorner(const LinkTriple& triple) {
    // The numbers are stored negated. For a fillet the sign of the rank decides: -4 with -6 points
    // to the triples numbered 4 and 6, while -4 with 2 points to those numbered 4 and makes parent
    // 2 a support itself. A draft or shell is read as pointing twice in either case.
    const bool pointsTwice = hasSecondNumber() && (subtype_ != PrimitiveType::Fillet || triple.rank < 0);
    firstNumber_ = -triple.djrel;
    if (pointsTwice) secondNumber_ = -triple.rank;
    return !pointsTwice;
  }

  bool hasSecondNumber() const {
    return subtype_ == PrimitiveType::Draft || subtype_ == PrimitiveType::Shell || subtype_ == PrimitiveType::Fillet;
  }

  bool matches(const LinkTriple& triple) const {
    return triple.djrel == djrel_ || triple.djrel == firstNumber_ ||
           (hasSecondNumber() && triple.djrel == secondNumber_);
  }

  int subtype_;
  int djrel_;
  CallerArray<int> ranks_;
  int firstNumber_ = 0;
  int secondNumber_ = 0;
};

Fault listSupportRanks(Element operation, int djrel, CallerArray<int> ranks) {
  const auto [type, subtype] = kindOf(operation);
  if (type != ElementType::Primitive) return wrongType(1);
  if (!recordsSupports(subtype)) return wrongType(2);
  FaceRelations relations = FaceRelations::of(operation);
  if (!relations) return {3, Status::MissingBlock};

  int error = 0;
  WorkArray<std::int64_t> numbered;
  // `sosshl` writes into the block that it gets, so it works on a copy and the operation stays
  // unchanged. `relations` then looks into `numbered`, which has to outlive it.
  if (subtype == PrimitiveType::Shell || subtype == PrimitiveType::Thickness) {
    if (!numbered.appendAll(relations.block().as<std::int64_t>())) return noMemory(10);
    if (sosshl(operation, numbered.data(), numbered.size(), error) != 0) return {9, error};
    relations = {numbered.data(), numbered.size()};
  }
  if (relations.layout() != FaceRelations::kTripleLayout || !relations.holdsEntries<LinkTriple>())
    return {4, Status::Inconsistent};
  // Must come before the range check: for a fillet a number past the last face means no supports,
  // for the others it is an error.
  if (djrel > relations.faceCount() && subtype == PrimitiveType::Fillet) return {};
  if (djrel < 1 || djrel > relations.faceCount()) return {5, Status::BadMode};

  if (const Fault fault = SupportRanks{subtype, djrel, ranks}.collect(relations)) return fault;
  if (ranks.empty()) return {};
  int kept = 0;
  // Several triples can name the same parent, so a rank may have been collected more than once.
  // Sorting brings equal ranks together before `tassi4` works on the list in place and says how
  // many entries remain.
  sortOnColumn<1>(ranks.data(), ranks.size(), 1);
  if (tassi4(ranks.data(), 1, ranks.size(), 1, ranks.data(), kept, error) != 0) return {7, error};
  ranks.truncate(kept);
  return {};
}

Fault listPartners(Element solid, Element designation, CallerArray<Element> partners, CallerArray<int> counts) {
  Element path = 0;
  int error = 0;
  if (platform::giucnz(designation, path, error) != 0) return {4, error};

  const Element owner = elementOf(solid);
  for (int operationRank : oneTo(parentCountOf(owner))) {
    const Element operation = parentOf(owner, operationRank);
    if (!recordsSupports(subtypeOf(operation))) continue;
    const int rank = rankAmongParents(operation, path);
    const FaceRelations relations = FaceRelations::of(operation);
    // An operation that does not use the path, or that merged nothing, is passed over.
    if (rank == 0 || relations.mergeCount() == 0) continue;

    for (const MergeTriple& merge : relations.merges<MergeTriple>()) {
      // If the path has rank 3 and the merges are 3 with 5 and 3 with 7, the partners are the
      // paths of parents 5 and 7.
      if (merge.keptRank != rank) continue;
      Element partner = 0;
      if (platform::giurec(parentOf(operation, merge.mergedRank), partner, error) != 0) return {7, error};
      if (!partners.append(partner)) return noMemory(8);
      if (!counts.append(1)) return noMemory(9);
    }
    // The first operation that uses the path and has merges decides, even when none of its merges
    // keeps this rank; the result is then empty.
    break;
  }
  return {};
}

}  // namespace

void soloop2(const Element& solid, const int& elements, const int& keys, WorkArrayDescriptor& elementStacks,
             const void* elementBase, WorkArrayDescriptor& keyStacks, const void* keyBase,
             WorkArrayDescriptor& subtreeSizes, const void* sizeBase, int& error) {
  // The lists count as empty from the start, whatever the caller left in them. Old stacks are
  // therefore not released here.
  elementStacks.count = keyStacks.count = subtreeSizes.count = 0;
  ReachedFaces reached{{elementBase, elementStacks}, {keyBase, keyStacks}, {sizeBase, subtreeSizes}};

  PathWalk walk{elements};
  Fault fault = walk.readable() ? walk.jumpToOwner({stackFault(4), wrongType(4), stackFault(4)}) : stackFault(3);
  if (!fault)
    fault = recordsSupports(walk.subtype()) && FaceRelations::of(walk.element())
                ? reachSupports(walk.element(), keys, reached)
                : reachPartners(solid, elements, keys, sizeBase, subtreeSizes, reached);
  // Part of the lists may be filled by now. The stacks go first, since their handles are lost once
  // the lists are emptied.
  if (fault) {
    releaseStacks(reached.elements);
    releaseStacks(reached.keys);
    reached.subtreeSizes.release();
  }
  Report::stepAndError("SOLOOP ;", error).finish(fault);
}

int soptfs(const Element& operation, const int& keys, WorkArrayDescriptor& elementStacks, const void* elementBase,
           WorkArrayDescriptor& keyStacks, const void* keyBase, WorkArrayDescriptor& paths, const void* pathBase,
           int& error) {
  const Report report = Report::stepAndError("SOPTFS ;", error);

  // Done before the first return, so that an operation without supports gives three empty lists
  // and success.
  for (WorkArrayDescriptor* list : {&elementStacks, &keyStacks, &paths}) {
    list->kind = EntryKind::Bits32;
    list->count = 0;
  }
  const int subtype = subtypeOf(operation);
  if (!recordsSupports(subtype) && subtype != PrimitiveType::Pattern && subtype != PrimitiveType::RigidBody)
    return report.ok();

  SurfaceKeys code;
  if (const Fault fault = code.read(keys, 1, stackFault(1), stackFault(2))) return report.fail(fault);
  int djrel = 0;
  soljrf(operation, code.itysur, code.numsur, djrel, error);
  if (error == Status::MissingBlock) return report.failSilently(error);
  if (error != Status::Ok) return report.fail(3);

  ScopedList<int> ranks;
  if (sosjtp(operation, djrel, platform::data, ranks, error) != 0) return report.fail(4);

  CallerArray<int> elementList{elementBase, elementStacks};
  CallerArray<int> keyList{keyBase, keyStacks};
  CallerArray<Element> pathList{pathBase, paths};
  // Covers each failure from here on, including one in the middle of a path. It is dismissed only
  // when all paths are open and the stacks belong to the caller.
  ScopeExit undo{[&] {
    releaseStacks(elementList);
    releaseStacks(keyList);
    pathList.clear();
  }};
  const int parentCount = parentCountOf(operation);
  for (int rank : ranks.entries()) {
    // A rank outside the operation's parents is skipped without an error, so there can be fewer
    // paths than ranks.
    if (rank < 1 || rank > parentCount) continue;
    // The calls below write straight into these new entries. Starting at 0 lets the undo step skip
    // a stack that was never opened.
    if (!elementList.append(0) || !keyList.append(0) || !pathList.append(0)) return report.fail(noMemory(5));
    if (platform::giurec(parentOf(operation, rank), pathList.back(), error) != 0) return report.fail(8);
    int kind = 0;
    if (solepa(pathList.back(), 1, elementList.back(), keyList.back(), kind, error) != 0) return report.fail(9);
  }
  undo.dismiss();
  return report.ok();
}

int sosjtp(const Element& operation, const int& djrel, const void* base, WorkArrayDescriptor& ranks, int& error) {
  CallerArray<int> list{base, ranks};
  list.clear();
  const Fault fault = listSupportRanks(operation, djrel, list);
  // An empty result keeps no memory either, so the caller gets a released list both then and after
  // a failure.
  if (fault || list.empty()) list.release();
  return Report::stepAndError("SOSJTP ;", error).finish(fault);
}

// Neither list is cleared first. On success earlier entries stay in front of the new ones; on
// failure they are lost as well.
int sosilo(const int&, const Element& solid, const Element& path, WorkArrayDescriptor& partners,
           const void* partnerBase, WorkArrayDescriptor& counts, const void* countBase, int& error) {
  CallerArray<Element> partnerList{partnerBase, partners};
  CallerArray<int> countList{countBase, counts};
  const Fault fault = listPartners(solid, path, partnerList, countList);
  if (fault) {
    partnerList.release();
    countList.release();
  }
  return Report::stepAndError("SOSILO ;", error).finish(fault);
}

// Copies the handles without emptying the source lists. After a success the caller must make those
// lists forget them.
int sorgre(const int& pathKind, const int& position, const void* elementBase, WorkArrayDescriptor& elementStacks,
           const void* keyBase, WorkArrayDescriptor& keyStacks, const void* pathBase, WorkArrayDescriptor& paths,
           const void* recordBase, WorkArrayDescriptor& records, int& error) {
  const Report report = Report::stepAndError("SORGRE ;", error);

  CallerArray<SupportWorkRecord> tree{recordBase, records};
  const CallerArray<int> elementList{elementBase, elementStacks};
  const CallerArray<int> keyList{keyBase, keyStacks};
  const CallerArray<Element> pathList{pathBase, paths};
  const int added = elementList.size();
  const bool withKeys = pathKind == PathKind::Face;
  // For face paths the three lists run in parallel, so keys and paths must reach at least as far
  // as the elements. Other kinds get 0 for both.
  if (!tree.has(position) || (withKeys && (keyList.size() < added || pathList.size() < added)))
    return report.fail(1, Status::BadMode);

  if (!tree.resizeUncleared(tree.size() + added)) return report.fail(noMemory(2));
  // Shifts the records behind `position` by `added` places, last one first, because the old and
  // new ranges may overlap.
  std::copy_backward(tree.begin() + position, tree.end() - added, tree.end());
  const int childDepth = tree[position].depth + 1;
  for (int n : oneTo(added))
    tree[position + n] = {elementList[n], childDepth, 1, withKeys ? keyList[n] : 0, withKeys ? pathList[n] : 0};

  // Going back, an ancestor is a record less deep than all those passed.
  for (int n = position, depth = childDepth; n >= 1 && depth > 1; --n) {
    // Starts with the parent itself, which is less deep than its children. For depths 1, 2, 2 and
    // children under the third record, the third grows, the second is passed as a sibling, and the
    // first grows.
    if (tree[n].depth >= depth) continue;
    depth = tree[n].depth;
    tree[n].subtreeSize += added;
  }
  return report.ok();
}

}  // namespace yelt
