// Packed solids that belong to no model, for a host to draw itself. The edges within a curved face are facet edges.
#pragma once

#include <vector>

#include "faceted/packed_solid_writer.h"

namespace yelt::samples {

using Rings = std::vector<std::vector<Vec2>>;

/// Anticlockwise.
std::vector<Vec2> rectangleRing(Vec2 low, Vec2 high);
std::vector<Vec2> circleRing(double radius, int corners, Vec2 centre = {});

/// An outline and its holes, all anticlockwise, as one face in the plane at `z`, facing up.
OwnedPolySolid sheetPolyhedron(const Rings& rings, double z = 0);
/// The same extruded from `bottom` to `top`. With `curved`, each ring's sides are one face, otherwise a face each.
OwnedPolySolid prismPolyhedron(const Rings& rings, double bottom, double top, bool curved = false);
OwnedPolySolid boxPolyhedron(const Vec3& low, const Vec3& high);
/// About z, as one face of `around` x `across` facets.
OwnedPolySolid torusPolyhedron(double mainRadius, double sectionRadius, int around, int across);

}  // namespace yelt::samples
