// Builds a packed solid from vertices and polygons with holes.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "faceted/packed_solid.h"

namespace yelt {

/// A packed solid in memory of its own. It is empty when the solid did not fit the format.
class OwnedPolySolid {
 public:
  OwnedPolySolid() = default;
  explicit OwnedPolySolid(int units) : units_(units) {}

  explicit operator bool() const { return !units_.empty(); }
  PackedPolySolid& operator*() { return PackedPolySolid::at(units_.data()); }
  const PackedPolySolid& operator*() const { return PackedPolySolid::at(units_.data()); }
  PackedPolySolid* operator->() { return &**this; }
  const PackedPolySolid* operator->() const { return &**this; }

  int capacity() const { return static_cast<int>(units_.size()); }
  BlockView block() { return {units_.data(), std::int64_t{capacity()} * kUnitBytes}; }
  /// Adds room behind the record, for the routines that grow one in place.
  void setCapacity(int units) { units_.resize(units); }

 private:
  std::vector<std::uint64_t> units_;
};

/// Vertices, edges and faces are numbered from 1 in the order in which they first appear.
class PolySolidWriter {
 public:
  /// Vertex numbers around a boundary, without repeating the first.
  using Ring = std::vector<int>;

  int addVertex(const Vec3& point);

  /// Starts a face, which takes the loops added after it.
  void beginFace(int irel = 1, int key = 1, int attribute = PolyFace::kPlainAttribute);

  /// Adds a planar polygon: its outer ring, anticlockwise seen from outside the solid, then its holes.
  void addLoop(const std::vector<Ring>& rings);

  /// Sets the display code of the edge between two vertices; 0 otherwise.
  void markEdge(int a, int b, int mark);

  OwnedPolySolid finish() const;

 private:
  struct Loop {
    Vec3 normal;
    bool convex;
    std::vector<std::vector<int>> runs;
    int units() const;
  };
  struct Face {
    int irel, key, attribute;
    std::vector<Loop> loops;
    int units() const;
  };

  int edgeBetween(int a, int b);
  Vec3 normalOf(const Ring& ring) const;
  bool isConvex(const Ring& ring, const Vec3& normal) const;
  static void write(const Face& face, PolyFace& record);

  std::vector<Vec3> vertices_;
  std::vector<PolyEdge> edges_;
  std::map<std::pair<int, int>, int> edgeNumbers_;
  std::vector<Face> faces_;
};

}  // namespace yelt
