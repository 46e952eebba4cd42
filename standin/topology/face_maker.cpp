/*
 * Builds faces from side curves so that coinciding boundaries end up on one edge. The planar and
 * window entries turn their input into loops of sides and hand them to `face`, which makes a link
 * for each side and then the face over these links. On the way a side is reduced to five points
 * and looked up among the edges met so far; a match lends its edge, a newcomer is added. The index
 * lives in the maker, so faces share edges when the same maker builds them.
 */
#include "standin/topology/face_maker.h"

#include <algorithm>

namespace yelt::standin {
namespace {

// Along no direction that a model is likely to repeat itself in. Its length is below 1.
double keyOf(const CurveIndex::Points& points) { return dot(points[2], {0.6180339, 0.4142135, 0.5772156}); }

template <class PointAt>
CurveIndex::Points sampled(PointAt pointAt) {
  return {pointAt(0), pointAt(0.25), pointAt(0.5), pointAt(0.75), pointAt(1)};
}

double gapTo(const Vec3& point, const SpaceCurve& curve) {
  return std::min(distance(point, pointAt(curve, 0)), distance(point, pointAt(curve, 1)));
}

void joinEndToEnd(std::vector<SpaceCurve>& loop) {
  // The first curve has no predecessor, so it is turned by looking ahead: its end must be the one
  // nearer to the second curve. With two curves, both ends meet the other and there is nothing to
  // choose. The rest chain from the end reached, so the first is settled before them.
  if (loop.size() > 2 && gapTo(pointAt(loop[0], 0), loop[1]) < gapTo(pointAt(loop[0], 1), loop[1]))
    loop[0] = reversed(loop[0]);
  for (std::size_t i = 1; i < loop.size(); ++i) {
    const Vec3 reached = pointAt(loop[i - 1], 1);
    if (distance(reached, pointAt(loop[i], 1)) < distance(reached, pointAt(loop[i], 0))) loop[i] = reversed(loop[i]);
  }
}

// Sums cross products over sixteen chords per curve, seen from the loop's start, which
// approximates twice the enclosed area as a vector. The curves must already run end to end.
bool turnsLeft(const std::vector<SpaceCurve>& loop, const Vec3& normal) {
  constexpr int kSteps = 16;
  const Vec3 origin = pointAt(loop.front(), 0);
  Vec3 area;
  for (const SpaceCurve& curve : loop)
    for (int i = 0; i < kSteps; ++i)
      area += cross(pointAt(curve, 1.0 * i / kSteps) - origin, pointAt(curve, (i + 1.0) / kSteps) - origin);
  return dot(area, normal) > 0;
}

Side projected(const SpaceCurve& curve, const Frame& plane) {
  Side side{curve, {}};
  for (Polynomial arc : curve) {
    arc.front() -= plane.origin;
    for (Vec3& coefficient : arc) coefficient = {dot(coefficient, plane.x), dot(coefficient, plane.y), 0};
    side.onSurface.push_back({{}, std::move(arc)});
  }
  return side;
}

}  // namespace

CurveIndex::Points CurveIndex::pointsOf(const SpaceCurve& curve) {
  return sampled([&](double fraction) { return pointAt(curve, fraction); });
}

CurveIndex::Points CurveIndex::pointsOf(const Curve& curve) {
  return sampled([&](double fraction) { return curve.pointAt(fraction); });
}

bool CurveIndex::isPoint(const Points& points) const {
  return std::all_of(points.begin(), points.end(), [&](const Vec3& p) { return distance(p, points[0]) <= tolerance_; });
}

std::optional<Use> CurveIndex::find(const Points& points) const {
  const auto coincide = [this](const Vec3& a, const Vec3& b) { return distance(a, b) <= tolerance_; };
  const double key = keyOf(points);
  if (!std::isfinite(key)) return {};
  // Points within the tolerance have keys within it too, as the key's direction is shorter than 1,
  // so no match lies outside this range. The middle point is the same both ways, so one entry
  // serves both directions.
  for (auto at = entries_.lower_bound(key - tolerance_); at != entries_.end() && at->first <= key + tolerance_; ++at) {
    const Entry& known = at->second;
    if (std::equal(points.begin(), points.end(), known.points.begin(), coincide)) return Use{known.element, 1};
    if (std::equal(points.begin(), points.end(), known.points.rbegin(), coincide)) return Use{known.element, -1};
  }
  return {};
}

void CurveIndex::add(const Points& points, Element element) {
  if (std::isfinite(keyOf(points))) entries_.emplace(keyOf(points), Entry{points, element});
}

Use FaceMaker::linkAlong(Element surface, const Side& side) {
  const CurveIndex::Points points = CurveIndex::pointsOf(side.inSpace);
  if (edges_.isPoint(points)) return {createLink(surface, side.onSurface, 0), 1};

  std::optional<Use> edge = edges_.find(points);
  if (!edge) {
    edge = {edgeOf(createCurve(side.inSpace)), 1};
    edges_.add(points, edge->element);
  }
  // A link runs the way of its edge: the curve on the surface is turned when the edge was first
  // met the other way, and the sense tells the loop so.
  return {createLink(surface, edge->sense > 0 ? side.onSurface : reversed(side.onSurface), edge->element), edge->sense};
}

Element FaceMaker::face(Element surface, const std::vector<std::vector<Side>>& loops) {
  std::vector<LoopUses> uses;
  for (const std::vector<Side>& loop : loops) {
    LoopUses& links = uses.emplace_back();
    for (const Side& side : loop) links.push_back(linkAlong(surface, side));
  }
  return createFace(uses);
}

Element FaceMaker::planarFace(const Vec3& normal, const std::vector<std::vector<SpaceCurve>>& loops) {
  const Polynomial& firstArc = loops.front().front().front();
  const Vec3 z = normalized(normal);
  // The first curve's starting direction gives the x axis, so it must be neither zero nor along
  // the normal. With normal (0, 0, 1) and direction (2, 0, 0), y is (0, 1, 0) and x is (1, 0, 0).
  const Vec3 y = normalized(cross(z, firstArc[1]));
  const Frame plane{cross(y, z), y, z, firstArc[0]};

  std::vector<std::vector<Side>> sides;
  for (std::vector<SpaceCurve> loop : loops) {
    joinEndToEnd(loop);
    const bool isOuter = sides.empty();
    // The outer loop has to turn left and the holes right. A hole that turns left gives true !=
    // false and is turned over, which takes both the order of its curves and the direction of
    // each.
    const bool turnOver = turnsLeft(loop, normal) != isOuter;
    if (turnOver) std::reverse(loop.begin(), loop.end());
    std::vector<Side>& around = sides.emplace_back();
    for (const SpaceCurve& curve : loop) around.push_back(projected(turnOver ? reversed(curve) : curve, plane));
  }
  return face(createPlane(plane), sides);
}

Element FaceMaker::windowFace(Element surface, const Window& window) {
  const SurfaceShape shape = shapeOfSurface(surface).value();
  // Counterclockwise in (u, v), which keeps the window on the left of its sides.
  const Vec2 corners[] = {window.low, {window.high.x, window.low.y}, window.high, {window.low.x, window.high.y}};
  std::vector<Side> sides;
  for (int i = 0; i < 4; ++i) sides.push_back(shape.isoCurve(corners[i], corners[(i + 1) % 4]));
  return face(surface, {sides});
}

Element FaceMaker::wholeFace(Element surface) {
  const Surface grid = Surface::of(surface).value();
  // Grid lines count from 1: three columns span u from 1 to 4.
  return windowFace(surface, {{1, 1}, {grid.columns() + 1.0, grid.rows() + 1.0}});
}

}  // namespace yelt::standin
