// What the providers of meshed elements share: how finely to mesh, which faces, and what their pieces are told then.
#pragma once

#include <initializer_list>

#include "platform/topology.h"
#include "support/report.h"
#include "support/work_array.h"
#include "visual/hidden_lines/records.h"

namespace yelt::hlr {

/// A value of 0 leaves the choice to the mesher.
struct Fineness {
  double sag = 0;
  double step = 0;

  /// From the element's own sets of display parameters, or else from those of its type; a later set takes precedence.
  static Fineness of(Element element, int type, std::initializer_list<int> sets);
};

/// Where the boxes of one instance lie with respect to the window.
struct WindowTest {
  bool placed;
  const Placement& placement;

  /// Gives a ViewClass. A failure to project the box is at `step`.
  Fault classify(FloatBox box, int step, int& viewClass) const;
};

/// Gives all those edges of a polyline piece that are marked like its first another mark. A wire has none.
void remarkEdges(HlrPieceRecord& polyline, int mark);

/// The mark of a polyline by its curve's kind alone: one between tangent faces is drawn only as a silhouette.
int markByKind(const platform::ListedCurve& curve);

/// The faces of one element that are to be meshed, body by body, and the curves around all its faces.
class FaceSelection {
 public:
  /// Faces and curves, to be listed in `data` by `sorfcb` or `sorskb`.
  struct Listing {
    ScopedDescriptor faces{EntryKind::ofSize(sizeof(platform::ListedFace))};
    ScopedDescriptor curves{EntryKind::ofSize(sizeof(platform::ListedCurve))};
  };

  Fault addFace(const platform::ListedFace& face);
  /// Says whose the faces are that were added since the last body. One without faces is left out.
  Fault endBody(Element body);
  Fault addCurves(Table<const platform::ListedCurve> curves);

  /// Makes the pieces and, if asked, tells the polylines the names of their faces. Each face piece is numbered with
  /// its serial. A polyline gets the number and the attribute of its curve, and the mark that
  /// `chooseMark(piece, curve, mark)` sets. After a failure `list` is empty.
  template <class ChooseMark>
  Fault makePieces(Fineness fineness, bool named, ChooseMark chooseMark, int& count, WorkArrayDescriptor& list) {
    count = 0;
    if (faces_.empty()) return {};
    Fault fault = mesh(fineness, named, list);
    if (!fault) fault = labelPolylines(listAt(list), chooseMark);
    if (fault) {
      platform::detes64(list.handle);
      list = {.start = 0, .kind = EntryKind::Bits64};
    } else {
      count = listAt(list).pieceCount();
    }
    return fault;
  }

 private:
  Fault mesh(Fineness fineness, bool named, WorkArrayDescriptor& list);
  /// The record that has the curve's number; null for a curve that is not listed.
  const platform::ListedCurve* numberedCurve(Element curve) const;
  static Fault label(HlrPieceRecord& polyline, const platform::ListedCurve& curve, int mark);

  template <class ChooseMark>
  Fault labelPolylines(const HlrPieceList& pieces, ChooseMark chooseMark) const {
    for (HlrPieceRecord& polyline : pieces.polylines()) {
      const platform::ListedCurve* curve = numberedCurve(polyline.identifier);
      if (!curve) continue;
      int mark = EdgeMark::Sharp;
      if (const Fault fault = chooseMark(polyline, *curve, mark)) return fault;
      if (const Fault fault = label(polyline, *curve, mark)) return fault;
    }
    return {};
  }

  WorkArray<Element> bodies_;
  WorkArray<int> faceCounts_;
  int facesOfEndedBodies_ = 0;
  WorkArray<Element> faces_;
  WorkArray<int> serials_, attributes_;
  WorkArray<platform::ListedCurve> curves_;  ///< the numbered records only
};

}  // namespace yelt::hlr
