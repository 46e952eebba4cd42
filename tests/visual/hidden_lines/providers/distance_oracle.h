// Judges a drawing of exact solids by marching rays through their signed distances. It knows the shapes in closed form,
// and nothing of their faces or meshes.
#pragma once

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "samples/scene_motor.h"
#include "samples/solids.h"

namespace yelt {

/// A sample solid in its own frame.
struct KnownShape {
  /// A circle about z on a surface of revolution, with the surface's normal in the plane of the radius and z.
  struct Parallel {
    Vec3 centre;
    double radius;
    Vec2 normal;
  };

  Element solid = 0;
  /// Negative inside; never more than the true distance.
  std::function<double(const Vec3&)> distance = {};
  std::vector<std::vector<Vec3>> sharpEdges = {};  ///< polylines
  std::vector<Parallel> parallels = {};            ///< on which to look for silhouettes

  static KnownShape prism(const std::vector<samples::Polygon>& rings, double height, bool faceted);
  static KnownShape cone(double bottomRadius, double topRadius, double height);
  static KnownShape sphere(double radius);
  static KnownShape torus(double mainRadius, double sectionRadius);
  static KnownShape drilledPlate(int n);
};

class DistanceOracle {
 public:
  /// Nothing is judged within `band` of a boundary. It must be well above the sag.
  DistanceOracle(const samples::Camera& camera, double band) : camera_(camera), band_(band) {}

  /// In the order of the instances. The placement is rigid.
  void add(KnownShape shape, const platform::Placement& placement);

  /// Every line lies on a sharp edge or a silhouette, and is visible or hidden as the rays say; and no part of those
  /// that can be seen in the window is missing.
  ::testing::AssertionResult agreesWith(const samples::Drawing& drawing) const;

 private:
  enum class Verdict { Visible, Hidden, Unsure };

  struct Instance {
    KnownShape shape;
    platform::Placement toView;

    Vec3 ownVector(const Vec3& inView) const;
    Vec3 ownPoint(const Vec3& inView) const { return ownVector(inView - toView.translation); }
    double distanceTo(const Vec3& inView) const { return shape.distance(ownPoint(inView)); }
  };

  Verdict judge(const Instance& owner, const Vec3& point) const;
  bool isOnOutline(const Instance& owner, const Vec3& point) const;
  std::vector<Vec3> outlinePointsOf(const Instance& owner) const;
  Vec3 towardsEye(const Vec3& point) const;
  Vec3 onPaper(const Vec3& point) const;

  samples::Camera camera_;
  double band_;
  std::vector<Instance> instances_;
};

}  // namespace yelt
