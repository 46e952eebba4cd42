// Solids: an exact one is meshed, a faceted one is drawn from its forms as they are stored.
#include <algorithm>
#include <cstring>

#include "faceted/edge_records.h"
#include "history/callbacks.h"
#include "history/forms/face_labels.h"
#include "history/forms/form_access.h"
#include "platform/entities.h"
#include "platform/faceting.h"
#include "platform/recognition.h"
#include "platform/utilities.h"
#include "support/primitive_types.h"
#include "support/status.h"
#include "visual/hidden_lines/boxes.h"
#include "visual/hidden_lines/providers/face_references.h"
#include "visual/hidden_lines/providers/face_selection.h"
#include "visual/hidden_lines/providers/providers.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;
using platform::ListedCurve;
using platform::ListedFace;

namespace {

// Compares exactly kLength bytes, so labels need no terminator but must be at least that long.
bool isLabel(const char* label, const char* other) { return std::memcmp(label, other, Label::kLength) == 0; }

Fault classifyFace(Element face, const WindowTest& window, int& viewClass) {
  int error = 0;
  Element designation = 0;
  FloatBox box;
  if (platform::giurec(face, designation, error) != 0) return {2, Status::WrongType};
  if (platform::ytvifa(designation, box, error) != 0) return {16, error};
  return window.classify(box, 3, viewClass);
}

/// Takes the faces of form `number` that are shown and may reach into the window.
Fault selectOfForm(Element solid, int number, Table<const ListedFace> faces, const WindowTest& window,
                   FaceSelection& selection) {
  // The box of the form is tested first, as one test may settle all its faces.
  int error = 0, formClass = ViewClass::Outside;
  FloatBox box;
  if (solen2(solid, number, box, error) != 0) return {15, error};
  if (const Fault fault = window.classify(box, 3, formClass)) return fault;

  for (const ListedFace& face : faces) {
    if (face.attribute & FaceBit::NotShown) continue;
    int faceClass = formClass;
    // Faces are tested singly only when the form crosses the window's limit and culling is on.
    // Otherwise each shares the class of its form: all shown faces of an inside form are taken,
    // none of an outside one.
    if (formClass == ViewClass::Crossing && run().options.cullFaces)
      if (const Fault fault = classifyFace(face.face, window, faceClass)) return fault;
    if (const Fault fault = faceClass != ViewClass::Outside ? selection.addFace(face) : Fault{}) return fault;
  }
  return {};
}

/// The kinds of the curves are asked for only when they are to decide the marks of the polylines.
Fault selectFaces(const HlrFrRecord& solid, const WindowTest& window, CurveKinds kinds, FaceSelection& selection) {
  constexpr int kOptions = platform::Listing::Curves | platform::Listing::OwnAttributes;
  int error = 0, formCount = 0;
  FaceSelection::Listing listing;
  std::optional<FormList> pieces;
  if (listFaces(solid.elem, solid.visual, kOptions, kinds, platform::data, listing.faces, platform::data,
                listing.curves, pieces, error))
    return {1, error};
  if (platform::sofrnx(solid.elem, formCount, error) != 0) return {10, error};
  // listFaces may already have built the list of forms; it is built here only if not.
  const FormList list = pieces ? std::move(*pieces) : piecesOf(solid.elem);
  if (list.error != 0) return {list.forms.empty() ? 12 : 13, list.error};

  const Table<const ListedFace> faces = listing.faces.table<ListedFace>();
  int number = 0, labels = 0, next = 1;
  for (Element form : list.forms) {
    // Shares out the faces by a running total of labels, which needs them in ascending order of
    // serial. With forms of 6 and 4 labels, serials 1 to 6 belong to the first and 7 to 10 to the
    // second. Faces with serials 1, 2, 5 and 8 give slices of three and one.
    labels += FaceLabelTable::of(form).size();
    const int first = next;
    while (faces.has(next) && faces[next].serial <= labels) ++next;
    if (const Fault fault = selectOfForm(solid.elem, ++number, faces.slice(first, next - first), window, selection))
      return fault;
    // Each form is closed in turn, even if none of its faces was taken. The curves wait until all
    // forms are done.
    if (const Fault fault = selection.endBody(form)) return fault;
  }
  return selection.addCurves(listing.curves.table<ListedCurve>());
}

/// The kinds of primitive that take over faces made elsewhere, so that the history cannot tell their fillets.
bool borrowsFaces(int subtype) {
  using namespace PrimitiveType;
  constexpr int kKinds[] = {Offset, Volume, Macro, Shell, Mirror, Thickness, Transformation, Import, FrinImport};
  return std::find(std::begin(kKinds), std::end(kKinds), subtype) != std::end(kKinds);
}

/// Whether the face on one side of a polyline has a shape that a fillet can have.
Fault hasRoundSurface(Element face, int side, bool& round) {
  using namespace platform;
  // The class of the surface decides if it is known. Only for an unknown class is a shape fitted
  // to the surface within the box of the face.
  int error = 0, type = 0, surfaceClass = SurfaceClass::Unknown;
  Element surface = 0, surfaceDesignation = 0, faceDesignation = 0;
  if (recfon(face, surface, type) != 0) return {17, Status::WrongType};
  if (giurec(surface, surfaceDesignation, error) != 0) return {19, error};
  if (ytlfch(surfaceDesignation, surfaceClass, error) != 0) return {18, error};
  round =
      surfaceClass >= SurfaceClass::Cone && surfaceClass <= SurfaceClass::Tube && surfaceClass != SurfaceClass::Plane;
  if (surfaceClass != SurfaceClass::Unknown) return {};

  FloatBox box;
  int shape = FittedShape::None;
  if (giurec(face, faceDesignation, error) != 0) return {21, error};
  if (ytvifa(faceDesignation, box, error) != 0) return {side == 0 ? 20 : 22, error};
  // A fit that fails is no fault; the face then counts as not round.
  round = ysizs1(surfaceDesignation, box, shape, error) == 0 && shape >= FittedShape::Cylinder &&
          shape <= FittedShape::Extrusion;
  return {};
}

/// The first side that comes from a fillet, or from a primitive that borrows its faces, decides.
Fault bordersOnFillet(Element solid, HlrPieceRecord& polyline, bool& fillet) {
  // The names of the polyline's two neighbours are read from the first face of its packed solid.
  const FaceName* names = FaceName::of(polyline.solid().faces().nth(1));
  // A name is passed over if its primitive is neither a fillet nor a borrower. A fillet settles
  // the answer at once. For a borrower, the surfaces on both sides are examined, and the loop ends
  // there whatever they show, without a look at the second name.
  for (const FaceName& name : {names[0], names[1]}) {
    // A wire has no second name, and a face may come from no primitive.
    if (name.irel < 1 || name.irel > parentCountOf(solid)) continue;
    const int subtype = subtypeOf(parentOf(solid, name.irel));
    fillet = subtype == PrimitiveType::Fillet;
    if (fillet) break;
    if (!borrowsFaces(subtype)) continue;
    // A side of 0 has no face and is skipped; one round side is enough.
    for (int side = 0; side < 2 && !fillet; ++side)
      if (const Fault fault = polyline.sides[side] != 0 ? hasRoundSurface(polyline.sides[side], side, fillet) : Fault{})
        return fault;
    break;
  }
  return {};
}

/// How many labels a faceted form takes: one for each face, and one for each border between two faces.
Fault countLabels(Element solid, int& state, int number, int& labels) {
  // The form is fetched with the caller's `state`, which solkgr has already used for its own form.
  int error = 0, borders = 0;
  Element form = 0;
  if (sofraa(solid, state, number, form, error) != 0) return {5, error};
  const BlockView block = blockOf(form, Block::Header);
  if (!block) return {6, Status::MissingBlock};
  const PackedPolySolid* record = PackedPolySolid::in(block);
  if (!record) return {3, Status::OutOfOrder};

  ScopedDescriptor edges{EntryKind::ofSize(sizeof(EdgeFaceRecord))};
  if (sorbon(*record, platform::data, edges, error) != 0) return {3, error};
  const Table<EdgeFaceRecord> records = edges.table<EdgeFaceRecord>(Origin::OneBelow);
  if (sornco(records.data(), records.size(), borders, error) != 0) return {4, error};
  // A form with 6 faces and 12 borders takes 18 labels.
  labels = record->faceCount + borders;
  return {};
}

}  // namespace

int soxnfr(const char* label, const HlrFrRecord& piece, int& placed, const Placement& placement, int& count,
           WorkArrayDescriptor& list, int& error, int) {
  const Report report = Report::icod("SOXNFR", error);
  // The three flags are nested: Project2 sets all of them, Project1 the last two, and Project only
  // the last.
  const bool hidesFilletBorders = isLabel(label, Label::Project2);
  const bool analyses = hidesFilletBorders || isLabel(label, Label::Project1);
  const bool projects = analyses || isLabel(label, Label::Project);
  count = 0;

  FaceSelection selection;
  // When projecting, chooseMark does not call markByKind, so the kinds need not be asked for.
  const CurveKinds kinds = projects ? CurveKinds::NotAsked : CurveKinds::Asked;
  if (const Fault fault = selectFaces(piece, {(placed & 1) != 0, placement}, kinds, selection))
    return report.fail(fault);

  // Without projection the kind of the curve gives the mark. With it, each polyline is Sharp,
  // except that Project2 turns borders of fillets into Facet. The lambda holds references to
  // locals, which is fine as makePieces uses it within this call.
  const auto chooseMark = [&](HlrPieceRecord& polyline, const ListedCurve& curve, int& mark) {
    bool fillet = false;
    const Fault fault = analyses ? bordersOnFillet(piece.elem, polyline, fillet) : Fault{};
    mark = !projects ? markByKind(curve) : fillet && hidesFilletBorders ? EdgeMark::Facet : EdgeMark::Sharp;
    return fault;
  };
  const Fineness fineness = Fineness::of(piece.elem, piece.type, {platform::DisplaySet::General});
  return report.finish(selection.makePieces(fineness, projects, chooseMark, count, list));
}

// Calls must run through the forms from 1 upwards with the same `graphic`, since each adds the
// labels of the form before. With forms of 18 and 10 labels the bases are 0, 18 and 28.
int solkgr(const HlrFrRecord& piece, const int& number, const WorkArrayDescriptor&, int& graphic,
           WorkArrayDescriptor& view, int& error) {
  const Report report = Report::icod("SOLKGR", error);
  int state = -1, labels = 0;
  Element form = 0;
  if (sofraa(piece.elem, state, number, form, error) != 0) return report.fail(1);
  const BlockView block = blockOf(form, Block::Header);
  if (!block) return report.fail(2, Status::MissingBlock);
  // The view carries list handle 0, as these forms belong to no piece list. It is set before the
  // labels are counted, so it has already moved if the count fails.
  view = viewOf(block, 0);

  if (const Fault fault = number > 1 ? countLabels(piece.elem, state, number - 1, labels) : Fault{})
    return report.fail(fault);
  // Number 1 starts the base afresh at 0, whatever the caller passed in.
  graphic = number > 1 ? graphic + labels : 0;
  return report.ok();
}

int socofr(PackedPolySolid& solid, const int& attribute, const int& face, int& error) {
  const Report report = Report::icod("SOCOFR", error);
  if (face < 0) return report.fail(1, Status::WrongType);
  // Negative counts are refused before the faces are walked or indexed.
  if (solid.vertexCount < 0 || solid.faceCount < 0) return report.fail(2, Status::WrongType);

  if (face == 0)
    for (PolyFace& each : solid.faces()) each.attribute = attribute;
  else if (face <= solid.faceCount)
    solid.faces().nth(face).attribute = attribute;
  return report.ok();
}

}  // namespace yelt
