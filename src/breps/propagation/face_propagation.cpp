/*
 * Collects the faces that can be reached from a start face by crossing smooth edges only. The list
 * of reached records is both the result and the queue: examining a face appends the neighbours it
 * finds, until no entry is left. Marks in the topology tables keep edges and faces from being
 * handled twice, and an index of labels spots a second record with a listed label. The marks
 * outlast a run, so a new walk over the same tables passes over what is still marked.
 */
#include "breps/propagation/face_propagation.h"

#include <cstdlib>
#include <unordered_set>

#include "breps/failures.h"
#include "breps/tables/creation.h"
#include "breps/tables/topology_view.h"

namespace yelt {

using namespace breps;

namespace {

constexpr auto kStepReport = ClassReport::stepAndStatus("GetFaceAdjTgt ");

namespace EdgeMark {
constexpr int Sharp = 1;
constexpr int Crossed = 2;
constexpr int Again = 3;  // a caller's mark, for an edge that is to be looked at once more
}  // namespace EdgeMark

namespace FaceMark {
constexpr int Listed = 1;
constexpr int Examined = 2;
constexpr int Duplicate = 3;
}  // namespace FaceMark

/// A list of face records that grows across smooth edges, with an index of the labels in it.
class SmoothRegion {
 public:
  // The list may arrive filled, so its labels are indexed first; otherwise reach could not tell
  // that a label is already there.
  SmoothRegion(RukTopoloAccess& tables, RukRawCollint& list) : tables_(tables), topology_(tables), list_(list) {
    for (int entry : list) labels_.insert(labelOf(entry));
  }

  /// One step of the walk. Without room for the index of labels it fails with NoMemory at step 0, so that a caller
  /// reports the step in which it took it.
  int GetFaceAdjTgt(int face) {
    int status = Status::Ok;
    // The lambda gives true whatever the status, so false from unlessOutOfMemory means only that
    // room ran out.
    const auto step = [&] { return status = crossFace(face), true; };
    return unlessOutOfMemory(false, step) ? status : kStepReport.fail(0, Status::NoMemory);
  }

 private:
  int crossFace(int face) {
    const int firstLoop = tables_.Geti4flpr(face);
    if (firstLoop < 1) return kStepReport.fail(9003, Status::WrongType);
    for (int loop = firstLoop; loop > 0; loop = tables_.Geti4lsui(loop))
      if (const Fault fault = crossLoop(loop)) return kStepReport.fail(fault);
    tables_.Seti2fzt(face, FaceMark::Examined);
    return Status::Ok;
  }

  int labelOf(int entry) const { return topology_.hasFace(entry) ? tables_.Getnusvl(entry) : 0; }

  // A loop without edges is reported, but is no failure.
  Fault crossLoop(int loop) {
    const int first = topology_.hasLoop(loop) ? tables_.Geti4lapr(loop) : 0;
    if (first < 1) return {9004, Status::Ok};
    int edge = first;
    // A ring has no more edges than the tables, so a walk that is not back at the first edge by
    // then has met broken links. With edges 1, 2, 3, the third step moves from 3 to 1 and ends the
    // loop.
    for (int left = topology_.edgeCount(); left > 0 && cross(edge); --left) {
      edge = topology_.neighbour(edge, Forward);
      if (edge == first) return {};
    }
    return {9005, kBadTables};
  }

  // False for an edge that is neither sharp nor smooth.
  bool cross(int edge) {
    if (const int mark = tables_.Geti2azt(edge); mark != 0 && mark != EdgeMark::Again) return true;
    const int sharpness = topology_.sharpness(edge);
    if (sharpness == Sharpness::Unknown) return false;

    const bool smooth = sharpness == Sharpness::Smooth;
    // Both records are marked, so the neighbour does not cross back when its own loops are walked.
    for (int side : {edge, topology_.twin(edge)}) tables_.Seti2azt(side, smooth ? EdgeMark::Crossed : EdgeMark::Sharp);
    if (smooth) reach(topology_.faceAcross(edge));
    return true;
  }

  void reach(int face) {
    if (tables_.Geti2fzt(face) != 0) return;
    // A record whose label is already listed is entered negated: the walk still goes on through
    // it, but propagateFrom leaves it out of the result. An unmarked start face that borders
    // itself is entered this way too.
    const bool duplicate = labels_.contains(labelOf(face));
    const int entry = duplicate ? -face : face;
    list_.Append(entry);
    labels_.insert(labelOf(entry));
    tables_.Seti2fzt(face, duplicate ? FaceMark::Duplicate : FaceMark::Listed);
  }

  RukTopoloAccess& tables_;
  TopologyView topology_;
  RukRawCollint& list_;
  std::unordered_set<int> labels_;
};

Fault listPieces(Element body, std::vector<Element>& pieces) {
  constexpr int kCountStep = 9002;
  const int type = typeOf(body);
  if (type == ElementType::Volume || type == ElementType::Skin) {
    pieces = {body};
    return {};
  }
  if (type != ElementType::Solid && !ElementType::isForm(type)) return {9003, Status::WrongType};
  const Fault fault = listForms(body, kCountStep, 9005, 0, pieces);
  return fault.step == kCountStep ? Fault{kCountStep, Status::WrongType} : fault;
}

Fault loadPieceOf(Element face, const std::vector<Element>& pieces, RukTopoloAccess*& topology) {
  // Only the first piece that has the face is loaded, so the walk cannot leave that piece.
  for (Element piece : pieces) {
    if (rankAmongParents(piece, face) == 0) continue;
    if (const int status = RukCreateTopolo::Create(1, &piece, topology, LoadMode::Plain)) return {9007, status};
    int volumes = 0;
    if (const int status = countVolumes(*topology, volumes)) return {9008, status};
    return volumes < 1 ? Fault{9009, Status::BadArgument} : Fault{};
  }
  return {9006, Status::BadArgument};
}

// Breadth first, from the face outwards.
Fault propagateFrom(Element body, Element face, RukRawCollint* faces, RukTopoloAccess*& topology) {
  if (body < 1 || face < 1 || !faces) return {9001, Status::WrongType};
  std::vector<Element> pieces;
  if (const Fault fault = listPieces(body, pieces)) return fault;
  if (typeOf(face) != ElementType::Face) return {9004, Status::WrongType};
  // Tables from the caller are used as they stand: the body is checked but not loaded, and a face
  // not found in them fails at 9012.
  if (!topology)
    if (const Fault fault = loadPieceOf(face, pieces, topology)) return fault;

  int start = 0, kind = 0;
  if (const int status = topology->GetNuElem(face, start, kind); start == 0)
    return {9012, statusOr(status, kBadTables)};

  RukRawCollint reached{start};
  SmoothRegion region{*topology, reached};
  // Size is read again at each turn because the walk appends. From record 4, crossing may append 7
  // and -9; position 3 then examines 9, which may append 2.
  for (int position = 1; position <= reached.Size(); ++position)
    if (const int status = region.GetFaceAdjTgt(std::abs(reached[position]))) return {9013, status};
  // For 4, 7, -9, 2 the faces of 4, 7 and 2 are added in that order, behind whatever the caller's
  // list held. A failed walk adds nothing.
  for (int entry : reached)
    if (entry > 0) faces->Append(topology->Getifjel(entry));
  return {};
}

}  // namespace

int GetFaceAdjTgt(int face, RukTopoloAccess* topology, RukRawCollint& list) {
  // Negative records are accepted, since the list holds duplicates that way. INT_MIN is refused
  // because its absolute value does not fit in an int.
  if (face == 0 || face == INT_MIN || !topology) return kStepReport.fail(9001, Status::WrongType);
  int status = Status::Ok;
  // Building the region also takes room for the index, outside the guard in its own GetFaceAdjTgt,
  // so this call needs one as well. The index is rebuilt from the whole list at each call.
  const auto step = [&] { return status = SmoothRegion{*topology, list}.GetFaceAdjTgt(std::abs(face)), true; };
  return unlessOutOfMemory(false, step) ? status : kStepReport.fail(0, Status::NoMemory);
}

int RukFacePropagate(Element body, Element face, RukRawCollint* faces, RukTopoloAccess*& topology) {
  constexpr auto report = ClassReport::stepAndStatus("RukFacePropagate ");
  return report.finish(withOwnMemory([&] { return propagateFrom(body, face, faces, topology); }));
}

}  // namespace yelt
