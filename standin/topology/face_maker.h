// Makes faces from shapes, so that faces whose boundaries coincide share their edges.
#pragma once

#include <array>
#include <map>

#include "standin/topology/face.h"

namespace yelt::standin {

/// Recognises a curve that was met before, running either way, by five of its points.
class YELT_HOST_API CurveIndex {
 public:
  using Points = std::array<Vec3, 5>;
  static Points pointsOf(const SpaceCurve& curve);
  static Points pointsOf(const Curve& curve);

  explicit CurveIndex(double tolerance) : tolerance_(tolerance) {}

  bool isPoint(const Points& points) const;
  /// What was added for that curve, with sense -1 when it ran the other way.
  std::optional<Use> find(const Points& points) const;
  void add(const Points& points, Element element);

 private:
  struct Entry {
    Points points;
    Element element;
  };

  double tolerance_;
  std::multimap<double, Entry> entries_;  ///< by a projection of the middle point
};

class YELT_HOST_API FaceMaker {
 public:
  /// A face bounded by loops that have it on their left in (u, v), the outer one first. A side that shrinks to a
  /// point gets a link but no edge.
  Element face(Element surface, const std::vector<std::vector<Side>>& loops);

  /// A face on a new plane. Each loop lists its curves in turn, but they and the loop may run either way.
  Element planarFace(const Vec3& normal, const std::vector<std::vector<SpaceCurve>>& loops);

  /// A face over a window of a patch surface, and over all of it.
  Element windowFace(Element surface, const Window& window);
  Element wholeFace(Element surface);

 private:
  static constexpr double kTolerance = 1e-7;

  Use linkAlong(Element surface, const Side& side);

  CurveIndex edges_{kTolerance};
};

}  // namespace yelt::standin
