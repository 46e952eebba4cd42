/*
 * Collects the faces and curves of an element, has the faces meshed in one call, and ties the
 * resulting pieces back to the listed numbers and attributes. Faces come in through addFace(), and
 * endBody() must follow the last face of a body so that the mesher learns whose they are. mesh()
 * then also sorts the curves, which the search for a polyline's curve depends on. Beside this
 * stand helpers that choose the fineness, test boxes against the window and mark edges.
 */
#include "visual/hidden_lines/providers/face_selection.h"

#include <algorithm>

#include "faceted/cut/subsets.h"
#include "history/forms/label_queries.h"
#include "platform/faceting.h"
#include "support/status.h"
#include "visual/hidden_lines/boxes.h"
#include "visual/hidden_lines/providers/meshed_pieces.h"
#include "visual/hidden_lines/providers/providers.h"

namespace yelt::hlr {

using platform::ListedCurve;

// Goes set by set, not element first: a later set found just on the type still comes after an
// earlier one found on the element.
Fineness Fineness::of(Element element, int type, std::initializer_list<int> sets) {
  Fineness fineness;
  for (int set : sets)
    if (platform::vi173r(element, set, fineness.sag, fineness.step) != 0)
      platform::vi173s(type, set, fineness.sag, fineness.step);
  return fineness;
}

// `box` is a copy because placeBox() moves it in place.
Fault WindowTest::classify(FloatBox box, int step, int& viewClass) const {
  int error = 0;
  FloatBox projected;
  if (placeBox(box, placed, placement, error) != 0) return {7, error};
  return vshbe1(box, projected, viewClass, error) != 0 ? Fault{step, error} : Fault{};
}

void remarkEdges(HlrPieceRecord& polyline, int mark) {
  // The first edge's old mark is passed as a copy, since the call rewrites the record that it
  // comes from.
  const Table<PolyEdge> edges = polyline.solid().edges();
  if (!edges.empty() && edges[1].mark != mark) somrbr(int{edges[1].mark}, mark, edges.size(), edges.data());
}

int markByKind(const ListedCurve& curve) {
  return curve.kind == platform::CurveKind::Sharp ? EdgeMark::Sharp : EdgeMark::Facet;
}

// The three arrays run in parallel, one entry for each face, and mesh() hands them over as such.
Fault FaceSelection::addFace(const platform::ListedFace& face) {
  const bool added = faces_.append(face.face) && serials_.append(face.serial) && attributes_.append(face.attribute);
  return added ? Fault{} : Fault{5, Status::NoMemory};
}

Fault FaceSelection::endBody(Element body) {
  // The faces added since the last call: with 6 faces at the first body's end and 10 at the
  // second's, the counts are 6 - 0 = 6 and 10 - 6 = 4.
  const int count = faces_.size() - std::exchange(facesOfEndedBodies_, faces_.size());
  return count == 0 || (bodies_.append(body) && faceCounts_.append(count)) ? Fault{} : Fault{11, Status::NoMemory};
}

Fault FaceSelection::addCurves(Table<const ListedCurve> curves) {
  for (const ListedCurve& curve : curves)
    if (curve.number != 0 && !curves_.append(curve)) return {5, Status::NoMemory};
  return {};
}

Fault FaceSelection::mesh(Fineness fineness, bool named, WorkArrayDescriptor& list) {
  int error = 0;
  ScopedDescriptor names;
  if (named &&
      solfej(bodies_.size(), faceCounts_.data(), bodies_.data(), faces_.data(), platform::data, names, error) != 0)
    return {14, error};
  if (yszhlr(bodies_.size(), bodies_.data(), faces_.data(), faceCounts_.data(), named, attributes_.data(),
             names.table<int>().data(), serials_.data(), fineness.sag, fineness.step, platform::data, list, error) != 0)
    return {6, error};

  // A piece that already has a number keeps it. The others take the serials in order, passing over
  // zeros, so a nonzero serial must be left for each of them.
  int face = 0;
  for (HlrPieceRecord& piece : listAt(list).faces())
    while (piece.number == 0) piece.number = serials_[++face];
  std::stable_sort(curves_.begin(), curves_.end(), [](const auto& a, const auto& b) { return a.curve < b.curve; });
  return {};
}

// Needs the order made by mesh(). As that sort is stable, the record added first is found if a
// curve was added more than once.
const ListedCurve* FaceSelection::numberedCurve(Element curve) const {
  const ListedCurve* found = std::partition_point(curves_.begin(), curves_.end(),
                                                  [=](const ListedCurve& other) { return other.curve < curve; });
  return found != curves_.end() && found->curve == curve ? found : nullptr;
}

Fault FaceSelection::label(HlrPieceRecord& polyline, const ListedCurve& curve, int mark) {
  int error = 0;
  polyline.number = curve.number;
  remarkEdges(polyline, mark);
  return socofr(polyline.solid(), curve.attribute, 1, error) != 0 ? Fault{9, error} : Fault{};
}

}  // namespace yelt::hlr
