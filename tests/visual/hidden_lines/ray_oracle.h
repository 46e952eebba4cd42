// Judges a drawing by casting a ray from each of many points to the eye, against every polygon of the scene. It shares
// no code and no method with the engine.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "faceted/packed_solid.h"
#include "samples/scene_motor.h"

namespace yelt {

class RayOracle {
 public:
  explicit RayOracle(const samples::Camera& camera) : camera_(camera) {}

  void add(const PackedPolySolid& solid, const platform::Placement& placement = {});

  /// Every line lies on a sharp edge or a silhouette, and is visible or hidden as the rays say; and none of those edges
  /// is missing within the window. Points within `band` of a boundary are not judged, but most must be.
  ::testing::AssertionResult agreesWith(const samples::Drawing& drawing, bool withHidden, double band = 0.002) const;

 private:
  enum class Verdict { Visible, Hidden, Unsure };

  // In view coordinates.
  struct Polygon {
    std::vector<std::pair<Vec3, Vec3>> sides;
    Vec3 normal;
  };
  struct Edge {
    Vec3 start, end;
    bool required;
  };

  Verdict judge(const Vec3& point, double band) const;
  Vec3 towardsEye(const Vec3& point) const;
  Vec3 onPaper(const Vec3& point) const;
  bool isWellInView(const Vec3& point) const;

  samples::Camera camera_;
  std::vector<Polygon> polygons_;
  std::vector<Edge> edges_;
};

}  // namespace yelt
