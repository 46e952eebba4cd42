// Stored lines, curves and links, read in place.
//
// A curve element (type 2 or 3) has its edge (246 to 248), which holds the geometry, first on its chain 122. The links
// that use an edge share its chain 124, run in its direction, and have their surface as their parent.
// Block 2 of a line edge is a LineData; its block 3 starts with the parameters of its two ends.
#pragma once

#include <optional>

#include "platform/curves.h"
#include "standin/geometry/surface.h"

namespace yelt::standin {

/// A place on a curve. Arcs run from 0 to 1; a line is one arc, whose parameter is a length, and so is a
/// conic, with an angle.
struct CurvePlace {
  int arc = 1;
  double t = 0;
};

/// The used part of one arc.
struct Span {
  int arc;
  double from, to;
};

struct Portion {
  CurvePlace start, end;

  static Portion of(const platform::ArcRange& range) {
    return {{range.firstArc, range.start}, {range.lastArc == 0 ? range.firstArc : range.lastArc, range.end}};
  }
  /// The place at a fraction of the portion, all arcs counting alike.
  YELT_HOST_API CurvePlace at(double fraction) const;
  YELT_HOST_API std::vector<Span> spans() const;
};

struct CurveJet {
  Vec3 point, first, second;
};

struct CellJet {
  Cell cell;
  Vec2 uv, first, second;
};

struct CellPoint {
  Cell cell;
  Vec2 uv;
};

/// The parameters along a link, whose block 2 is trusted.
YELT_HOST_API CellJet cellJetOf(const double* link, CurvePlace place);
/// The place alone, to the same bits as cellJetOf() gives it, and cheaper.
YELT_HOST_API CellPoint cellPointOf(const double* link, CurvePlace place);

class YELT_HOST_API Curve {
 public:
  /// None unless the element is an edge, the curve element of one, or a link, and its blocks are sound.
  static std::optional<Curve> of(Element element);
  /// A view of the trusted block 2 of an element of that type. A link needs its surface, a conic its plane.
  Curve(int type, const double* block, std::optional<Surface> surface = {}, Portion portion = {})
      : type_(type), block_(block), surface_(surface), portion_(portion) {}

  int type() const { return type_; }
  int arcCount() const;
  const Portion& portion() const { return portion_; }
  /// For a link.
  const Surface& surface() const { return *surface_; }
  CellJet cellJet(CurvePlace place) const { return cellJetOf(block_, place); }
  CellPoint cellPoint(CurvePlace place) const { return cellPointOf(block_, place); }
  Vec3 surfaceNormal(CurvePlace place) const;

  /// Arc numbers past the last go round again.
  CurveJet jet(CurvePlace place) const;
  Vec3 point(CurvePlace place) const { return jet(place).point; }
  Vec3 pointAt(double fraction) const { return point(portion_.at(fraction)); }

  double length() const;
  Box box() const;

  /// The used part read back: of an edge, and of a link. A conic is approximated, to about 1e-12 of its radius.
  SpaceCurve shape() const;
  CellCurve cellShape() const;

 private:
  const platform::ConicData& conic() const { return *reinterpret_cast<const platform::ConicData*>(block_); }

  int type_;
  const double* block_;
  std::optional<Surface> surface_;
  Portion portion_;
};

YELT_HOST_API double lengthOf(const Polynomial& arc);
double lengthOf(const platform::ConicData& conic);

/// The edge (246, 247 or 248) that a link, a curve element or an edge stands for; 0 when there is none.
YELT_HOST_API Element edgeOf(Element element);
/// The curve element (2 or 3) of that edge; 0 when there is none.
YELT_HOST_API Element curveOf(Element element);
/// The links that use an edge, oldest first.
YELT_HOST_API std::vector<Element> linksOf(Element edge);

/// A curve element with its edge: a line when the shape is one arc of two coefficients. Returns the curve element.
YELT_HOST_API Element createCurve(const SpaceCurve& shape);
/// The curve element for an edge that has none.
Element createCurveOn(Element edge);
/// Works out block 45 of a curve edge: the gap after each arc, and none after the last.
void storeJunctionGaps(Element edge);
/// A link on a plane or surface, put on the chain of `edge` unless that is 0.
YELT_HOST_API Element createLink(Element surface, const CellCurve& shape, Element edge);

}  // namespace yelt::standin
