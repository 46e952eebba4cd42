// Lone faces with any boundary, drawn in the parameters of their surface.
#pragma once

#include <vector>

#include "samples/solids.h"
#include "standin/geometry/shapes.h"

namespace yelt::meshtest {

/// The curves of one loop, with the face on their left.
using Outline = std::vector<standin::CellCurve>;

/// On a plane, in its own coordinates.
Outline polygonOnPlane(const samples::Polygon& corners);
/// On a patch surface, as patch numbers plus fractions.
Outline polygonOnPatches(Element surface, const samples::Polygon& corners);
/// Within one cell; it runs clockwise, as a hole does, for a negative radius.
Outline circleIn(standin::Cell cell, Vec2 centre, double radius);

/// The outer loop comes first. All the face's edges are free.
Element trimmedFace(Element surface, const std::vector<Outline>& loops);

/// Positive for a polygon that runs anticlockwise.
double areaOf(const samples::Polygon& corners);

}  // namespace yelt::meshtest
