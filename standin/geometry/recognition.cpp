/*
 * Names the simple shape of a surface in two independent ways. One reads the canonical kind stored
 * with the element and translates it. The other ignores that block: it collects points and normals
 * within a box and tests whether the normals meet in a point, run from one axis or at least stay
 * across one direction. Neither keeps any state between calls.
 */
#include "platform/recognition.h"

#include <algorithm>

#include "standin/answers.h"
#include "standin/geometry/records.h"
#include "standin/geometry/surface.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using standin::answer;
using standin::Surface;
using standin::SurfaceKind;

namespace {

struct Sample {
  Vec3 point, normal;
};

std::vector<Sample> samplesWithin(const Surface& surface, const FloatBox& box) {
  // These 25 places per patch stay off its edges, so neighbouring patches do not sample their
  // common edge twice.
  constexpr double kFractions[] = {0.05, 0.25, 0.5, 0.75, 0.95};
  const auto isInside = [&](const Vec3& point) {
    for (int axis = 0; axis < 3; ++axis)
      if (point[axis] < box.low(axis) || point[axis] > box.high(axis)) return false;
    return true;
  };
  std::vector<Sample> samples;
  for (int column : oneTo(surface.columns()))
    for (int row : oneTo(surface.rows()))
      for (double u : kFractions)
        for (double v : kFractions)
          if (const Vec3 point = surface.point({column, row}, {u, v}); isInside(point))
            samples.push_back({point, surface.normal({column, row}, {u, v})});
  return samples;
}

/// Whether all normals meet at one depth in a point, or with a unit `axis` in a line along it. `other` is the sample
/// that gives the radius together with the first.
bool haveOneCentre(const std::vector<Sample>& samples, const Sample& other, const Vec3& axis) {
  const Sample& first = samples.front();
  const Vec3 turn = other.normal - first.normal;
  // On a sphere, points differ by the radius times the difference of their normals. Points (5,0,0)
  // and (0,5,0) with normals (1,0,0) and (0,1,0) give 10 / 2 = 5. The radius is negative when
  // normals point inwards. The two normals must differ, which shapeThrough ensures.
  const double radius = dot(other.point - first.point, turn) / dot(turn, turn);
  return std::all_of(samples.begin(), samples.end(), [&](const Sample& sample) {
    const Vec3 miss = sample.point - first.point - radius * (sample.normal - first.normal);
    // What is left along the axis is forgiven, as points of a cylinder may lie anywhere along it.
    // A zero axis forgives nothing, which makes this the test for a sphere.
    return length(miss - dot(miss, axis) * axis) < pointTolerance();
  });
}

int shapeThrough(const std::vector<Sample>& samples) {
  constexpr double kLeastAngle = 1e-4;
  if (samples.empty()) return FittedShape::None;
  const auto across = [&](const Sample& sample) { return cross(samples.front().normal, sample.normal); };
  // The sample whose normal is nearest to a right angle with the first gives the steadiest radius
  // and axis.
  const Sample& widest = *std::max_element(samples.begin(), samples.end(), [&](const Sample& a, const Sample& b) {
    return length(across(a)) < length(across(b));
  });
  // All normals are parallel, as on a flat piece, so neither a radius nor an axis can be found.
  if (length(across(widest)) < kLeastAngle) return FittedShape::None;
  // Has to precede the axis test, which would reject a sphere because its normals lean out of any
  // one plane.
  if (haveOneCentre(samples, widest, {})) return FittedShape::Sphere;

  const Vec3 axis = normalized(across(widest));
  const auto leans = [&](const Sample& sample) { return std::abs(dot(sample.normal, axis)) > kLeastAngle; };
  if (std::any_of(samples.begin(), samples.end(), leans)) return FittedShape::None;
  return haveOneCentre(samples, widest, axis) ? FittedShape::Cylinder : FittedShape::Extrusion;
}

int classOf(SurfaceKind kind) {
  switch (kind) {
    case SurfaceKind::Sphere: return SurfaceClass::Sphere;
    case SurfaceKind::Cylinder: return SurfaceClass::Cylinder;
    case SurfaceKind::Cone: return SurfaceClass::Cone;
    case SurfaceKind::Torus: return SurfaceClass::Torus;
    default: return SurfaceClass::Unknown;
  }
}

}  // namespace

int ytlfch(const Element& surface, int& surfaceClass, int& error) {
  const std::optional<Surface> stored = Surface::of(surface);
  const SurfaceKind kind{standin::storedBlock(surface, Block::CanonicalKind).read<std::int16_t>(0)};
  // Being a plane outranks the stored kind. Kinds without a class of their own end as Unknown.
  surfaceClass = stored && stored->isPlane() ? SurfaceClass::Plane : classOf(kind);
  return answer(stored ? Status::Ok : Status::WrongType, error);
}

// None can mean a wrong element or just no match; error tells them apart.
int ysizs1(const Element& surface, const FloatBox& box, int& shape, int& error) {
  const std::optional<Surface> stored = Surface::of(surface);
  shape = stored ? shapeThrough(samplesWithin(*stored, box)) : FittedShape::None;
  return answer(stored ? Status::Ok : Status::WrongType, error);
}

}  // namespace yelt::platform
