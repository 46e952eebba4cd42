// Refines the triangles of a run of one patch to a tighter sag. Its points must be in the surface's own terms.
#pragma once

#include "platform/vec3.h"
#include "support/export.h"

namespace yelt {

/// Splits each side of a triangle that strays more than `target` from its curve or its surface.
YELT_ROUTINE int ysyraf(const double& target, int& error);

/// Moves the boundary points that lie farther than `target` from their curve onto it.
YELT_ROUTINE int ysyra2(const double& target, int& error);

/// Splits the triangles on both sides of a half-edge at a new point. `cell` holds a column and a row.
YELT_ROUTINE int ysyra1(const int& patch, const int& halfEdge, const Vec3& position, const int* cell,
                        const Vec2& fraction, int& error);

}  // namespace yelt
