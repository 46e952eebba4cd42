/*
 * Reads lines, curves, conics and links straight from their stored blocks, evaluates and measures
 * them, and builds new ones from polynomials. Curve::of checks the blocks once; the evaluators
 * then cast the block pointer without looking again, so the block must stay in place and unchanged
 * while a Curve is in use. A place is an arc number with a parameter, and length, box and shape
 * work along the used portion, mostly span by span. Links and conics are evaluated through the
 * surface or plane that is their first parent. Creation runs the other way: elements are made and
 * chained, then their blocks are stored.
 */
#include "standin/geometry/curve.h"

#include <algorithm>

#include "platform/maths.h"
#include "standin/geometry/numerics.h"
#include "standin/geometry/records.h"

namespace yelt::standin {
namespace {

using platform::ArcListHead;
using platform::ArcRange;
using platform::ConicData;
using platform::LineData;
using platform::LinkArcHead;
using platform::SpaceArcHead;

struct LineRange {
  double start, end, spare;
};

int arcCountOf(const double* block) { return reinterpret_cast<const ArcListHead*>(block)->arcCount; }

template <class Head>
const Head& arcOf(const double* block, int arc) {
  // Arc numbers start at 1 and wrap: with 4 arcs, number 6 reads arc (5 % 4) + 1 = 2. The block
  // must hold at least one arc.
  return *reinterpret_cast<const Head*>(block + recordOffset(block, (arc - 1) % arcCountOf(block) + 1));
}

bool isEdge(int type) {
  return type == ElementType::LineEdge || type == ElementType::CurveEdge || type == ElementType::ConicEdge;
}

bool isCurve(int type) { return type == ElementType::Line || type == ElementType::Curve; }

// The first parent counts as the support; an element without parents has none.
std::optional<Surface> supportOf(Element element) {
  const std::vector<Entity::Parent>& parents = entity(element).parents;
  return parents.empty() ? std::nullopt : Surface::of(parents.front().element);
}

// Writes the head, then the arcs one after another through appendArc, and a range that uses them
// all, from arc 1 at 0 to the last arc at 1.
template <class Arc>
void storeArcs(Element element, const std::vector<Arc>& arcs, void (*appendArc)(std::vector<double>&, const Arc&)) {
  const auto count = static_cast<std::int16_t>(arcs.size());
  std::vector<double> block;
  appendHead(block, ArcListHead{count, {}});
  for (const Arc& arc : arcs) appendArc(block, arc);
  setBlock(element, Block::Header, block);
  setBlock(element, Block::Range, std::vector{ArcRange{1, count, 0, 0, 1}});
}

// The order is the number of coefficients, not the degree: a cubic has order 4 and adds 12 numbers
// to its head. They lie coordinate by coordinate, all x, then y, then z, as jet() reads them.
void appendSpaceArc(std::vector<double>& block, const Polynomial& arc) {
  const auto order = static_cast<std::int16_t>(arc.size());
  appendHead(block, SpaceArcHead{static_cast<std::int16_t>(SpaceArcHead::kUnits + 3 * order), order, 2, {}});
  appendCoordinates(block, arc, 3);
}

// Keeps the cell beside the coefficients, because u and v are only meaningful within it.
void appendCellArc(std::vector<double>& block, const CellArc& arc) {
  const auto order = static_cast<std::int16_t>(arc.uv.size());
  appendHead(block, LinkArcHead{static_cast<std::int16_t>(LinkArcHead::kUnits + 2 * order),
                                order,
                                {},
                                static_cast<std::int16_t>(arc.cell.column),
                                static_cast<std::int16_t>(arc.cell.row),
                                {}});
  appendCoordinates(block, arc.uv, 2);
}

// The limit of two full turns also bounds shapeOfConic to 8 arcs. A radius or angle that is not a
// number fails these tests.
bool isSoundConic(const ConicData& conic) {
  constexpr double kLongestTurn = 4 * kPi;
  return conic.radius > 0 && conic.secondRadius > 0 && std::abs(conic.end - conic.start) <= kLongestTurn;
}

/// Derivative `order` of a conic about its centre, in the axes of its plane.
Vec2 conicTerm(const ConicData& conic, double angle, int order) {
  Vec2 turn{std::cos(angle), std::sin(angle)};
  // Each derivative of (cos, sin) is the same vector a quarter turn further on, so the orders
  // repeat after four. At angle 0 the first derivative is (0, secondRadius), and so is the fifth.
  for (int k = 0; k < order % 4; ++k) turn = {-turn.y, turn.x};
  return {conic.radius * turn.x, conic.secondRadius * turn.y};
}

/// One Taylor series, about its middle, for each quarter turn or less.
SpaceCurve shapeOfConic(const ConicData& conic, const Surface& plane) {
  constexpr int kOrder = 14;
  // The small subtraction keeps rounding from adding an arc: a full turn gives 4, not 5, while 100
  // degrees gives 2. An empty range still gets one arc.
  const int arcs = std::max(1, static_cast<int>(std::ceil(std::abs(conic.end - conic.start) / (kPi / 2) - 1e-9)));
  const double step = (conic.end - conic.start) / arcs;
  const SurfaceJet centre = plane.jet({}, conic.centre);
  SpaceCurve shape;
  for (int arc = 0; arc < arcs; ++arc) {
    Polynomial series;
    double factor = 1;
    // The factor runs through step^k / k!, because k is raised inside the division. The series is
    // thus in fractions of the step, measured from the middle of the arc.
    for (int k = 0; k < kOrder; factor *= step / ++k) {
      const Vec2 term = factor * conicTerm(conic, conic.start + (arc + 0.5) * step, k);
      series.push_back(term.x * centre.du + term.y * centre.dv);
    }
    // The terms so far are relative to the centre, which belongs in the constant coefficient
    // alone.
    series.front() += centre.point;
    // Moves the parameter from -0.5 to 0.5 about the middle to the usual 0 to 1.
    shape.push_back(restricted(series, -0.5, 0.5));
  }
  return shape;
}

}  // namespace

// From arc 1 at 0.5 to arc 3 at 0.5 the total is 2, so fraction 0.5 gives 0.5 + 1 = 1.5, which is
// arc 2 at 0.5.
CurvePlace Portion::at(double fraction) const {
  const double total = end.arc - start.arc + end.t - start.t;
  const double along = start.t + fraction * total;
  // The cap keeps the end of the last arc at t = 1 instead of the start of an arc beyond it. It is
  // 0 for lines and conics, whose parameter may pass 1 without a change of arc.
  const int passed = along >= 1 ? static_cast<int>(std::min<double>(along, std::max(end.arc - start.arc, 0))) : 0;
  return {start.arc + passed, along - passed};
}

// Only the first and last arc can be cut short: arc 1 at 0.5 to arc 3 at 0.5 gives 0.5 to 1, 0 to
// 1 and 0 to 0.5.
std::vector<Span> Portion::spans() const {
  std::vector<Span> spans;
  for (int arc : Numbers{start.arc, end.arc})
    spans.push_back({arc, arc == start.arc ? start.t : 0, arc == end.arc ? end.t : 1});
  return spans;
}

// The v coefficients follow all the u coefficients, hence the offset by the order.
CellJet cellJetOf(const double* link, CurvePlace place) {
  const auto& arc = arcOf<LinkArcHead>(link, place.arc);
  const ScalarJet u = jetOf(arc.coefficients(), arc.order, place.t);
  const ScalarJet v = jetOf(arc.coefficients() + arc.order, arc.order, place.t);
  return {{arc.column, arc.row}, {u.value, v.value}, {u.first, v.first}, {u.second, v.second}};
}

CellPoint cellPointOf(const double* link, CurvePlace place) {
  const auto& arc = arcOf<LinkArcHead>(link, place.arc);
  return {
      {arc.column, arc.row},
      {valueOf(arc.coefficients(), arc.order, place.t), valueOf(arc.coefficients() + arc.order, arc.order, place.t)}};
}

std::optional<Curve> Curve::of(Element element) {
  // A curve element holds no geometry itself, so its edge is read in its place.
  if (isCurve(typeOfElement(element))) element = edgeOf(element);
  const int type = typeOfElement(element);
  const BlockView block = storedBlock(element, Block::Header);
  const BlockView range = storedBlock(element, Block::Range);
  const auto* reals = reinterpret_cast<const double*>(block.data());

  if (type == ElementType::LineEdge) {
    const auto* ends = range.record<LineRange>();
    if (!ends || !block.record<LineData>()) return {};
    return Curve{type, reals, {}, {{1, ends->start}, {1, ends->end}}};
  }

  if (type == ElementType::ConicEdge) {
    const auto* conic = block.record<ConicData>();
    const std::optional<Surface> plane = supportOf(element);
    // jet() and shape() dereference the plane without a test, so a conic that lacks one is refused
    // here.
    if (!conic || !isSoundConic(*conic) || !plane || !plane->isPlane()) return {};
    return Curve{type, reals, plane, {{1, conic->start}, {1, conic->end}}};
  }

  const int count = block.read<ArcListHead>(0).arcCount;
  const Portion portion = Portion::of(range.read<ArcRange>(0));
  // The end may pass the last arc by up to one round, for portions that cross the start of a
  // closed curve. A count of 0 always fails here, so arcOf never divides by zero.
  if (portion.start.arc < 1 || portion.end.arc < portion.start.arc || portion.end.arc > 2 * count) return {};
  if (type == ElementType::CurveEdge) {
    const auto isSound = [](const SpaceArcHead& arc) { return holdsCoefficients(arc, 3); };
    if (holdsRecords<SpaceArcHead>(block, count, isSound)) return Curve{type, reals, {}, portion};
  } else if (type == ElementType::Link) {
    const std::optional<Surface> surface = supportOf(element);
    const auto isSound = [&](const LinkArcHead& arc) {
      return holdsCoefficients(arc, 2) && surface->has({arc.column, arc.row});
    };
    // The surface must be tested first, because isSound dereferences it.
    if (surface && holdsRecords<LinkArcHead>(block, count, isSound)) return Curve{type, reals, surface, portion};
  }
  return {};
}

int Curve::arcCount() const {
  return type_ == ElementType::LineEdge || type_ == ElementType::ConicEdge ? 1 : arcCountOf(block_);
}

// For links only: it needs both the surface and the cells that their arcs name.
Vec3 Curve::surfaceNormal(CurvePlace place) const {
  const CellPoint at = cellPoint(place);
  return surface_->normal(at.cell, at.uv);
}

// Derivatives are by the parameter of the place itself: a length on a line, an angle on a conic,
// and 0 to 1 along any other arc.
CurveJet Curve::jet(CurvePlace place) const {
  if (type_ == ElementType::LineEdge) {
    const auto& line = *reinterpret_cast<const LineData*>(block_);
    return {line.point + place.t * line.direction, line.direction, {}};
  }
  if (type_ == ElementType::ConicEdge) {
    // A plane has constant du and dv, so the conic's own derivatives carry over without second
    // derivatives of the surface.
    const SurfaceJet plane = surface_->jet({}, conic().centre + conicTerm(conic(), place.t, 0));
    const Vec2 speed = conicTerm(conic(), place.t, 1), bend = conicTerm(conic(), place.t, 2);
    return {plane.point, speed.x * plane.du + speed.y * plane.dv, bend.x * plane.du + bend.y * plane.dv};
  }
  if (type_ == ElementType::Link) {
    const auto [cell, uv, speed, bend] = cellJet(place);
    const SurfaceJet s = surface_->jet(cell, uv);
    // The chain rule for a curve on a surface: the first three terms come from the surface's
    // bending, the last two from the curve's bending in u and v.
    return {s.point, speed.x * s.du + speed.y * s.dv,
            speed.x * speed.x * s.duu + 2 * speed.x * speed.y * s.duv + speed.y * speed.y * s.dvv + bend.x * s.du +
                bend.y * s.dv};
  }

  const auto& arc = arcOf<SpaceArcHead>(block_, place.arc);
  CurveJet jet;
  for (int axis = 0; axis < 3; ++axis) {
    const ScalarJet coordinate = jetOf(arc.coefficients() + std::ptrdiff_t{axis} * arc.order, arc.order, place.t);
    jet.point[axis] = coordinate.value;
    jet.first[axis] = coordinate.first;
    jet.second[axis] = coordinate.second;
  }
  return jet;
}

double Curve::length() const {
  if (type_ == ElementType::ConicEdge) return lengthOf(conic());
  double total = 0;
  // The nodes cover 0 to 1, so each span's width scales its sum; the absolute value keeps a range
  // that runs backwards positive. A line of unit direction used from 2 to 5 gives 3.
  for (const Span& span : portion_.spans())
    for (const GaussNode& node : gaussNodes())
      total += node.weight * std::abs(span.to - span.from) *
               yelt::length(jet({span.arc, span.from + node.t * (span.to - span.from)}).first);
  return total;
}

Box Curve::box() const {
  Box box = Box::empty();
  for (const Span& span : portion_.spans()) {
    const auto addPoint = [&](double t) { box.add(point({span.arc, t})); };
    addPoint(span.from);
    addPoint(span.to);
    // A line has its extremes at its ends.
    if (type_ == ElementType::LineEdge) continue;
    // The bias keeps the rounding noise of a constant coordinate from passing for a turn.
    const double bias = 1e-12 * yelt::length(jet({span.arc, (span.from + span.to) / 2}).first);
    // Between the ends, a coordinate is extreme where its derivative changes sign, so each axis is
    // searched by itself and every turn found joins the box.
    for (int axis = 0; axis < 3; ++axis)
      forEachSignChange(
          span.from, span.to,
          [&](double t) {
            return jet({span.arc, t}).first[axis] + bias;
          },
          addPoint);
  }
  return box;
}

// For edges only, since the last branch reads space arcs; a link goes through cellShape(). A line
// comes back as one arc over 0 to 1, its second coefficient being the whole way from start to end.
SpaceCurve Curve::shape() const {
  if (type_ == ElementType::LineEdge) return {{point(portion_.start), point(portion_.end) - point(portion_.start)}};
  if (type_ == ElementType::ConicEdge) return shapeOfConic(conic(), *surface_);
  SpaceCurve shape;
  for (const Span& span : portion_.spans()) {
    const auto& arc = arcOf<SpaceArcHead>(block_, span.arc);
    shape.push_back(restricted(readCoordinates(arc.coefficients(), arc.order, 3), span.from, span.to));
  }
  return shape;
}

CellCurve Curve::cellShape() const {
  CellCurve shape;
  for (const Span& span : portion_.spans()) {
    const auto& arc = arcOf<LinkArcHead>(block_, span.arc);
    shape.push_back(
        {{arc.column, arc.row}, restricted(readCoordinates(arc.coefficients(), arc.order, 2), span.from, span.to)});
  }
  return shape;
}

double lengthOf(const Polynomial& arc) {
  Polynomial derivative;
  for (std::size_t k = 1; k < arc.size(); ++k) derivative.push_back(static_cast<double>(k) * arc[k]);
  double total = 0;
  for (const GaussNode& node : gaussNodes()) total += node.weight * length(valueAt(derivative, node.t));
  return total;
}

double lengthOf(const ConicData& conic) {
  // The speed along a conic with unequal radii is no polynomial, so the nodes are applied to short
  // stretches: a full turn is taken 22.5 degrees at a time.
  constexpr int kStretches = 16;
  const double step = (conic.end - conic.start) / kStretches;
  double total = 0;
  for (int stretch = 0; stretch < kStretches; ++stretch)
    for (const GaussNode& node : gaussNodes())
      total += node.weight * std::abs(step) * length(conicTerm(conic, conic.start + (stretch + node.t) * step, 1));
  return total;
}

// An edge stands for itself. A link walks along its chain past the other links until it meets the
// edge; coming back to itself means that there is none, and the result is 0.
Element edgeOf(Element element) {
  Element edge = element;
  if (isCurve(typeOfElement(element))) {
    edge = nextOnChain(Chain::Members, element);
  } else if (typeOfElement(element) == ElementType::Link) {
    do edge = nextOnChain(Chain::EdgeLinks, edge);
    while (edge != element && typeOfElement(edge) == ElementType::Link);
  }
  return isEdge(typeOfElement(edge)) ? edge : 0;
}

Element curveOf(Element element) {
  const Element edge = edgeOf(element);
  const Element curve = edge == 0 ? 0 : nextOnChain(Chain::Members, edge);
  const int type = typeOfElement(curve);
  // The chain may lead to an indirection, whose subtype is then tested in place of its type.
  return isCurve(type == ElementType::Indirection ? entity(curve).subtype : type) ? curve : 0;
}

std::vector<Element> linksOf(Element edge) {
  std::vector<Element> links;
  // The same variable is the link to continue from and the one found, and 0 asks for the first. A
  // nonzero return ends the list.
  for (Element link = 0; platform::lecchn(Chain::EdgeLinks, edge, link, link) == 0;) links.push_back(link);
  return links;
}

Element createCurve(const SpaceCurve& shape) {
  const bool isLine = shape.size() == 1 && shape.front().size() == 2;
  const Element curve = create(isLine ? ElementType::Line : ElementType::Curve);
  const Element edge = create(isLine ? ElementType::LineEdge : ElementType::CurveEdge);
  entity(curve).visual = kShownVisual;
  appendToChain(Chain::Members, curve, edge);
  if (isLine) {
    const Polynomial& line = shape.front();
    // The direction is stored with length 1 and the length goes into the range: a second
    // coefficient of (0, 3, 4) becomes direction (0, 0.6, 0.8) with parameters 0 to 5.
    setBlock(edge, Block::Header, std::vector{LineData{normalized(line[1]), line[0]}});
    setBlock(edge, Block::Range, std::vector{LineRange{0, length(line[1]), 0}});
  } else {
    storeArcs(edge, shape, appendSpaceArc);
    // Must follow storeArcs, because it reads the stored arcs back.
    storeJunctionGaps(edge);
  }
  return curve;
}

Element createCurveOn(Element edge) {
  const Element curve = create(typeOfElement(edge) == ElementType::LineEdge ? ElementType::Line : ElementType::Curve);
  entity(curve).visual = kShownVisual;
  appendToChain(Chain::Members, curve, edge);
  return curve;
}

void storeJunctionGaps(Element edge) {
  const std::optional<Curve> curve = Curve::of(edge);
  // Starts as zeros, and the loop leaves the last entry so: 3 arcs give two gaps and a 0. An edge
  // that cannot be read gets a single 0.
  std::vector<float> gaps(curve ? curve->arcCount() : 1);
  for (int arc = 1; arc < std::ssize(gaps); ++arc)
    gaps[arc - 1] = static_cast<float>(distance(curve->point({arc, 1}), curve->point({arc + 1, 0})));
  setBlock(edge, Block::Lengths, gaps);
}

Element createLink(Element surface, const CellCurve& shape, Element edge) {
  const Element link = create(ElementType::Link);
  // Curve::of finds the surface of a link through this parent and refuses a link without it.
  addParent(link, surface);
  storeArcs(link, shape, appendCellArc);
  if (edge != 0) appendToChain(Chain::EdgeLinks, edge, link);
  return link;
}

}  // namespace yelt::standin
