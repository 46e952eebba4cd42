/*
 * Pairs sample solids with a closed-form signed distance, sharp edges and circles, then checks a
 * drawing against them in two passes. The first samples the drawn lines, asks whether each point
 * lies on an outline, and compares its visibility with a ray march towards the eye. The second
 * goes the other way: it computes outline points from the shapes and demands a visible line over
 * those that the march finds visible. Instances must be added first, since a line's header finds
 * its owner by index among them. Points are held in the view frame and taken into a shape's own
 * frame to measure distances.
 */
#include "tests/visual/hidden_lines/providers/distance_oracle.h"

#include <algorithm>

#include "tests/fixture.h"

namespace yelt {
namespace {

using samples::Polygon;

constexpr double kSamples[] = {0.13, 0.52, 0.86};
constexpr double kFarAway = 1e9;

// Projects the point on the segment and clamps to its ends: from (6, 0, 0) to the segment (0, 0,
// 0)-(4, 0, 0), t is 1.5, cut to 1, and the gap is 2. For a segment of no length t is NaN, which
// fails t > 0, so the gap to its start is returned.
double gapToSegment(const Vec3& point, const Vec3& start, const Vec3& end) {
  const double t = dot(point - start, end - start) / squaredDistance(start, end);
  return distance(point, between(start, end, t > 0 ? std::min(t, 1.0) : 0));
}

// Negative inside by the even-odd rule, so a ring within a ring is a hole whichever way it runs.
double signedDistance(const std::vector<Polygon>& rings, double x, double y) {
  double gap = kFarAway;
  bool inside = false;
  for (const Polygon& ring : rings)
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Vec2 p = ring[i], q = ring[(i + 1) % ring.size()];
      gap = std::min(gap, gapToSegment({x, y, 0}, {p.x, p.y, 0}, {q.x, q.y, 0}));
      // Counts crossings of the ray towards +x. The strict comparison on both ends counts a shared
      // corner once, and skips level edges before the division by q.y - p.y.
      if ((p.y > y) != (q.y > y) && x < p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x)) inside = !inside;
    }
  return inside ? -gap : gap;
}

double radiusOf(const Vec3& point) { return std::hypot(point.x, point.y); }

std::vector<Vec3> rim(const Vec3& centre, double radius) {
  constexpr int kChords = 72;
  std::vector<Vec3> points;
  // The last point repeats the first, which closes the polyline: 73 points for 72 chords.
  for (int i = 0; i <= kChords; ++i)
    points.push_back(centre + radius * Vec3{std::cos(2 * kPi * i / kChords), std::sin(2 * kPi * i / kChords), 0});
  return points;
}

KnownShape extrusion(Element solid, const std::vector<Polygon>& rings, double height) {
  KnownShape shape{solid, [=](const Vec3& p) {
                     // The largest of the three gaps can fall short of the true distance but not
                     // exceed it: 3 beyond a side and 4 above the top gives 4, not 5. The march in
                     // judge relies on that to step without jumping into a solid.
                     return std::max({signedDistance(rings, p.x, p.y), -p.z, p.z - height});
                   }};
  for (const Polygon& ring : rings)
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Vec2 p = ring[i], q = ring[(i + 1) % ring.size()];
      // Bottom edge, upright at p, top edge. The upright at q comes with the next corner, so none
      // is listed twice.
      shape.sharpEdges.push_back({{q.x, q.y, 0}, {p.x, p.y, 0}, {p.x, p.y, height}, {q.x, q.y, height}});
    }
  return shape;
}

/// A circle of the profile, `mainRadius` from the axis, turned about it.
KnownShape roundProfile(Element solid, double mainRadius, double radius) {
  KnownShape shape{solid, [=](const Vec3& p) { return std::hypot(radiusOf(p) - mainRadius, p.z) - radius; }};
  for (double angle = 0.01; angle < 2 * kPi; angle += 0.1) {
    const Vec2 normal{std::cos(angle), std::sin(angle)};
    // Drops the part of the profile that lies across the axis. For a sphere, where mainRadius is
    // 0, that is the half with a negative cosine.
    if (const double reach = mainRadius + radius * normal.x; reach > 0)
      shape.parallels.push_back({{0, 0, radius * normal.y}, reach, normal});
  }
  return shape;
}

}  // namespace

KnownShape KnownShape::prism(const std::vector<Polygon>& rings, double height, bool faceted) {
  return extrusion((faceted ? samples::facetedPrism(rings, height) : samples::prism(rings, height)).solid, rings,
                   height);
}

KnownShape KnownShape::cone(double bottom, double top, double height) {
  const Element solid = (bottom == top ? samples::cylinder(top, height) : samples::cone(bottom, top, height)).solid;
  const double side = std::hypot(height, bottom - top);
  // The outward normal of the slanted side: radii 5 and 2 with height 4 give a side of 5 and the
  // normal (0.8, 0.6). On the top rim the side's gap is then 0.8 * (2 - 5) + 0.6 * 4 = 0.
  const Vec2 normal{height / side, (bottom - top) / side};
  KnownShape shape{solid, [=](const Vec3& p) {
                     return std::max({normal.x * (radiusOf(p) - bottom) + normal.y * p.z, -p.z, p.z - height});
                   }};
  shape.sharpEdges = {rim({}, bottom)};
  if (top > 0) shape.sharpEdges.push_back(rim({0, 0, height}, top));
  for (double t : kSamples) shape.parallels.push_back({{0, 0, t * height}, bottom + t * (top - bottom), normal});
  return shape;
}

KnownShape KnownShape::sphere(double radius) { return roundProfile(samples::sphere(radius).solid, 0, radius); }

KnownShape KnownShape::torus(double mainRadius, double sectionRadius) {
  return roundProfile(samples::torus(mainRadius, sectionRadius).solid, mainRadius, sectionRadius);
}

KnownShape KnownShape::drilledPlate(int n) {
  const double side = 20.0 * n;
  KnownShape shape = extrusion(samples::drilledPlate(n).solid, {{{0, 0}, {side, 0}, {side, side}, {0, side}}}, 10);
  // The slab's function is copied into the capture, because a call through shape.distance would by
  // then reach this lambda itself.
  shape.distance = [slab = shape.distance](const Vec3& p) {
    // The remainders measure from the nearest hole centre, so one formula serves all holes: x = 57
    // gives 7, from the centre at 50.
    return std::max(slab(p), 5 - std::hypot(std::remainder(p.x - 10, 20), std::remainder(p.y - 10, 20)));
  };
  for (double x = 10; x < side; x += 20)
    for (double y = 10; y < side; y += 20)
      for (double z : {0, 10}) shape.sharpEdges.push_back(rim({x, y, z}, 5));
  return shape;
}

// Dot products with the axes undo the rotation only because the axes are square to each other and
// of unit length.
Vec3 DistanceOracle::Instance::ownVector(const Vec3& v) const {
  return {dot(v, toView.xAxis), dot(v, toView.yAxis), dot(v, toView.zAxis)};
}

void DistanceOracle::add(KnownShape shape, const platform::Placement& own) {
  const platform::Placement& view = camera_.toView;
  instances_.push_back({std::move(shape),
                        {view.mapVector(own.xAxis), view.mapVector(own.yAxis), view.mapVector(own.zAxis),
                         view.mapPoint(own.translation)}});
}

Vec3 DistanceOracle::towardsEye(const Vec3& point) const {
  return camera_.perspective ? normalized(camera_.eye - point) : Vec3{0, 0, 1};
}

// Extends the line from the eye through the point to z = 0: with the eye at (0, 0, 10), the point
// (1, 0, 5) has the fraction 2 and lands on (2, 0, 0). A point level with the eye has no image.
Vec3 DistanceOracle::onPaper(const Vec3& point) const {
  if (!camera_.perspective) return {point.x, point.y, 0};
  return between(camera_.eye, point, camera_.eye.z / (camera_.eye.z - point.z));
}

/// A point is visible when its ray leaves its own solid without sinking in, and then stays clear of all.
DistanceOracle::Verdict DistanceOracle::judge(const Instance& owner, const Vec3& point) const {
  constexpr double kSceneDepth = 300;
  const Vec3 ray = towardsEye(point);
  const double reach = camera_.perspective ? distance(point, camera_.eye) : kSceneDepth;
  Verdict verdict = Verdict::Visible;
  for (const Instance& instance : instances_) {
    // The owner is told by its address, so callers must pass a reference into instances_ and not a
    // copy.
    bool leaving = &instance == &owner;
    double last = -kFarAway;
    // Steps by the last gap less the band, as no surface can be nearer than the gap; the floor of
    // half a band keeps the march moving along a surface.
    for (double t = 0; t < reach; t += std::max(last - band_, band_ / 2)) {
      const double gap = instance.distanceTo(point + t * ray);
      if (gap < -band_) return Verdict::Hidden;
      // While the ray leaves its own solid the gap may be small but must not shrink; afterwards,
      // coming within the band is enough for doubt. The march goes on, since a later solid may
      // still settle the point as hidden.
      if (leaving ? gap < last : gap < band_) verdict = Verdict::Unsure;
      leaving = leaving && gap < band_;
      last = gap;
    }
  }
  return verdict;
}

/// A silhouette of facets strays from the true one by half a facet, and so its ray only nearly grazes the solid.
bool DistanceOracle::isOnOutline(const Instance& owner, const Vec3& point) const {
  // The change of the gap per unit of way is the sine of the angle between ray and surface, so
  // 0.25 admits rays within about 14 degrees of the tangent.
  constexpr double kStep = 1e-4, kGrazing = 0.25;
  const Vec3 own = owner.ownPoint(point);
  for (const std::vector<Vec3>& edge : owner.shape.sharpEdges)
    for (std::size_t i = 1; i < edge.size(); ++i)
      if (gapToSegment(own, edge[i - 1], edge[i]) < band_) return true;
  const double gap = owner.distanceTo(point);
  return std::abs(gap) < band_ &&
         std::abs(owner.distanceTo(point + kStep * towardsEye(point)) - gap) < kGrazing * kStep;
}

std::vector<Vec3> DistanceOracle::outlinePointsOf(const Instance& owner) const {
  std::vector<Vec3> points;
  for (const std::vector<Vec3>& edge : owner.shape.sharpEdges)
    for (std::size_t i = 1; i < edge.size(); ++i)
      for (double t : kSamples) points.push_back(owner.toView.mapPoint(between(edge[i - 1], edge[i], t)));

  // On a parallel, the normal is square to the way to the eye where a * cos(angle - bearing) = b.
  for (const auto& [centre, radius, normal] : owner.shape.parallels) {
    const Vec3 eye = camera_.perspective ? owner.ownPoint(camera_.eye) - centre : owner.ownVector({0, 0, 1});
    // With the eye relative to the centre, normal · (eye - point) = 0 becomes a * cos(angle -
    // bearing) = b. For a cylinder of radius 5 and an eye 10 from its axis, a = 10 and b = 5, so
    // the silhouette lies 60 degrees to either side of the bearing. In a parallel view the point's
    // own offset drops out.
    const double a = normal.x * radiusOf(eye), b = (camera_.perspective ? normal.x * radius : 0) - normal.y * eye.z;
    // The circle then faces wholly towards the eye or wholly away. This also catches a view
    // straight along a cylinder, where a and b are both 0.
    if (std::abs(b) >= std::abs(a)) continue;
    for (double turn : {std::acos(b / a), -std::acos(b / a)}) {
      const double angle = std::atan2(eye.y, eye.x) + turn;
      points.push_back(owner.toView.mapPoint(centre + radius * Vec3{std::cos(angle), std::sin(angle), 0}));
    }
  }
  return points;
}

::testing::AssertionResult DistanceOracle::agreesWith(const samples::Drawing& drawing) const {
  using ::testing::AssertionFailure;
  using Line = samples::Drawing::Line;
  constexpr double kClearAngle = 0.2, kFacet = 1.5;
  if (drawing.status != 0) return AssertionFailure() << "status " << drawing.status;

  int judged = 0;
  for (const Line& line : drawing.lines)
    for (double t : kSamples) {
      const int number = drawing.headers[line.header].instance;
      const Instance& owner = instances_[number];
      const Vec3 point = between(line.start, line.end, t);
      if (!isOnOutline(owner, point)) return AssertionFailure() << "instance " << number << " has no edge at " << point;

      // Where the ray grazes its own solid, the facets may be turned either way.
      const bool grazes = owner.distanceTo(point + towardsEye(point)) < kClearAngle;
      const Verdict verdict = judge(owner, point);
      // A grazing point is skipped only when the march calls it visible; a hidden verdict still
      // counts.
      if (verdict == Verdict::Unsure || (verdict == Verdict::Visible && grazes)) continue;
      ++judged;
      if (line.visible != (verdict == Verdict::Visible))
        return AssertionFailure() << point << " of " << number << " is drawn " << (line.visible ? "visible" : "hidden");
    }
  // Keeps a drawing from passing because nearly all its points were skipped: 10 lines give 30
  // samples, of which at least 5 must be judged.
  if (judged < std::ssize(drawing.lines) / 2) return AssertionFailure() << "only " << judged << " points judged";

  const double* window = camera_.window;
  for (const Instance& owner : instances_)
    for (const Vec3& point : outlinePointsOf(owner)) {
      const Vec3 image = onPaper(point);
      // The margin of 1 leaves out points whose line may be cut off at the window's border.
      if (image.x < window[0] + 1 || image.x > window[1] - 1 || image.y < window[2] + 1 || image.y > window[3] - 1)
        continue;
      // A silhouette of facets may lie deeper than the true one, and so within a solid that this point is close to.
      const auto isClose = [&](const Instance& other) { return &other != &owner && other.distanceTo(point) < kFacet; };
      if (std::any_of(instances_.begin(), instances_.end(), isClose)) continue;
      const auto draws = [&](const Line& line) {
        // Compared on the paper, so depth is ignored; a line seen end-on shrinks to a point, which
        // gapToSegment accepts.
        return line.visible && gapToSegment(image, onPaper(line.start), onPaper(line.end)) < band_;
      };
      if (judge(owner, point) == Verdict::Visible && std::none_of(drawing.lines.begin(), drawing.lines.end(), draws))
        return AssertionFailure() << "instance " << &owner - instances_.data() << " is not drawn at " << point;
    }
  return ::testing::AssertionSuccess();
}

}  // namespace yelt
