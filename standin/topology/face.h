// Faces and bodies as the model stores them.
//
// A face's parents are its links, loop by loop with the outer loop first; its block 2 holds the loops' sizes and the
// links' senses. Stored loops have the face on their left in (u, v), whatever sense a body gives to the face.
#pragma once

#include <optional>
#include <vector>

#include "platform/topology.h"
#include "standin/entities/model.h"
#include "standin/geometry/curve.h"
#include "support/table.h"

namespace yelt::standin {

/// An element with a sense, +1 or -1: a link in its loop, or a face in its body.
struct Use {
  Element element;
  int sense;
};
using LoopUses = std::vector<Use>;

/// A rectangle of grid points.
struct Window {
  Vec2 low, high;
};

/// What is integrated over a face, as seen from a reference point.
struct Moments {
  double measure = 0;
  Vec3 first;     ///< of x, y, z
  Vec3 squares;   ///< of x², y², z²
  Vec3 products;  ///< of yz, xz, xy
};

/// A face's boundary in place, without its geometry.
struct StoredLoops {
  /// None unless the element is a face whose loops share out all its links.
  static std::optional<StoredLoops> of(Element face);

  /// From 1, loop after loop.
  Use link(int rank) const { return {links[rank].element, senses[rank] < 0 ? -1 : 1}; }

  Table<const int> sizes;
  Table<const int> senses;
  Table<const Entity::Parent> links;
};

class YELT_HOST_API Face {
 public:
  struct Link : Use {
    Curve curve;
  };
  using Loop = std::vector<Link>;

  /// None unless the element is a face whose loops, links and surface are sound.
  static std::optional<Face> of(Element element);

  Element surfaceElement() const { return surfaceElement_; }
  const Surface& surface() const { return loops_.front().front().curve.surface(); }
  const std::vector<Loop>& loops() const { return loops_; }

  /// The least window, and the least box, around the face.
  Window window() const;
  Box box() const;

  /// Either answer is possible for a point on the boundary.
  bool contains(Vec2 gridPoint) const;
  /// The middle of the longest stretch of the face on a few lines of constant v; none for a face without area.
  std::optional<Vec2> innerPoint() const;

  /// Integrals over the face's area, and over the cone from `reference` to the face, which counts positively where
  /// the surface's normal points away from `reference`.
  struct Integrals {
    Moments overArea, overCone;
  };
  Integrals integrate(const Vec3& reference) const;

 private:
  template <class Visit>
  void forEachSpan(Visit visit) const;
  /// The values of u, ascending, at which the boundary crosses a line of constant v.
  std::vector<double> crossings(double v) const;

  Element surfaceElement_ = 0;
  std::vector<Loop> loops_;
};

/// The box of a whole patch surface.
YELT_HOST_API Box boxOf(const Surface& surface);

/// The surface of a face or a link; 0 for anything else.
YELT_HOST_API Element surfaceOf(Element element);

/// Whether the faces on both sides of an edge are tangent all along it.
YELT_HOST_API bool isSmooth(Element edge);

/// A face over links that lie on one surface.
YELT_HOST_API Element createFace(const std::vector<LoopUses>& loops);

/// The faces of a volume, a skin or a piece, or a face itself; none for any other element.
YELT_HOST_API std::optional<std::vector<Use>> facesOf(Element body);
/// The sense of the face of a rank, from 1; 0 when there is none.
YELT_HOST_API int senseInBody(Element body, int rank);

/// A volume, a skin, or a piece still without its labels.
YELT_HOST_API Element createBody(int type, const std::vector<Use>& faces, int subtype = 0);

}  // namespace yelt::standin
