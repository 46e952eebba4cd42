/*
 * Builds faceted solids by numbering vertices through a writer and then listing faces as loops of
 * those numbers. Sheets and prisms take their vertices level by level from 2D rings, while the
 * torus computes its numbers from a grid. The order of corners in a loop decides which way its
 * face looks, so rings are reversed where a face must look the other way.
 */
#include "samples/polyhedra.h"

#include <algorithm>

#include "visual/hidden_lines/piece_list.h"

namespace yelt::samples {
namespace {

using Ring = PolySolidWriter::Ring;

/// The holes come out clockwise.
std::vector<Ring> addLevel(PolySolidWriter& writer, const Rings& rings, double z) {
  std::vector<Ring> level;
  for (const std::vector<Vec2>& corners : rings) {
    Ring& ring = level.emplace_back();
    for (Vec2 corner : corners) ring.push_back(writer.addVertex({corner.x, corner.y, z}));
    // The ring is already in the list here, so the outline (size 1) keeps its direction and the
    // later rings are turned.
    if (level.size() > 1) std::reverse(ring.begin(), ring.end());
  }
  return level;
}

}  // namespace

std::vector<Vec2> rectangleRing(Vec2 low, Vec2 high) { return {low, {high.x, low.y}, high, {low.x, high.y}}; }

std::vector<Vec2> circleRing(double radius, int corners, Vec2 centre) {
  std::vector<Vec2> ring;
  for (int i = 0; i < corners; ++i)
    ring.push_back(centre + radius * Vec2{std::cos(2 * kPi * i / corners), std::sin(2 * kPi * i / corners)});
  return ring;
}

OwnedPolySolid sheetPolyhedron(const Rings& rings, double z) {
  PolySolidWriter writer;
  writer.beginFace();
  writer.addLoop(addLevel(writer, rings, z));
  return writer.finish();
}

OwnedPolySolid prismPolyhedron(const Rings& rings, double bottom, double top, bool curved) {
  PolySolidWriter writer;
  const std::vector<Ring> lower = addLevel(writer, rings, bottom), upper = addLevel(writer, rings, top);
  std::vector<Ring> underside = lower;
  // Seen from below, the outline must run the other way for the bottom to face down, and its holes
  // turn with it.
  for (Ring& ring : underside) std::reverse(ring.begin(), ring.end());
  for (const std::vector<Ring>& cap : {underside, upper}) {
    writer.beginFace();
    writer.addLoop(cap);
  }

  for (std::size_t r = 0; r < rings.size(); ++r)
    for (std::size_t i = 0; i < rings[r].size(); ++i) {
      // Both levels were reversed alike, so equal indices lie one above the other. As holes run
      // clockwise, the same corner order makes their walls face into the hole, away from the
      // material.
      const std::size_t next = (i + 1) % rings[r].size();
      // A curved ring opens its face once, at its first side: a round prism without holes has 3
      // faces, a box 6.
      if (i == 0 || !curved) writer.beginFace();
      writer.addLoop({{lower[r][i], lower[r][next], upper[r][next], upper[r][i]}});
      if (curved) writer.markEdge(lower[r][i], upper[r][i], hlr::EdgeMark::Facet);
    }
  return writer.finish();
}

OwnedPolySolid boxPolyhedron(const Vec3& low, const Vec3& high) {
  return prismPolyhedron({rectangleRing({low.x, low.y}, {high.x, high.y})}, low.z, high.z);
}

OwnedPolySolid torusPolyhedron(double mainRadius, double sectionRadius, int around, int across) {
  PolySolidWriter writer;
  for (Vec2 direction : circleRing(1, around))
    for (Vec2 section : circleRing(sectionRadius, across, {mainRadius, 0}))
      writer.addVertex({section.x * direction.x, section.x * direction.y, section.y});

  // Matches the order of the vertices above, and wraps both ways. With 4 around and 3 across,
  // vertex(3, 2) is 12 and vertex(4, 3) is 1 again.
  const auto vertex = [=](int i, int j) { return i % around * across + j % across + 1; };
  writer.beginFace();
  for (int i = 0; i < around; ++i)
    for (int j = 0; j < across; ++j) {
      writer.addLoop({{vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1)}});
      // Each facet marks two of its four edges; its neighbours mark the other two.
      writer.markEdge(vertex(i, j), vertex(i + 1, j), hlr::EdgeMark::Facet);
      writer.markEdge(vertex(i, j), vertex(i, j + 1), hlr::EdgeMark::Facet);
    }
  return writer.finish();
}

}  // namespace yelt::samples
