// Single faces and whole surfaces.
#include "platform/faceting.h"
#include "support/element_types.h"
#include "support/status.h"
#include "visual/hidden_lines/providers/face_selection.h"
#include "visual/hidden_lines/providers/meshed_pieces.h"
#include "visual/hidden_lines/providers/providers.h"
#include "visual/queries/element_box.h"

namespace yelt {

using namespace hlr;

namespace {

// The caller's box is touched only after the exact one has been read, and `error` tells bipbel why
// a read failed.
int readBox(Element element, FloatBox& box, int& error) {
  Box exact{};
  if (tpgbox(element, 0, exact, error) != 0) return 1;
  box = FloatBox::empty();
  box.addBox(exact);
  return 0;
}

}  // namespace

int bipbel(const Element& element, FloatBox& box, int& noBox, int& error) {
  constexpr int kNoStoredBox = 399;
  const Report report = Report::icod("BIPBEL", error);
  // Stays -1 on each failure below, and becomes 0 once either source has given a box.
  noBox = -1;
  if (readBox(element, box, error) != 0) {
    // Only this error leads on to volsko for the box; any other ends the call.
    if (error != kNoStoredBox) return report.fail(1);
    if (platform::volsko(element, box, error) != 0) return report.fail(2);
  }
  noBox = 0;
  return report.ok();
}

int bipbfr(const HlrFrRecord& piece, const int&, const WorkArrayDescriptor&, FloatBox& box, int& error) {
  const Report report = Report::icod("BIPBFR", error);
  return readBox(piece.elem, box, error) != 0 ? report.fail(1) : report.ok();
}

int bipnfr(const char* label, const HlrFrRecord& piece, int&, const Placement&, int& count, WorkArrayDescriptor& list,
           int& error, int) {
  constexpr int kOneFace = 1, kAttribute = PolyFace::kPlainAttribute, kNoName = 0;
  const Report report = Report::icod("BIPNFR", error);
  const Fineness fineness =
      Fineness::of(piece.elem, piece.type, {platform::DisplaySet::General, platform::DisplaySet::HiddenLines});
  count = 0;
  int serial = 1;
  // Meshes a single face, with the element itself passed in both places. The scalars go by
  // address, hence the named constants.
  if (yszhlr(1, &piece.elem, &piece.elem, &kOneFace, Label::isProjection(label), &kAttribute, &kNoName, &serial,
             fineness.sag, fineness.step, platform::data, list, error) != 0)
    return report.fail(1);

  // The face takes number 1 and the polylines go on from 2: with 3 polylines they get 2 to 4, and
  // `count` ends at 4.
  listAt(list).faces().nth(1).number = ++count;
  for (HlrPieceRecord& polyline : listAt(list).polylines()) {
    polyline.number = ++count;
    // The edges of each polyline are marked Sharp whatever the label; it affects only the meshing
    // above.
    remarkEdges(polyline, EdgeMark::Sharp);
  }
  return report.ok();
}

int bipcfr(const int& type, const WorkArrayDescriptor& list, int& pieceClass, WorkArrayDescriptor& view, int& error) {
  const Report report = Report::icod("BIPCFR", error);
  // The list may be one that the host has kept.
  if (listAt(list).faceCount < 1) return report.fail(1, Status::OutOfOrder);

  const HlrPieceRecord& piece = listAt(list).faces().nth(1);
  const bool closed = type == ElementType::Volume || type == ElementType::ClosedForm;
  // Wires take precedence over closedness, so a closed form with wires is still a WiredMesh.
  pieceClass = piece.wireCount >= 1 ? PieceClass::WiredMesh : closed ? PieceClass::ClosedMesh : PieceClass::OpenMesh;
  view = viewOf(piece.block(), list.handle);
  return report.ok();
}

}  // namespace yelt
