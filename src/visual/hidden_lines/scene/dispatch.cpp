/*
 * Answers the questions of a run about an element by passing each to the provider that serves its
 * type: its box, its number of faces, its pieces, and then the class, label, box and identity of
 * one piece. Types are first sorted into families, and the routines switch on these. vshnfr fills
 * the list that the routines for a single piece take together with a piece number, so it comes
 * before them. A provider leaves its own error word in `status`, and the step number added here
 * narrows down the call that failed.
 */
#include "visual/hidden_lines/scene/dispatch.h"

#include <algorithm>

#include "history/forms/form_access.h"
#include "platform/drawing.h"
#include "platform/entities.h"
#include "platform/utilities.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/providers/pieces.h"
#include "visual/hidden_lines/providers/providers.h"
#include "visual/hidden_lines/run_state.h"
#include "visual/queries/optional_library.h"

namespace yelt {

using namespace hlr;

namespace {

/// The types that are served alike.
enum class Family { None, Surface, Face, Body, Items, Solid, Library, Expanded, HostCut, HostInstance };

// A type that is not named here, BoxOnly among them, ends up in None. The switches below treat
// None as a success, so a type forgotten here yields no pieces and no error.
Family familyOf(int type) {
  switch (type) {
    case ElementType::Surface:
    case ElementType::SplineSurface: return Family::Surface;
    case ElementType::Face: return Family::Face;
    case ElementType::Volume:
    case ElementType::Skin:
    case ElementType::ClosedForm: return Family::Body;
    case ElementType::ItemGroup:
    case ElementType::OpenForm: return Family::Items;
    case ElementType::OpenSolid:
    case ElementType::Solid:
    case ElementType::FaceSet: return Family::Solid;
    case ForeignType::LibrarySolid:
    case ForeignType::LibraryShape: return Family::Library;
    case ForeignType::Expanded: return Family::Expanded;
    case ForeignType::HostCut:
    case ForeignType::HostCut2: return Family::HostCut;
    case ElementType::HostInstance: return Family::HostInstance;
    default: return Family::None;
  }
}

/// Ends a dispatcher by the result of the provider that it called, which has left its error word.
int conclude(const Report& report, int step, int result) { return result != 0 ? report.fail(step) : report.ok(); }

int countFaces(const Report& report, Element element, int& faces, int& status) {
  Element designation = 0;
  if (platform::giurec(element, designation, status) != 0) return report.fail(1);
  return conclude(report, 2, soanfa(designation, faces, status));
}

/// Obtains the array for a table of the host's, of `length` words.
double* makeRoom(WorkArrayDescriptor& list, int length) {
  CallerArray<double> words{platform::data, list};
  return words.assign(length, 0) ? words.data() : nullptr;
}

Fault countHostPieces(const WorkArrayDescriptor& list, int step, int& count) {
  const TabPol* table = TabPol::in(blockAt(list));
  if (!table) return {step, Status::OutOfOrder};
  count = table->pieceCount();
  return {};
}

/// The arguments of `vshnfr`.
struct PieceRequest {
  // The members refer to the arguments themselves, so the const methods below still write the
  // caller's count and list, and a request must not outlive the call.
  const char* label;
  const HlrFrRecord& piece;
  int type;
  int& placed;
  Placement& placement;
  int& count;
  WorkArrayDescriptor& list;

  // Among the solids only an exact one of type Solid qualifies; OpenSolid and FaceSet are made
  // anew each time, as is everything on the function-pointer route.
  bool hostMayKeep() const {
    const Family family = familyOf(type);
    const bool meshed = family == Family::Surface || family == Family::Face || family == Family::Body ||
                        family == Family::Items || (type == ElementType::Solid && isExactSolid(piece.elem, type));
    return meshed && run().options.onMotorRoute();
  }

  Fault takeKeptOrMake() const {
    Element element = piece.elem;
    int length = 0, status = 0;
    // The length is asked first, because the array must have its size before the host can fill it.
    // Below 1 nothing is kept, and the pieces are made and then passed to the host.
    if (bfrinthll(run().motor, element, length, status) != 0) return {12, status};
    if (length >= 1) {
      double* words = makeRoom(list, length);
      if (!words) return {10, Status::NoMemory};
      if (bfrinthlr(run().motor, element, length, words, status) != 0) return {14, status};
      return countHostPieces(list, 14, count);
    }

    if (const Fault fault = make()) return fault;
    const Table<double> made = blockAt(list).as<double>();
    // An empty list is passed on too, with length 0 and the address of a real word instead of
    // null. The outcome is judged by `status`, not by the returned value.
    double nothing = 0;
    length = made.size();
    bfrinthle(run().motor, element, length, made.empty() ? &nothing : made.data(), status);
    return status != 0 ? Fault{13, status} : Fault{};
  }

  Fault takeHostInstance() const {
    Element element = piece.elem;
    int length = 0, status = 0;
    if (bfrinnfr(run().motor, label, element, placed, realsOf(placement), length, status) != 0) return {9, status};
    double* words = makeRoom(list, length);
    if (!words) return {10, Status::NoMemory};
    if (bfrinnf1(run().motor, element, length, words, status) != 0) return {11, status};
    if (const Fault fault = countHostPieces(list, 11, count)) return fault;
    return bfrinwpi(run().motor, element, run().scene.skinClosed, status) != 0 ? Fault{12, status} : Fault{};
  }

  Fault make() const {
    int status = 0;
    const auto outcome = [&](int step, int result) { return result != 0 ? Fault{step, status} : Fault{}; };
    switch (familyOf(type)) {
      case Family::Surface:
      case Family::Face:
        return outcome(5, bipnfr(label, piece, placed, placement, count, list, status, Label::kLength));
      case Family::Body:
        return outcome(6, skinfr(label, piece, placed, placement, count, list, status, Label::kLength));
      case Family::Items:
        return outcome(7, itmnfr(label, piece, placed, placement, count, list, status, Label::kLength));
      case Family::Solid:
        if (isExactSolid(piece.elem, type))
          return outcome(4, soxnfr(label, piece, placed, placement, count, list, status, Label::kLength));
        // solnfr is given no list, so for a solid that is not exact `list` stays as vshnfr set it,
        // and readSolidPieceBox finds a piece by element and number instead.
        return outcome(1, platform::solnfr(piece.elem, count, status));
      case Family::Library:
        iaoiap();
        return outcome(2, iaonfr(label, piece.elem, 0, count, list, status, Label::kLength));
      case Family::Expanded: return outcome(8, grnnfr(piece.elem, count, list, status));
      case Family::HostCut:
        return outcome(3, platform::mvhnfr(label, piece.elem, 0, count, list, status, Label::kLength));
      case Family::HostInstance: return takeHostInstance();
      case Family::None: break;
    }
    return {};
  }
};

Fault readBox(BlockView solid, FloatBox& box) {
  // The size is checked first, since sofrbe gets a bare address; a block shorter than the fixed
  // part of a packed solid gives OutOfOrder.
  const bool read = solid.holds(0, sizeof(PackedPolySolid)) && sofrbe(solid.data(), box) == 0;
  return read ? Fault{} : Fault{2, Status::OutOfOrder};
}

Fault readSolidPieceBox(const HlrFrRecord& piece, int number, const WorkArrayDescriptor& list, FloatBox& box) {
  if (isExactSolid(piece.elem, piece.type)) return readBox(blockAt(list), box);
  std::int64_t address = 0;
  int units = 0, formType = 0, status = 0;
  if (sofral(piece.elem, number, address, units, formType, status) != 0) return {1, status};
  return readBox({atDataAddress<void>(address), std::int64_t{units} * kUnitBytes}, box);
}

/// Some providers name a piece by its address in the data zone.
void addZoneOffset(WorkArrayDescriptor& view) { view.start += platform::decale[8]; }

}  // namespace

bool hlr::isExactSolid(Element element, int type) {
  return ElementType::hasHistory(type) && platform::lvisvl(element) != 0;
}

int vshbel(const Element& element, const int& type, FloatBox& box, int& boxFromPieces, int& status) {
  const Report report = Report::icod("VSHBEL", status);
  box = {};
  // Starts at -1 and stays so for a type that is not served; the providers that receive it may set
  // another value.
  boxFromPieces = -1;
  switch (familyOf(type)) {
    case Family::Surface:
    case Family::Face:
    case Family::Body: return conclude(report, 4, bipbel(element, box, boxFromPieces, status));
    case Family::Solid: boxFromPieces = 0; return conclude(report, 1, solen2(element, 0, box, status));
    case Family::Library: return conclude(report, 2, iaobel(element, box, boxFromPieces, status));
    case Family::Items: {
      int empty = 0;
      const int result = itmbel(element, 0, box, empty, status);
      boxFromPieces = empty == 1 ? -1 : 0;
      return conclude(report, 6, result);
    }
    case Family::Expanded: return conclude(report, 5, platform::ugrbel(element, box, boxFromPieces, status));
    case Family::HostCut: return conclude(report, 3, platform::mvhbel(element, box, boxFromPieces, status));
    case Family::HostInstance: {
      // The host gets a copy of the element, which leaves the caller's untouched, and the address
      // of the first float of the box, so the sides must follow one another in FloatBox without
      // gaps.
      Element instance = element;
      return conclude(report, 7, bfrinbel(run().motor, instance, &box.xMin, boxFromPieces, status));
    }
    case Family::None: break;
  }
  // BoxOnly has a box but no family; any other type left over succeeds with the cleared box and
  // -1.
  if (type != ForeignType::BoxOnly) return report.ok();
  boxFromPieces = 0;
  return conclude(report, 11, platform::iwqvol(element, box, status));
}

int vshxfa(const HlrFrRecord& piece, const int& type, const int& exact, const int& sizingPass, int& faces,
           int& polylines, int& status) {
  constexpr int kPolylinesPerFace = 4;
  constexpr int kUnknownCount = 10000;
  const Report report = Report::icod("VSHXFA", status);
  Element element = piece.elem;
  faces = polylines = 0;

  if (type == ElementType::Volume || type == ElementType::ClosedForm || (ElementType::hasHistory(type) && exact)) {
    // Outside the sizing pass only the faces are counted and `polylines` stays 0, which saves the
    // walk over the edges.
    if (!sizingPass) return countFaces(report, element, faces, status);
    return conclude(report, 4, vshxf1(element, type, exact, faces, polylines, status));
  }
  switch (familyOf(type)) {
    case Family::Body:
    case Family::Items: {
      const int result = countFaces(report, element, faces, status);
      // Here the polylines are assumed, not counted: 6 faces give 24.
      polylines = kPolylinesPerFace * faces;
      return result;
    }
    case Family::Face: return conclude(report, 5, vshxf1(element, type, exact, faces, polylines, status));
    case Family::Surface:
    case Family::Library: faces = 1; break;
    case Family::Expanded: return conclude(report, 8, grnxfa(element, faces, status, sizingPass));
    case Family::HostInstance:
      return conclude(report, 3, bfrinxfa(run().motor, element, sizingPass, faces, polylines, status));
    // Outside the sizing pass no call is made, and such a solid returns 0 faces.
    case Family::Solid: return conclude(report, 6, sizingPass ? platform::solnfr(element, faces, status) : 0);
    case Family::HostCut: break;
    case Family::None: faces = kUnknownCount; break;
  }
  return report.ok();
}

int vshxf1(const Element& element, const int& type, const int& exact, int& faces, int& polylines, int& status) {
  const Report report = Report::icod("VSHXF1", status);
  faces = polylines = 0;
  if (type == ElementType::Solid || exact) {
    // `form` is handed in as the form before and comes back as the next one, starting from 0,
    // until `ended` is set.
    for (Element form = 0;;) {
      int ended = 0, formFaces = 0, formPolylines = 0;
      // `ended` outweighs the result: an error value together with it means the end of the list,
      // not a failure.
      if (platform::sofrsx(element, form, form, ended, status) != 0 && !ended) return report.fail(1);
      if (ended) return report.ok();
      // The type passed is that of the whole element, not of the form, because it decides in
      // vshxf2 whether edges are halved; each form is halved before it is added.
      if (vshxf2(form, type, formFaces, formPolylines, status) != 0) return report.fail(2);
      faces += formFaces;
      polylines += formPolylines;
    }
  }
  if (type == ElementType::Volume || type == ElementType::ClosedForm)
    return conclude(report, 3, vshxf2(element, type, faces, polylines, status));
  if (type != ElementType::Face) return report.fail(4, Status::OutOfOrder);

  faces = 1;
  platform::lectp0(element, polylines);
  return report.ok();
}

int vshxf2(const Element& element, const int& type, int& faces, int& polylines, int& status) {
  const Report report = Report::icod("VSHXF2", status);
  faces = parentCountOf(element);
  polylines = 0;
  if (faces < 1) return report.ok();

  // The scratch array is shared by the whole scene, so nothing called inside the loop below may
  // come back to this routine: it would refill the list being walked.
  WorkArray<Element>& parents = run().scene.parentScratch;
  if (!parents.assign(faces, 0)) return report.fail(1, Status::NoMemory);
  platform::lectp1(element, faces, parents.data());
  for (Element face : parents) {
    int edges = 0;
    platform::lectp0(face, edges);
    polylines += edges;
  }
  // A closed box of 6 faces with 4 edges each counts 24 and gives 12. For other types the sum
  // stays as it is, so an edge between two faces counts twice.
  const bool closed = type == ElementType::Volume || type == ElementType::Solid || type == ElementType::ClosedForm;
  if (closed) polylines /= 2;  // each edge was counted from both its faces
  return report.ok();
}

int vshnfr(const char* label, const HlrFrRecord& piece, const int& type, int& placed, Placement& placement, int& count,
           WorkArrayDescriptor& list, int& status) {
  count = 0;
  list = {.kind = EntryKind::Bits64};
  const PieceRequest request{label, piece, type, placed, placement, count, list};
  return Report::icod("VSHNFR", status).finish(request.hostMayKeep() ? request.takeKeptOrMake() : request.make());
}

int vshigf(const HlrFrRecord& piece, const int& type, const int& number, const WorkArrayDescriptor& list,
           const WorkArrayDescriptor& view, int& identifier, int& firstSide, int& secondSide, int& flags, int& status) {
  const Report report = Report::icod("VSHIGF", status);
  identifier = firstSide = secondSide = flags = 0;
  const Family family = familyOf(type);
  // Types outside this list succeed with the four zeros set above. The provider is the same for
  // all others; only the step tells a host instance, 2, from the rest, 1.
  const bool listed = family == Family::Face || family == Family::Body || family == Family::Items ||
                      family == Family::HostInstance || isExactSolid(piece.elem, type);
  if (!listed) return report.ok();
  return conclude(report, family == Family::HostInstance ? 2 : 1,
                  soxigf(piece, number, list, view, identifier, firstSide, secondSide, flags, status));
}

int vshkgr(const HlrFrRecord& piece, const int& type, const int& number, const WorkArrayDescriptor& list,
           int& graphClass, WorkArrayDescriptor& view, int& status) {
  const Report report = Report::icod("VSHKGR", status);
  const auto ask = [&](int step, decltype(soxkgr) provider) {
    return conclude(report, step, provider(piece, number, list, graphClass, view, status));
  };
  switch (familyOf(type)) {
    // The label 1 is set without a call, and `view` stays as the caller passed it. The sign is
    // turned later, in vshcfr.
    case Family::Surface: graphClass = 1; return report.ok();
    case Family::Face:
    case Family::Body:
    case Family::Items: return ask(3, soxkgr);
    case Family::Solid:
      if (isExactSolid(piece.elem, type)) return ask(1, soxkgr);
      return conclude(report, 2, solkgr(piece, number, list, graphClass, view, status));
    case Family::HostInstance: return ask(4, soxkgr);
    default: return report.ok();
  }
}

int vshbfr(const HlrFrRecord& piece, const int& type, const int& number, const WorkArrayDescriptor& list, FloatBox& box,
           int& status) {
  const Report report = Report::icod("VSHBFR", status);
  box = {};
  int noBox = 0;
  switch (familyOf(type)) {
    case Family::Surface:
    case Family::Face:
    case Family::Body: return conclude(report, 6, bipbfr(piece, number, list, box, status));
    case Family::Solid: return report.finish(readSolidPieceBox(piece, number, list, box));
    case Family::Library: return conclude(report, 3, iaobfr(piece.elem, number, list, box, status));
    // Each piece gets the box of the whole element, since this call takes no piece number; `noBox`
    // only receives an answer that is not used.
    case Family::Expanded: return conclude(report, 7, platform::ugrbel(piece.elem, box, noBox, status));
    case Family::HostCut: return conclude(report, 4, platform::mvhbfr(piece.elem, number, list, box, status));
    // Item groups, open forms and host instances also end here with the box cleared above, so
    // success alone does not mean that a box was found.
    default: return report.ok();
  }
}

int vshcfr(const char* label, const HlrFrRecord& piece, const int& type, const int& number, const int& closed,
           const WorkArrayDescriptor& list, int& pieceClass, WorkArrayDescriptor& view, int& graphClass,
           Matrix4& pieceMatrix, int& status) {
  const Report report = Report::icod("VSHCFR", status);
  // Both foreign providers share one signature and give a plain label, which is negated to mark a
  // piece with a single label: 5 turns into -5. The view is shifted only after success.
  const auto askForeign = [&](int step, decltype(iaocfr) provider) {
    if (provider(label, piece.elem, number, list, pieceClass, view, graphClass, pieceMatrix.cells, status,
                 Label::kLength) != 0)
      return report.fail(step);
    graphClass = asOnlyLabel(graphClass);
    addZoneOffset(view);
    return report.ok();
  };

  pieceClass = PieceClass::None;
  switch (familyOf(type)) {
    case Family::Solid:
      return conclude(report, 1,
                      solcfr(label, piece, type, number, closed, list, pieceClass, view, graphClass, pieceMatrix,
                             status, Label::kLength));
    case Family::Library: return askForeign(2, iaocfr);
    case Family::HostCut: return askForeign(3, platform::mvhcfr);
    case Family::Surface:
      if (bipcfr(type, list, pieceClass, view, status) != 0) return report.fail(4);
      // bipcfr is not given the label, so the value that came in with the call is negated: the 1
      // that vshkgr sets for a surface becomes -1. A second call with the same variable would turn
      // it back.
      graphClass = asOnlyLabel(graphClass);
      break;
    case Family::Face:
    case Family::Body:
    case Family::Items: return conclude(report, 1, skicfr(type, number, list, pieceClass, view, graphClass, status));
    case Family::HostInstance:
      return conclude(report, 6, skicfr(type, number, list, pieceClass, view, graphClass, status));
    case Family::Expanded:
      if (grncfr(number, list, pieceClass, view, graphClass, pieceMatrix, status) != 0) return report.fail(5);
      addZoneOffset(view);
      break;
    case Family::None: break;
  }
  return report.ok();
}

// Works out from the packed solid how many words a piece needs in each work table. The piece must
// already carry its `frData`, because the numbers are read through it, and the routine itself
// reports no failure.
int vshlfr(const HlrFrRecord& piece, TableSizes& sizes, int& status) {
  constexpr int kSvlsPerFace = 8;  // the face, and its share of the pairs of faces
  PackedPolySolid& solid = piece.solid();
  const bool solidLike = PieceClass::isSolidLike(piece.frClass);

  int loops = 0, holes = 0, bars = solid.edgeCount;
  for (const PolyFace& face : solid.faces()) {
    loops += face.loopCount;
    // A loop of 3 runs adds 2 holes; one with no run adds 0 instead of taking 1 away.
    for (const PolyLoop& loop : face.loops()) holes += std::max(loop.runCount - 1, 0);
  }
  // An edge marked as lying under a polyline is given no bar, so each one lowers the count by 1;
  // pieces that are not solid-like keep all their edges.
  if (solidLike)
    for (const PolyEdge& edge : solid.edges()) bars -= edge.mark == EdgeMark::UnderPolyline;

  // A cube with 6 faces gets 8 * 6 = 48 rows, that is 48 * 12 = 576 words; a solid-like piece with
  // a single face has no pairs and gets 1 row.
  int svls = solidLike && solid.faceCount >= 2 ? kSvlsPerFace * solid.faceCount : solid.faceCount;
  if (piece.frClass == PieceClass::Points) svls = 1;
  // The wire count stands in a record in front of the solid, which is not read for the two
  // families excluded here. It is clamped to between 0 and the number of edges, so a wild count
  // cannot inflate the table.
  if (piece.frClass == PieceClass::WiredMesh && familyOf(piece.type) != Family::Library &&
      familyOf(piece.type) != Family::HostCut)
    svls += std::clamp<int>(HlrPieceRecord::before(solid).wireCount, 0, solid.edgeCount);

  // Loops and holes take room only for solid-like pieces, while the planes of loops are sized for
  // every piece. The cube, with 8 vertices, 12 unmarked edges and 6 loops, needs 24 words of
  // vertices, 48 of bars and 60 of loops.
  sizes = {.bodies = TableSizes::kBodyWords,
           .vertices = TableSizes::kVertexWords * solid.vertexCount,
           .svls = TableSizes::kSvlWords * svls,
           .loops = solidLike ? TableSizes::kLoopWords * loops : 0,
           .holes = solidLike ? TableSizes::kHoleWords * holes : 0,
           .bars = TableSizes::kBarWords * bars,
           .points = piece.frClass == PieceClass::Points ? solid.vertexCount : 0,
           .edgeStates = solid.edgeCount,
           .edgeRecords = TableSizes::kEdgeRecordWords * solid.edgeCount,
           .faceOffsets = solid.faceCount,
           .loopPlanes = TableSizes::kLoopPlaneWords * loops};
  status = Status::Ok;
  return 0;
}

}  // namespace yelt
