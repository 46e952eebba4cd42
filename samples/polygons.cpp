/*
 * Builds plane outlines as lists of 2D corners and turns a set of them into the vertices, rings,
 * contour words and run lengths of one polygon with holes. The constructor fills these in a single
 * pass, so they share one vertex numbering, which asSolid relies on when it hands vertices and
 * rings to a writer.
 */
#include "samples/polygons.h"

#include <algorithm>
#include <map>

namespace yelt::samples {

Outline rectangleOutline(Vec2 low, Vec2 high) { return {low, {high.x, low.y}, high, {low.x, high.y}}; }

Outline regularOutline(Vec2 centre, double radius, int sides, double startAngle) {
  Outline outline;
  for (int i = 0; i < sides; ++i) {
    const double angle = startAngle + 2 * kPi * i / sides;
    outline.push_back(centre + radius * Vec2{std::cos(angle), std::sin(angle)});
  }
  return outline;
}

Outline reversed(Outline outline) {
  std::reverse(outline.begin(), outline.end());
  return outline;
}

std::vector<Outline> perforatedSquare(int holesPerRow, int sides) {
  constexpr double kPitch = 10;
  std::vector<Outline> outlines{rectangleOutline({0, 0}, {kPitch * holesPerRow, kPitch * holesPerRow})};
  // Holes of radius 3 in cells 10 wide stay at least 4 apart and 2 from the rim.
  for (int row = 0; row < holesPerRow; ++row)
    for (int column = 0; column < holesPerRow; ++column)
      outlines.push_back(reversed(regularOutline(kPitch * Vec2{column + 0.5, row + 0.5}, 0.3 * kPitch, sides)));
  return outlines;
}

PlanarPolygon::PlanarPolygon(const std::vector<Outline>& outlines, const Vec3& u, const Vec3& v)
    : normal(cross(u, v)), runs{static_cast<int>(outlines.size())}, contourWords(4) {
  std::map<std::pair<double, double>, int> numbers;
  for (const Outline& outline : outlines) {
    PolySolidWriter::Ring& ring = rings.emplace_back();
    for (Vec2 point : outline) {
      // Only exactly equal coordinates share a vertex. The size is read before the point is
      // stored, so numbers start at 1.
      const auto [entry, isNew] = numbers.try_emplace({point.x, point.y}, static_cast<int>(vertices.size()) + 1);
      if (isNew) vertices.push_back(point.x * u + point.y * v);
      ring.push_back(entry->second);
      // The edge number follows from the words stored so far: (4 - 4) / 2 + 1 = 1 for the first
      // corner, (6 - 4) / 2 + 1 = 2 for the next.
      contourWords.insert(contourWords.end(), {entry->second, cornerCount() + 1});
    }
    runs.push_back(static_cast<int>(outline.size()));
  }
  contour().count = cornerCount();
}

OwnedPolySolid PlanarPolygon::asSolid() const {
  PolySolidWriter writer;
  for (const Vec3& vertex : vertices) writer.addVertex(vertex);
  writer.beginFace();
  writer.addLoop(rings);
  OwnedPolySolid solid = writer.finish();
  if (solid) solid->faces().nth(1).loops().nth(1).normal = normal;
  return solid;
}

}  // namespace yelt::samples
