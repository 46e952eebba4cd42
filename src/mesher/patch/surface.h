// The surface under a patch: its stored records, and the way from grid coordinates to its points.
#pragma once

#include <cmath>

#include "mesher/patch_records.h"
#include "mesher/run.h"
#include "platform/geometry.h"
#include "support/block_view.h"

namespace yelt::mesher {

inline constexpr int kPlaneUnits = 9;

/// Block 2 of a patch surface; none unless every patch record that it announces lies whole inside it.
BlockView patchGridOf(Element surface);

/// The record of a patch in a vetted block 2; null outside the grid.
const platform::PatchHead* surfacePatchAt(const void* grid, int column, int row);

/// True for a point that no model can hold, and for one that is not a number. Inline, since whole tables of points are
/// checked.
inline bool isAbsurd(const Vec3& position) {
  const double limit = 1000 * run.tolerance.large;
  return !(std::abs(position.x) <= limit && std::abs(position.y) <= limit && std::abs(position.z) <= limit);
}

/// A place on the surface: one of its patches, and the parameters within it.
struct SurfacePlace {
  int column;
  int row;
  Vec2 parameters;
};

/// Where a point of the refined grid lies on a patch surface.
SurfacePlace surfacePlaceOf(PatchContext& context, const PatchPointRecord& point);

/// The same on a plane, whose grid spans the boundary's box.
Vec2 planeParametersOf(PatchContext& context, const PatchPointRecord& point);

/// The lengths of one grid interval along u and v, interpolated between the sides of the surface patch. Inline, since
/// a pair of doubles handed back from a call is spilled and reloaded whole before any arithmetic on it.
inline Vec2 cellSizeAt(PatchContext& context, const SurfacePlace& place) {
  const auto [column, row, at] = place;
  const double bottom = context.sideLength(kU, column, row), top = context.sideLength(kU, column, row + 1);
  const double left = context.sideLength(kV, column, row), right = context.sideLength(kV, column + 1, row);
  return {(bottom + (top - bottom) * at[kV]) / context.intervals(kU, column),
          (left + (right - left) * at[kU]) / context.intervals(kV, row)};
}

/// Gives points of the refined grid their positions.
class SurfaceEvaluator {
 public:
  SurfaceEvaluator(PatchContext& context, Element designation, Element element, int type);

  /// Answers 0, 202 for a patch surface without its records, or the host's error for any other surface.
  int evaluate(PatchPointRecord& point);

 private:
  int evaluateOnPatches(PatchPointRecord& point);
  int evaluateOnPlane(PatchPointRecord& point);

  PatchContext& context_;
  Element designation_;
  bool hasPatches_;
  BlockView grid_;

  // Finding a record walks the block, and consecutive points mostly share theirs.
  const platform::PatchHead* record_ = nullptr;
  int column_ = 0;
  int row_ = 0;
};

}  // namespace yelt::mesher
