// Small faceted solids for tests.
#pragma once

#include <algorithm>
#include <vector>

#include "faceted/checks/validity.h"
#include "faceted/packed_solid_writer.h"

namespace yelt {

/// Collects polygons, one face each, and makes one vertex of equal points.
struct Facets {
  using Ring = PolySolidWriter::Ring;

  int vertex(const Vec3& point) {
    const auto found = std::find(vertices.begin(), vertices.end(), point);
    if (found != vertices.end()) return static_cast<int>(found - vertices.begin()) + 1;
    vertices.push_back(point);
    return static_cast<int>(vertices.size());
  }

  /// Four vertices round the bottom, then four round the top. Faces: bottom, top, then the sides from y = low.y round.
  Facets& box(const Vec3& low, const Vec3& high, bool isCavity = false) {
    std::vector<int> corner;
    for (double z : {low.z, high.z})
      for (Vec2 p : {Vec2{low.x, low.y}, Vec2{high.x, low.y}, Vec2{high.x, high.y}, Vec2{low.x, high.y}})
        corner.push_back(vertex({p.x, p.y, z}));
    for (Ring ring : {Ring{3, 2, 1, 0}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}) {
      for (int& index : ring) index = corner[index];
      if (isCavity) std::reverse(ring.begin(), ring.end());
      rings.push_back(ring);
    }
    return *this;
  }

  /// With `oneFace` the polygons are the loops of a single face.
  PolySolidWriter writer(bool oneFace = false) const {
    PolySolidWriter result;
    for (const Vec3& point : vertices) result.addVertex(point);
    for (const Ring& ring : rings) {
      if (!oneFace || &ring == &rings.front()) result.beginFace();
      result.addLoop({ring});
    }
    return result;
  }
  OwnedPolySolid solid(bool oneFace = false) const { return writer(oneFace).finish(); }

  std::vector<Vec3> vertices;
  std::vector<Ring> rings;
};

inline Facets cubeFacets() { return Facets{}.box({0, 0, 0}, {1, 1, 1}); }

inline PolyLoop& firstLoopOf(OwnedPolySolid& solid, int face = 1) { return solid->faces().nth(face).loops().nth(1); }
inline Table<std::int16_t> firstRunOf(OwnedPolySolid& solid, int face = 1) {
  return firstLoopOf(solid, face).runs().nth(1).edges();
}

/// The result of the graded check.
inline int verdictOn(PackedPolySolid& solid, int level = CheckLevel::ClosedSolid, int mode = CheckMode::Thorough) {
  int longestRun = 0, valence = 0, context[5], result = -1;
  soveto(solid, level, mode, longestRun, valence, context, result);
  return result;
}

inline std::vector<std::int16_t> wordsOf(OwnedPolySolid& solid) {
  const Table<std::int16_t> words = solid.block().as<std::int16_t>();
  return {words.begin(), words.end()};
}

}  // namespace yelt
