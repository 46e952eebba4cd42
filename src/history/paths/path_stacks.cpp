/*
 * Opens the stored paths of faces and edges into an element stack and a key stack, reduces the
 * referenced kinds to a plain face or edge, and lists the further references that this reduction
 * leaves out. The reduction copies the front of the element stack, and the size of that copy tells
 * where the segments of the further references begin, so it has to come first. Results are built
 * in scoped stacks and list builders, which release them on a fault unless they have been handed
 * over or kept. sordfs and solep0 start from a stored path and run it through the same routines.
 */
#include "history/paths/path_stacks.h"

#include "history/paths/face_names.h"
#include "history/paths/path_walk.h"
#include "platform/utilities.h"

namespace yelt {

using namespace paths;

namespace {

constexpr int kNoPrimitiveAfterSolid = 506;

// Places on the key stack of a referenced face or edge.
constexpr int kLayoutKey = 1;
constexpr int kCountsKey = 2;
constexpr int kFirstFaceKey = 3;
// A face has the layout, the counts and one pair of keys, an edge the same with two pairs, so the
// further references begin at key 5 or at key 7.
constexpr int kKeysOfFace = 4;
constexpr int kKeysOfEdge = 6;

/// The key that counts the further references of one face.
struct GroupSizes {
  // Both sizes share one entry of the key stack, and the order of the members has to match its
  // bytes. Swapping them would exchange the sizes of the two groups.
  std::uint16_t second = 0;
  std::uint16_t first = 0;

  int total() const { return first + second; }
  [[nodiscard]] bool read(int keys, int position) { return StackView<GroupSizes>{keys}.read(position, *this); }
};

/// The first key of an edge holds two decimal digits.
bool secondFaceHasReferences(int layout) {
  // 12 splits into tens 1 and units 2 and answers true, as do 11 and 22. 10 fails on its units of
  // 0, and 21 fails because tens from 2 up need an even units digit. With tens of 0 the answer is
  // false.
  const int tens = layout / 10;
  const int units = layout % 10;
  return units != 0 && (tens == 1 || (tens >= 2 && units % 2 == 0));
}

// After this call the scoped stacks no longer release anything, and whoever receives the two
// numbers has to.
void handOver(PathStacks& stacks, int& elements, int& keys) {
  elements = stacks.elements.handOver();
  keys = stacks.keys.handOver();
}

struct KeyFaults {
  Fault unread, uncreated, unpushed;
};

// The two walks have faults of their own, so that a missing solid and a missing primitive can be
// told apart: for an edge they are steps 11 and 13.
struct SegmentFaults {
  Fault uncreated;
  WalkFaults toSolid, toPrimitive;
};

/// A caller's list of further references while it is built. It is released with its stacks unless it is kept.
class ReferenceListBuilder {
 public:
  ReferenceListBuilder(const void* base, WorkArrayDescriptor& list) : array_(base, list) {
    // What the descriptor held is dropped and not released, so it must not own a list when it
    // comes in.
    list = {.kind = EntryKind::Bits64};
  }
  ReferenceListBuilder(const ReferenceListBuilder&) = delete;
  ReferenceListBuilder& operator=(const ReferenceListBuilder&) = delete;
  ~ReferenceListBuilder() {
    // Every return before keep() ends here, so a fault half way needs no clean-up of its own. A
    // reference not yet filled must have 0 for both stacks, which releaseStacks passes over.
    if (kept_) return;
    for (FurtherReference& reference : references()) releaseStacks(reference.elements, reference.keys);
    array_.release();
  }

  Table<FurtherReference> references() { return array_.table().as<FurtherReference>(); }
  void keep() { kept_ = true; }

  /// The first `firstGroupSize` references get the flag `firstGroup`, the others the next one.
  [[nodiscard]] bool obtain(int count, int firstGroupSize, int firstGroup) {
    // A reference takes 16 bytes, which is two 8-byte entries, so 3 references ask for 6. The
    // product is formed in 64 bits and cannot overflow.
    if (!array_.resize(2 * std::int64_t{count})) return false;
    // With a count of 3, a first group of 2 and the flag 1, the groups become 1, 1 and 2.
    for (int n : oneTo(count))
      references()[n].group = references()[n].sameGroup = n <= firstGroupSize ? firstGroup : firstGroup + 1;
    return true;
  }

  /// Gives each reference its pair of keys, from key `position` on.
  Fault takeKeys(int keys, int position, const KeyFaults& faults) {
    // The pairs lie one after the other in the order of the references: from position 7 on, the
    // first reference takes keys 7 and 8 and the second 9 and 10.
    for (FurtherReference& reference : references()) {
      SurfaceKeys code;
      if (const Fault fault = code.read(keys, position, faults.unread)) return fault;
      position += 2;
      ElementStack<int> stack;
      if (!stack.create()) return faults.uncreated;
      if (!code.pushOn(stack)) return faults.unpushed;
      // Stored only when the stack is complete. On an earlier return the stack is still owned by
      // its own scope and not by the list.
      reference.keys = stack.handOver();
    }
    return {};
  }

  /// Gives each reference the way to the solid and the next segment of `rest`.
  Fault takeSegments(int elements, PathWalk& rest, const SegmentFaults& faults, Fault noSegmentLeft) {
    // `elements` is walked afresh for each reference, but `rest` is the caller's walk and keeps
    // its position, so each reference gets the segment after the previous one. With the solid at
    // entry 2 and segments at entries 5 and 6, the references become entries 1, 2, 5 and 1, 2, 6.
    for (FurtherReference& reference : references()) {
      // Tested before a stack is made, so that too few segments answer the caller's own fault and
      // not that of the walk.
      if (rest.atEnd()) return noSegmentLeft;
      ElementStack<> stack;
      if (!stack.create()) return faults.uncreated;
      if (const Fault fault = PathWalk{elements}.advanceTo(isSolid, faults.toSolid, stack)) return fault;
      if (const Fault fault = rest.advanceTo(endsSegment, faults.toPrimitive, stack)) return fault;
      reference.elements = stack.handOver();
    }
    return {};
  }

 private:
  CallerArray<std::int64_t> array_;
  bool kept_ = false;
};

// Keys 3 and 4 are the pair of the face itself, and the layout and counts in front of them are
// dropped. The elements are copied as far as the solid, then on to the first primitive that is
// neither a macro nor a void. A macro passed on the way stays in the copy.
Fault simplifyFace(int elements, int keys, PathStacks& simple) {
  SurfaceKeys code;
  if (const Fault fault = code.read(keys, kFirstFaceKey, stackFault(1), stackFault(2))) return fault;
  if (!simple.keys.create()) return stackFault(3);
  if (!simple.keys.push(code.itysur)) return stackFault(4);
  if (!simple.keys.push(code.numsur)) return stackFault(5);

  if (!simple.elements.create()) return stackFault(6);
  PathWalk walk{elements};
  if (!walk.readable()) return stackFault(7);
  if (const Fault fault =
          walk.advanceTo(isSolid, {stackFault(8), lookUpFault(9), wrongType(11), stackFault(10)}, simple.elements))
    return fault;
  // The same walk goes on behind the solid, so no entry is pushed twice. If the stack ends here
  // the answer is 506, where simplifyEdge answers a wrong type.
  return walk.advanceTo(endsSegment, {stackFault(12), lookUpFault(13), {15, kNoPrimitiveAfterSolid}, stackFault(14)},
                        simple.elements);
}

Fault simplifyEdge(int elements, int keys, PathStacks& simple) {
  if (!simple.keys.create()) return stackFault(1);
  // The pairs at keys 3 and 5 move to keys 1 and 3 of the new stack, which is where listNamedFaces
  // reads them.
  for (const int position : {kFirstFaceKey, kFirstFaceKey + 2}) {
    SurfaceKeys code;
    if (const Fault fault = code.read(keys, position, stackFault(2))) return fault;
    if (!code.pushOn(simple.keys)) return stackFault(3);
  }

  if (!simple.elements.create()) return stackFault(4);
  PathWalk walk{elements};
  if (!walk.readable()) return stackFault(5);
  if (const Fault fault =
          walk.advanceTo(isSolid, {stackFault(6), lookUpFault(7), wrongType(9), stackFault(8)}, simple.elements))
    return fault;
  constexpr WalkFaults kToPrimitive{stackFault(10), lookUpFault(11), wrongType(13), stackFault(12)};
  // Each walk stops at the first primitive that ends a segment, so two in a row copy the segment
  // of the first face and then that of the second, in the order of the pairs pushed above.
  if (const Fault fault = walk.advanceTo(endsSegment, kToPrimitive, simple.elements)) return fault;
  return walk.advanceTo(endsSegment, kToPrimitive, simple.elements);
}

Fault listFaceReferences(int elements, int keys, const StackView<Element>& simpleElements, ReferenceListBuilder& list) {
  constexpr SegmentFaults kSegmentFaults{stackFault(9),
                                         {stackFault(10), lookUpFault(11), wrongType(12), stackFault(10)},
                                         {stackFault(13), lookUpFault(14), wrongType(15), stackFault(13)}};
  const StackView<int> keyStack{keys};
  int layout = 0;
  if (!keyStack.read(kLayoutKey, layout)) return stackFault(2);
  // A layout of 0 means that the face has no further references. The list stays empty and the
  // counts are not read.
  if (layout == 0) return {};

  GroupSizes sizes;
  int keyCount = 0;
  // The number of references follows from the size of the key stack, and the counts only tell how
  // many belong to the first group. With 9 keys, two and a half pairs follow the face: three
  // references are made, and the third fails at step 4 for want of key 10.
  if (!sizes.read(keys, kCountsKey) || !keyStack.count(keyCount)) return stackFault(2);
  // Rounded up, so that half a pair is a fault.
  if (!list.obtain((keyCount - kKeysOfFace + 1) / 2, sizes.first, 0)) return noMemory(3);
  if (const Fault fault = list.takeKeys(keys, kKeysOfFace + 1, {stackFault(4), stackFault(5), stackFault(6)}))
    return fault;

  int simpleSize = 0;
  PathWalk rest{elements};
  if (!rest.readable()) return stackFault(7);
  if (!simpleElements.count(simpleSize)) return stackFault(8);
  // The simple stack is a copy of the front of `elements`. If it has 3 entries, the first
  // reference takes its segment from entry 4 on.
  rest.startAfter(simpleSize);
  return list.takeSegments(elements, rest, kSegmentFaults, wrongType(15));
}

// The pairs of the first face's references follow the 6 keys of the edge, then come the counts of
// the second face and its pairs. With 3 references for the first face, `keysOfFirst` is 12, the
// second counts are key 13 and the second pairs begin at key 14.
Fault listEdgeReferences(int elements, int keys, int simpleSize, ReferenceListBuilder& first,
                         ReferenceListBuilder* second) {
  constexpr KeyFaults kKeyFaults{stackFault(2), stackFault(5), stackFault(6)};
  constexpr SegmentFaults kSegmentFaults{stackFault(8),
                                         {stackFault(9), lookUpFault(10), wrongType(11), stackFault(9)},
                                         {stackFault(9), lookUpFault(12), wrongType(13), stackFault(9)}};
  const StackView<int> keyStack{keys};
  int layout = 0;
  GroupSizes firstSizes;
  GroupSizes secondSizes;
  if (!keyStack.read(kLayoutKey, layout) || !firstSizes.read(keys, kCountsKey)) return stackFault(2);
  const int keysOfFirst = kKeysOfEdge + 2 * firstSizes.total();
  if (keyStack.size() < keysOfFirst) return stackFault(2);
  // If the layout tells of no references for the second face, its sizes stay 0 and a second list
  // comes out empty.
  if (secondFaceHasReferences(layout) && !secondSizes.read(keys, keysOfFirst + 1)) return stackFault(2);

  if (!first.obtain(firstSizes.total(), firstSizes.first, 1)) return noMemory(3);
  if (second && !second->obtain(secondSizes.total(), secondSizes.first, 1)) return noMemory(4);
  if (const Fault fault = first.takeKeys(keys, kKeysOfEdge + 1, kKeyFaults)) return fault;
  if (second)
    if (const Fault fault = second->takeKeys(keys, keysOfFirst + 2, kKeyFaults)) return fault;

  // One walk serves both lists. The segments of the second face have no mark of their own and
  // begin where those of the first end, so the first list has to be filled first.
  PathWalk rest{elements, simpleSize};
  if (!rest.readable()) return stackFault(7);
  if (const Fault fault = first.takeSegments(elements, rest, kSegmentFaults, wrongType(14))) return fault;
  return second ? second->takeSegments(elements, rest, kSegmentFaults, wrongType(15)) : Fault{};
}

Fault reduceEdge(int elements, int keys, int& simpleElements, int& simpleKeys, ReferenceListBuilder& first,
                 ReferenceListBuilder* second) {
  simpleElements = simpleKeys = 0;
  PathStacks simple;
  int error = 0;
  if (sorsfe(elements, keys, simple.elements.out(), simple.keys.out(), error) != 0) return {1, error};
  if (const Fault fault = listEdgeReferences(elements, keys, simple.elements.size(), first, second)) return fault;

  // Nothing from here on can fail, so the stacks and the lists change hands together. A list kept
  // any earlier would stay with the caller after a fault.
  handOver(simple, simpleElements, simpleKeys);
  first.keep();
  if (second) second->keep();
  return {};
}

Fault splitEdge(Element path, PathStacks& first, PathStacks& second, CallerArray<ReferenceRecord>& records) {
  PathStacks whole;
  PathStacks simple;
  FurtherReferences further;
  int kind = 0;
  int error = 0;
  if (platform::lecpth(path, whole.elements.out(), whole.keys.out(), kind, error) != 0) return {1, error};
  // sorsre reads counts and two pairs of keys at fixed places, which the other kinds do not have
  // in this form.
  if (kind != PathKind::ReferencedEdge) return wrongType(2);
  if (sorsre(whole.elements.handle(), whole.keys.handle(), simple.elements.out(), simple.keys.out(), platform::data,
             further, error) != 0)
    return {3, error};

  // Each pair of stacks moves to a record, and clearing the reference keeps `further` from
  // releasing it too. If an append fails, this reference and the later ones still belong to
  // `further`, while the earlier ones are in the list that sordfs releases.
  for (FurtherReference& reference : further.references()) {
    if (!records.append({reference.elements, reference.keys, reference.group})) return noMemory(4);
    reference = {};
  }

  error = splitIntoFaces(simple, first, second);
  return error != Status::Ok ? Fault{5, error} : Fault{};
}

Fault listNamedFaces(const PathStacks& path, int kind, CallerArray<PathPrimitiveRecord> faces) {
  // The end of the stack is no fault in this walk. It leaves element 0, and the loop then stops
  // with the faces found so far.
  constexpr WalkFaults kMayEnd{stackFault(3), wrongType(4), {}};
  const bool isEdge = kind == PathKind::EdgeOfTwoFaces || kind == PathKind::ReferencedEdge;

  PathWalk walk{path.elements.handle()};
  for (int face : oneTo(isEdge ? 2 : 1)) {
    // A macro stands for the face, but its segment goes on to the primitive inside it.
    if (face == 2 && walk.subtype() == PrimitiveType::Macro)
      if (const Fault fault = walk.advanceTo(isPrimitiveButNoMacro, {stackFault(3), wrongType(4), wrongType(4)}))
        return fault;
    if (const Fault fault = walk.advanceTo(isPrimitive, kMayEnd)) return fault;
    if (walk.element() == 0) break;

    SurfaceKeys code;
    // Face 1 has keys 1 and 2, face 2 has keys 3 and 4. For a path of primitives only no key is
    // read, and the record gets 0 for both.
    if (kind != PathKind::PrimitivesOnly)
      if (const Fault fault = code.read(path.keys.handle(), 2 * face - 1, stackFault(3))) return fault;
    if (!faces.append({walk.designation(), code.itysur, code.numsur})) return noMemory(5);
  }
  return {};
}

/// Its faults take five steps from `firstStep` on.
Fault listFurtherReferences(FurtherReferences& further, int firstStep, CallerArray<PathPrimitiveRecord> records) {
  // Each reference is a face path of its own, so its pair is at keys 1 and 2. The walk also stops
  // at a macro or a void, so the record may name one of these and not the primitive that ends the
  // segment.
  for (const FurtherReference& reference : further.references()) {
    PathWalk walk{reference.elements};
    if (const Fault fault =
            walk.advanceTo(isPrimitive, {stackFault(firstStep), wrongType(firstStep + 1), wrongType(firstStep + 2)}))
      return fault;
    SurfaceKeys code;
    if (const Fault fault = code.read(reference.keys, 1, wrongType(firstStep + 4))) return fault;
    if (!records.append({walk.designation(), code.itysur, code.numsur})) return noMemory(firstStep + 3);
  }
  return {};
}

}  // namespace

// The solid, the owners and their subtypes, which soacsc gives as well, are dropped here.
int splitIntoFaces(const PathStacks& edge, PathStacks& first, PathStacks& second) {
  Element solid = 0;
  Element owners[2];
  int subtypes[2];
  int error = 0;
  soacsc(edge.elements.handle(), edge.keys.handle(), solid, first.elements.out(), first.keys.out(), owners[0],
         subtypes[0], second.elements.out(), second.keys.out(), owners[1], subtypes[1], error);
  return error;
}

int solepa(const Element& path, const int&, int& elements, int& keys, int& kind, int& error) {
  const Report report = Report::stepAndError("SOLEPA ;", error);

  elements = keys = kind = 0;
  // A path that cannot be opened is reported as a wrong type, whatever error word lecpth gave.
  return platform::lecpth(path, elements, keys, kind, error) == 0 ? report.ok() : report.fail(1, Status::WrongType);
}

int sopate(const int&, const int& elements, const int& keys, const int& kind, Element& path, int& error) {
  const Report report = Report::stepAndError("SOPATE ;", error);

  path = 0;
  return platform::defpth(elements, keys, kind, path, error) == 0 ? report.ok() : report.fail(18);
}

int sorsfs(const int& elements, const int& keys, int& simpleElements, int& simpleKeys, int& error) {
  PathStacks simple;
  const Fault fault = simplifyFace(elements, keys, simple);
  // Releases what was copied before the fault, so that no half-built path is handed out.
  if (fault) simple = {};
  handOver(simple, simpleElements, simpleKeys);
  return Report::stepAndError("SORSFS;", error).finish(fault);
}

int sorsfe(const int& elements, const int& keys, int& simpleElements, int& simpleKeys, int& error) {
  PathStacks simple;
  const Fault fault = simplifyEdge(elements, keys, simple);
  if (fault) simple = {};
  handOver(simple, simpleElements, simpleKeys);
  return Report::stepAndError("SORSFE;", error).finish(fault);
}

int sorsrs(const int& elements, const int& keys, int& simpleElements, int& simpleKeys, const void* base,
           WorkArrayDescriptor& references, int& error) {
  const Report report = Report::stepAndError("SORSRS;", error);

  // The inputs are references and are read only after this line, so a caller must not pass one
  // variable as both input and output.
  simpleElements = simpleKeys = 0;
  // Made before sorsfs is called, so that the caller's list is reset even if that fails.
  ReferenceListBuilder list{base, references};
  PathStacks simple;
  if (sorsfs(elements, keys, simple.elements.out(), simple.keys.out(), error) != 0) return report.fail(1);
  if (const Fault fault = listFaceReferences(elements, keys, simple.elements, list)) return report.fail(fault);

  handOver(simple, simpleElements, simpleKeys);
  list.keep();
  return report.ok();
}

int sorsre(const int& elements, const int& keys, int& simpleElements, int& simpleKeys, const void* base,
           WorkArrayDescriptor& references, int& error) {
  // The references of the second face are not listed, but their counts are still read if the
  // layout tells of them, and a missing counts key is a fault here too.
  ReferenceListBuilder list{base, references};
  return Report::stepAndError("SORSRE;", error)
      .finish(reduceEdge(elements, keys, simpleElements, simpleKeys, list, nullptr));
}

int sorsr1(const int& elements, const int& keys, int& simpleElements, int& simpleKeys, const void* firstBase,
           WorkArrayDescriptor& firstReferences, const void* secondBase, WorkArrayDescriptor& secondReferences,
           int& error) {
  ReferenceListBuilder first{firstBase, firstReferences};
  ReferenceListBuilder second{secondBase, secondReferences};
  return Report::stepAndError("SORSR1;", error)
      .finish(reduceEdge(elements, keys, simpleElements, simpleKeys, first, &second));
}

int sordfs(const Element& path, int& firstElements, int& firstKeys, int& secondElements, int& secondKeys,
           const void* base, WorkArrayDescriptor& records, int& error) {
  CallerArray<ReferenceRecord> list{base, records};
  PathStacks first;
  PathStacks second;
  const Fault fault = splitEdge(path, first, second, list);
  if (fault) {
    // The stacks have to go before the list, since its records are the only place where their
    // numbers are kept.
    for (ReferenceRecord& record : list) releaseStacks(record.elements, record.keys);
    list.release();
  }
  handOver(first, firstElements, firstKeys);
  handOver(second, secondElements, secondKeys);
  return Report::stepAndError("SORDFS;", error).finish(fault);
}

int solep0(const int& mode, const Element& path, int& kind, LogicalByte& listed, const void* faceBase,
           WorkArrayDescriptor& faces, const void* referenceBase, WorkArrayDescriptor& references, int& error) {
  const Report report = Report::stepAndError("SOLEP0;", error);
  constexpr int kAnyPath = 0;
  constexpr int kFacesAndEdges = 1;

  listed = logicalByte(false);
  PathStacks whole;
  if (platform::lecpth(path, whole.elements.out(), whole.keys.out(), kind, error) != 0) return report.fail(1);
  const bool plain = kind == PathKind::Face || kind == PathKind::EdgeOfTwoFaces;
  const bool referenced = kind == PathKind::ReferencedFace || kind == PathKind::ReferencedEdge;
  const bool taken = mode == kAnyPath || (mode == kFacesAndEdges && (plain || referenced));
  // The path of a plain face or edge with a single element entry counts as not taken, even in mode
  // 0, and this is a success.
  if (!taken || (plain && whole.elements.size() == 1)) return report.ok();
  // Set before the lists are made, so `listed` can be true although a later step fails.
  listed = logicalByte(true);

  PathStacks simple;
  FurtherReferences first;
  FurtherReferences second;
  // A face fills only `first`, which then holds both of its groups, and `second` stays empty.
  if (kind == PathKind::ReferencedFace)
    sorsrs(whole.elements.handle(), whole.keys.handle(), simple.elements.out(), simple.keys.out(), platform::data,
           first, error);
  if (kind == PathKind::ReferencedEdge)
    sorsr1(whole.elements.handle(), whole.keys.handle(), simple.elements.out(), simple.keys.out(), platform::data,
           first, platform::data, second, error);
  if (referenced && error != Status::Ok) return report.fail(2);

  // The simple stacks have the form of a plain face or edge, with the first pair at key 1, so one
  // routine can list either.
  if (const Fault fault = listNamedFaces(referenced ? simple : whole, kind, {faceBase, faces}))
    return report.fail(fault);
  // Steps 6 to 10 belong to the references of the first face and 11 to 15 to those of the second.
  // Both go to the same list, the first face's in front.
  if (const Fault fault = listFurtherReferences(first, 6, {referenceBase, references})) return report.fail(fault);
  return report.finish(listFurtherReferences(second, 11, {referenceBase, references}));
}

}  // namespace yelt
