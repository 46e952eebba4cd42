/*
 * Checks a hidden-line drawing by casting rays from sample points towards the eye. Solids are
 * added first and become polygons and edges in view coordinates, which `agreesWith` then compares
 * with the drawing. The comparison goes both ways: drawn lines must lie on known edges with the
 * right visibility, and required edges must have been drawn. Points too close to a border or plane
 * to be decided count as unsure, and too many of them fail the check.
 */
#include "tests/visual/hidden_lines/ray_oracle.h"

#include <algorithm>

#include "tests/fixture.h"

namespace yelt {
namespace {

constexpr double kSamples[] = {0.03, 0.27, 0.52, 0.71, 0.96};

double distanceToSegment(const Vec3& point, const Vec3& start, const Vec3& end) {
  // For a segment of no length this is 0 / 0, which is not a number; the test `t > 0` is then
  // false and the distance to `start` is taken.
  const double t = dot(point - start, end - start) / squaredDistance(start, end);
  return distance(point, between(start, end, t > 0 ? std::min(t, 1.0) : 0));
}

}  // namespace

void RayOracle::add(const PackedPolySolid& solid, const platform::Placement& placement) {
  const auto inView = [&](int vertex) { return camera_.toView.mapPoint(placement.mapPoint(solid.vertices()[vertex])); };
  // Edges are numbered from 1, so entry 0 stays empty.
  std::vector<std::vector<double>> slopes(solid.edgeCount + 1);  // of the polygons along each edge, towards the eye
  for (const PolyFace& face : solid.faces())
    for (const PolyLoop& loop : face.loops()) {
      Polygon& polygon = polygons_.emplace_back();
      polygon.normal = normalized(camera_.toView.mapVector(placement.mapVector(loop.normal)));
      for (const PolyRun& run : loop.runs())
        for (int edge : run.edges()) {
          // The ends are taken as stored and not in the direction of the loop, which does no harm
          // as `judge` only counts crossings.
          polygon.sides.emplace_back(inView(solid.edges()[edge].a), inView(solid.edges()[edge].b));
          slopes[edge].push_back(dot(polygon.normal, towardsEye(polygon.sides.back().first)));
        }
    }

  for (int number : solid.edges().numbers()) {
    const PolyEdge& edge = solid.edges()[number];
    const std::vector<double>& slope = slopes[number];
    const bool sharp = edge.mark == 0 || slope.size() < 2;
    const bool grazing = !sharp && std::min(std::abs(slope[0]), std::abs(slope[1])) < 0.01;
    // A smooth edge is an outline where one polygon faces the eye and the other does not: slopes
    // 0.5 and -0.3 keep it, 0.5 and 0.3 do not. With 0.005 and 0.3 it is too close to tell, so it
    // may be drawn but is not required.
    if (sharp || grazing || slope[0] * slope[1] < 0) edges_.push_back({inView(edge.a), inView(edge.b), !grazing});
  }
}

Vec3 RayOracle::towardsEye(const Vec3& point) const {
  return camera_.perspective ? normalized(camera_.eye - point) : Vec3{0, 0, 1};
}

Vec3 RayOracle::onPaper(const Vec3& point) const {
  if (!camera_.perspective) return {point.x, point.y, 0};
  // Follows the ray from the eye to the plane z = 0. With the eye at z = 10, a point at z = 5 is
  // moved to twice its distance from the eye.
  return between(camera_.eye, point, camera_.eye.z / (camera_.eye.z - point.z));
}

bool RayOracle::isWellInView(const Vec3& point) const {
  constexpr double kMargin = 0.01;
  if (camera_.perspective && point.z > camera_.eye.z - kMargin) return false;
  const Vec3 image = onPaper(point);
  const double* window = camera_.window;
  return image.x > window[0] + kMargin && image.x < window[1] - kMargin && image.y > window[2] + kMargin &&
         image.y < window[3] - kMargin;
}

RayOracle::Verdict RayOracle::judge(const Vec3& point, double band) const {
  constexpr double kOnPlane = 1e-7;
  const Vec3 ray = towardsEye(point);
  Verdict verdict = Verdict::Visible;
  for (const Polygon& polygon : polygons_) {
    const double height = dot(polygon.normal, polygon.sides[0].first - point), slope = dot(polygon.normal, ray);
    // Skips polygons through the point itself and planes behind it. A product above 0 also means
    // that the slope is not 0, so the division below is possible.
    if (std::abs(height) < kOnPlane || height * slope <= 0) continue;
    const Vec3 hit = point + height / slope * ray;
    if (camera_.perspective && hit.z >= camera_.eye.z) continue;

    const Vec3 u = normalized(polygon.sides[0].second - polygon.sides[0].first), v = cross(polygon.normal, u);
    bool inside = false;
    double clearance = 1e300;
    for (const auto& [a, b] : polygon.sides) {
      const Vec2 p{dot(a - hit, u), dot(a - hit, v)}, q{dot(b - hit, u), dot(b - hit, v)};
      // An odd number of crossings means inside, which leaves holes out because their sides are in
      // the same list. From (1, 2) to (3, -2) the crossing is at 1 + 2 / 4 * 2 = 2, to the right,
      // so it counts.
      if ((p.y > 0) != (q.y > 0) && p.x + p.y / (p.y - q.y) * (q.x - p.x) > 0) inside = !inside;
      // The distance shrinks with the slope, since a polygon seen at a slant looks narrower.
      clearance = std::min(clearance, distanceToSegment(hit, a, b) * std::abs(slope));
    }
    if (inside && clearance > band && std::abs(height) > band) return Verdict::Hidden;
    // The loop goes on after an unsure polygon because a later one may still hide the point for
    // certain.
    if (inside || clearance <= band) verdict = Verdict::Unsure;
  }
  return verdict;
}

::testing::AssertionResult RayOracle::agreesWith(const samples::Drawing& drawing, bool withHidden, double band) const {
  using ::testing::AssertionFailure;
  if (drawing.status != 0) return AssertionFailure() << "status " << drawing.status;

  int samples = 0, judged = 0;
  for (const samples::Drawing::Line& line : drawing.lines)
    for (double t : kSamples) {
      const Vec3 point = between(line.start, line.end, t);
      const auto holds = [&](const Edge& edge) { return distanceToSegment(point, edge.start, edge.end) < 1e-5; };
      if (std::none_of(edges_.begin(), edges_.end(), holds)) return AssertionFailure() << "no edge at " << point;
      const Verdict verdict = judge(point, band);
      ++samples;
      judged += verdict != Verdict::Unsure;
      // Unsure points pass either way, but if hidden lines were not asked for, any hidden line is
      // an error.
      if (verdict == (line.visible ? Verdict::Hidden : Verdict::Visible) || (!line.visible && !withHidden))
        return AssertionFailure() << point << " is drawn " << (line.visible ? "visible" : "hidden");
    }
  if (judged < 0.8 * samples) return AssertionFailure() << "only " << judged << " of " << samples << " points judged";

  for (const Edge& edge : edges_)
    for (double t : kSamples) {
      const Vec3 point = between(edge.start, edge.end, t);
      if (!edge.required || !isWellInView(point)) continue;
      const auto draws = [&, image = onPaper(point)](const samples::Drawing::Line& line) {
        // Lines are compared on paper, so an edge also counts as drawn when another line covers
        // its image.
        return distanceToSegment(image, onPaper(line.start), onPaper(line.end)) < band;
      };
      // Without hidden lines, only points that are surely visible have to be drawn.
      if ((withHidden || judge(point, band) == Verdict::Visible) &&
          std::none_of(drawing.lines.begin(), drawing.lines.end(), draws))
        return AssertionFailure() << "the edge through " << point << " is missing";
    }
  return ::testing::AssertionSuccess();
}

}  // namespace yelt
