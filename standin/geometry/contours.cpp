// The plane of a contour, found from points along its curves.
#include "platform/contours.h"

#include <algorithm>

#include "standin/answers.h"
#include "standin/geometry/wire.h"
#include "support/shared_blocks.h"

namespace yelt::platform {
namespace {

using standin::answer;

constexpr int kStepsPerArc = 16;

/// False when the element is no curve.
bool addPoints(Element element, std::vector<Vec3>& points) {
  const std::optional<standin::Curve> curve = standin::Curve::of(element);
  if (!curve) return false;
  // A curve of 3 arcs is cut into 48 steps and gives 49 points, both ends included.
  const int steps = kStepsPerArc * std::max(curve->arcCount(), 1);
  for (int step = 0; step <= steps; ++step) points.push_back(curve->pointAt(static_cast<double>(step) / steps));
  return true;
}

bool addContourPoints(Element element, std::vector<Vec3>& points) {
  const auto edges = standin::edgesOfWire(element);
  if (!edges) return addPoints(element, points);
  for (const standin::WireEdge& member : *edges) addPoints(member.edge, points);
  return true;
}

// The points must not be empty, since the iterator found is dereferenced; conton answers before
// that can happen.
template <class Measure>
Vec3 farthest(const std::vector<Vec3>& points, Measure measure) {
  return *std::max_element(points.begin(), points.end(),
                           [&](const Vec3& a, const Vec3& b) { return measure(a) < measure(b); });
}

}  // namespace

// The plane goes through three points far apart. Its normal is the one about which the contour runs anticlockwise.
int conton(const int& count, const Element* elements, const int& mode, int*, std::int16_t*, double* plane, int& error) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i)
    if (!addContourPoints(elements[i], points)) return answer(Status::WrongType, error);
  if (points.empty()) return answer(Status::WrongType, error);
  // In this mode plane is input as well: its six values are read as two points before the result
  // overwrites the first four.
  if (mode == kContourWithAxis) points.insert(points.end(), {Vec3::from(plane), Vec3::from(plane + 3)});

  const Vec3 origin = points.front();
  const Vec3 along = normalized(farthest(points, [&](const Vec3& p) { return distance(p, origin); }) - origin);
  // The point furthest from the line through the first two, which makes the normal as well
  // determined as these points allow.
  const Vec3 aside = farthest(points, [&](const Vec3& p) { return length(cross(along, p - origin)); }) - origin;
  if (length(cross(along, aside)) <= pointTolerance()) return answer(ContourShape::Straight, error);

  Vec3 area;
  // Sums to twice the enclosed area, along the normal. A unit square run anticlockwise in x and y
  // from its corner gives (0, 0, 2), so a negative dot product below means the normal must flip.
  for (std::size_t i = 1; i < points.size(); ++i) area += cross(points[i - 1] - origin, points[i] - origin);
  Vec3 normal = normalized(cross(along, aside));
  if (dot(normal, area) < 0) normal = -normal;
  normal.copyTo(plane);
  // Points p of the plane satisfy dot(normal, p) + plane[3] = 0. With normal (0, 0, 1) and an
  // origin at z = 5 this is -5. The plane is written for a warped contour too.
  plane[3] = -dot(normal, origin);

  const auto height = [&](const Vec3& p) { return std::abs(dot(normal, p - origin)); };
  return answer(height(farthest(points, height)) <= pointTolerance() ? ContourShape::Planar : ContourShape::Warped,
                error);
}

}  // namespace yelt::platform
