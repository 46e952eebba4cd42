/*
 * Finds the record of one numbered piece inside a list and reads the piece's class, sides and
 * labels from it. soxkgr moves a view from piece to piece, and a lookup steps on from the view
 * that the call before it left, so pieces have to be visited in ascending order. The first face
 * and the first polyline are the exceptions, since the list itself leads to them. soxigf and
 * soxkgr report a piece that is not found, whereas solcfr and skicfr take the piece straight from
 * the view they are given.
 */
#include "visual/hidden_lines/providers/pieces.h"

#include "support/element_types.h"
#include "support/report.h"
#include "support/status.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;

namespace {

constexpr int kNoSuchPiece = 500;

/// Null when the list has no such piece.
HlrPieceRecord* pieceOf(const WorkArrayDescriptor& descriptor, int number, const WorkArrayDescriptor& previousView) {
  if (descriptor.handle == 0) return nullptr;
  const HlrPieceList& list = listAt(descriptor);
  if (number < 1 || number > list.pieceCount()) return nullptr;
  // This test comes before the one for number 1: with no faces, number 1 is the first polyline (0
  // + 1). With 3 faces, number 4 restarts at the polylines instead of stepping on from face 3.
  if (number == list.faceCount + 1) return &*list.polylines().begin();
  if (number == 1) return &*list.faces().begin();

  // The previous view must be that of piece `number` - 1. Its record lies just before its solid,
  // and its own length in bytes leads to the next record.
  const HlrPieceRecord& previous = HlrPieceRecord::before(solidAt(previousView));
  return atByteOffset<HlrPieceRecord>(&previous, previous.bytes());
}

/// The solid is not checked yet, and a wire has no edges.
bool startsSharp(const HlrPieceRecord& piece) {
  const auto* solid = piece.block().record<PackedPolySolid>();
  if (!solid || solid->edgeCount < 1) return false;
  // The table's place is counted in units from 1, so unit 1 is offset 0 and unit 3 is 2 *
  // kUnitBytes. The sum is done in 64 bits.
  const auto* edge = piece.block().record<PolyEdge>((std::int64_t{solid->edgeTableUnit} - 1) * kUnitBytes);
  return edge && edge->mark == EdgeMark::Sharp;
}

bool showsAllFaces(const PackedPolySolid& solid) {
  for (const PolyFace& face : solid.faces())
    if (face.attribute & FaceBit::NotShown) return false;
  return true;
}

/// The class of a solid's piece with faces: `closedClass` unless the inside can be seen through a missing face.
Fault classByFaces(const WorkArrayDescriptor& view, bool closed, int closedClass, int openClass, int& pieceClass) {
  // The solid is looked up only when it is not declared closed. A null pointer is therefore
  // expected with `closed`, and the test below short-circuits before using it.
  const PackedPolySolid* solid = closed ? nullptr : PackedPolySolid::in(blockAt(view));
  if (!closed && !solid) return {1, Status::OutOfOrder};
  pieceClass = closed || showsAllFaces(*solid) ? closedClass : openClass;
  return {};
}

int meshClassOf(int type) {
  switch (type) {
    case ElementType::Face:
    case ElementType::Skin:
    case ElementType::ItemGroup:
    case ElementType::OpenForm: return PieceClass::OpenMesh;
    case ElementType::Volume:
    case ElementType::ClosedForm: return PieceClass::ClosedMesh;
    // The type does not tell whether an instance is closed; bit 0 of a setting of the current
    // scene does.
    case ElementType::HostInstance: return run().scene.skinClosed & 1 ? PieceClass::ClosedMesh : PieceClass::OpenMesh;
    default: return PieceClass::None;
  }
}

}  // namespace

int soxigf(const HlrFrRecord&, const int& number, const WorkArrayDescriptor& list,
           const WorkArrayDescriptor& previousView, int& identifier, int& firstSide, int& secondSide, int& contour,
           int& error) {
  const Report report = Report::icod("SOXIGF", error);
  const HlrPieceRecord* piece = pieceOf(list, number, previousView);
  // Set before the failure is reported, so a missing piece also gives 1. The face count is read
  // only once a piece is found, which a list with handle 0 never yields.
  contour = !piece || (number > listAt(list).faceCount && startsSharp(*piece));
  if (!piece) return report.fail(1, kNoSuchPiece);

  identifier = piece->identifier;
  firstSide = piece->sides[0];
  secondSide = piece->sides[1];
  return report.ok();
}

int soxkgr(const HlrFrRecord&, const int& number, const WorkArrayDescriptor& list, int& graphic,
           WorkArrayDescriptor& view, int& error) {
  const Report report = Report::icod("SOXKGR", error);
  // `view` still shows the previous piece here and is overwritten only after the lookup; on
  // failure it and `graphic` keep their values.
  const HlrPieceRecord* piece = pieceOf(list, number, view);
  if (!piece) return report.fail(1, kNoSuchPiece);

  graphic = piece->number;
  view = viewOf(piece->block(), list.handle);
  return report.ok();
}

int solcfr(const char*, const HlrFrRecord&, const int& type, const int& number, const int& closed,
           const WorkArrayDescriptor& list, int& pieceClass, WorkArrayDescriptor& view, int& graphic, Matrix4&,
           int& error, int) {
  const Report report = Report::icod("SOLCFR", error);
  if (list.handle != 0) graphic = asOnlyLabel(graphic);

  if (type != ElementType::Solid) {
    pieceClass = type == ElementType::OpenSolid ? PieceClass::OpenForm
                 : type == ElementType::FaceSet ? PieceClass::Lines
                                                : PieceClass::None;
    return report.ok();
  }
  if (list.handle == 0)
    return report.finish(classByFaces(view, closed & 1, PieceClass::ClosedForm, PieceClass::OpenForm, pieceClass));

  const HlrPieceRecord& piece = HlrPieceRecord::before(solidAt(view));
  // Past the faces, a second side tells a polyline between two faces from a wire.
  if (number > listAt(list).faceCount)
    pieceClass = piece.sides[1] != 0 ? PieceClass::Polyline : PieceClass::Wire;
  else if (piece.wireCount >= 1)
    pieceClass = PieceClass::WiredMesh;
  else
    return report.finish(classByFaces(view, closed & 1, PieceClass::ClosedMesh, PieceClass::OpenMesh, pieceClass));
  return report.ok();
}

int skicfr(const int& type, const int& number, const WorkArrayDescriptor& list, int& pieceClass,
           const WorkArrayDescriptor& view, int& graphic, int& error) {
  // The list is read at once, so this needs a real one; solcfr also accepts handle 0.
  const int faceCount = listAt(list).faceCount;
  const HlrPieceRecord& piece = HlrPieceRecord::before(solidAt(view));
  if (number <= faceCount) {
    pieceClass = meshClassOf(type);
    // Wires override open or closed, but a type without a mesh class stays None.
    if (pieceClass != PieceClass::None && piece.wireCount >= 1) pieceClass = PieceClass::WiredMesh;
  } else if (faceCount == 0) {
    pieceClass = PieceClass::Lines;
  } else {
    pieceClass = piece.sides[1] != 0 || type == ElementType::HostInstance ? PieceClass::Polyline : PieceClass::Wire;
  }
  graphic = asOnlyLabel(graphic);
  error = Status::Ok;
  return 0;
}

}  // namespace yelt
