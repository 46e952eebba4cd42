// Planar polygons with holes, in the forms that the two triangulators take.
#pragma once

#include <vector>

#include "faceted/packed_solid_writer.h"
#include "faceted/triangulation/contours.h"
#include "platform/vec3.h"

namespace yelt::samples {

using Outline = std::vector<Vec2>;

/// These two run anticlockwise.
Outline rectangleOutline(Vec2 low, Vec2 high);
Outline regularOutline(Vec2 centre, double radius, int sides, double startAngle = 0);
Outline reversed(Outline outline);

/// A square with a grid of round holes, each of `sides` sides.
std::vector<Outline> perforatedSquare(int holesPerRow, int sides);

/// An anticlockwise outline and its clockwise holes, laid in the plane through the origin with two orthonormal axes.
/// Equal points are one vertex; the edges are numbered from 1 along the rings.
struct PlanarPolygon {
  explicit PlanarPolygon(const std::vector<Outline>& outlines, const Vec3& u = {1, 0, 0}, const Vec3& v = {0, 1, 0});

  int cornerCount() const { return static_cast<int>(contourWords.size() - 4) / 2; }
  DisplayContour& contour() { return *reinterpret_cast<DisplayContour*>(contourWords.data()); }
  /// A solid with this polygon as the only loop of its only face; empty when it would not fit the packed format.
  OwnedPolySolid asSolid() const;

  std::vector<Vec3> vertices;
  std::vector<PolySolidWriter::Ring> rings;
  Vec3 normal;
  std::vector<int> runs;  ///< their number, then the length of each
  std::vector<int> contourWords;
};

}  // namespace yelt::samples
