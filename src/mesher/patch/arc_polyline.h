// Sampling one arc of a boundary curve.
#pragma once

#include "platform/geometry.h"
#include "platform/vec3.h"
#include "support/export.h"

namespace yelt {

struct PolylinePoint {
  Vec2 parameters;  ///< within the arc's surface patch, or the plane's own
  Vec3 position;
};
static_assert(sizeof(PolylinePoint) == 40);

/// Samples an arc on a plane or patch surface (`surface` is its block 2) from `first` to `last`, into `count`
/// PolylinePoints in `buffer`, a scratch area in `data`.
///
/// It marches along the arc, estimates the curvature from the last two tangents, and takes the step whose chord would
/// have the sag on a circle of that curvature. An iso-parametric arc gives only its ends, since the grid's lines will
/// cut it finely enough. The error is 3999 for an absurd coordinate, or for an arc that needs 10000 points.
YELT_ROUTINE int fouges(const int& surfaceType, const platform::LinkArcHead& arc, const void* surface,
                        const double& first, const double& last, const double& sag, const double& step,
                        WorkAreaDescriptor& buffer, int& count, int& error);

}  // namespace yelt
