// Cuts a closed contour into triangles, one ear at a time. Both triangulators stand on it.
#pragma once

#include <vector>

#include "faceted/projection.h"
#include "faceted/triangulation/contours.h"

namespace yelt::triangulation {

struct Corner {
  Vec2 point;
  int vertex;  ///< corners of one vertex, as at the ends of a bridge, do not block each other's ears
};

/// Three corners by their numbers, from 1, in the contour as it was given.
struct Ear {
  int before;
  int tip;
  int after;
};

struct Clipping {
  std::vector<Ear> ears;  ///< in the order in which they were cut
  std::vector<int> rest;  ///< the corners that are left, in the contour's order
  /// For each corner left, whether it was refused since a neighbour of it last went.
  std::vector<bool> refused;

  bool isComplete() const { return !ears.empty() && rest.size() < 3; }
};

struct EarTolerances {
  RetryTolerance& shortest;  ///< no side of an ear is this short
  RetryTolerance& flattest;  ///< no ear is this thin
  double clearance;          ///< no other corner comes this close to an ear's sides
};

/// How often a failed triangulation is tried again with finer tolerances.
inline constexpr int kRetries = 2;

/// Moves both tolerances to a fraction of their suggestions, but not below `finest`. False when that changes neither.
bool refine(RetryTolerance& shortest, RetryTolerance& flattest, double fraction, double finest);

/// Goes round and round the contour from its first corner, cutting each ear that it meets, until none is left. A corner
/// that is refused is tried again only once a neighbour has gone, so there are fewer than 3n tests; each searches a
/// tree of the corners, or in a short contour walks round those that remain. `sign` is +1 for a contour that runs
/// anticlockwise. Corners on a straight line are never tips. With `stopAt` above 0 the clipping stops as it finds the
/// ear of that number, which it neither cuts nor lists: the tolerances and the corners left are as that ear found them.
Clipping clipEars(const std::vector<Corner>& corners, int sign, const EarTolerances& tolerances, int stopAt = 0);

template <class Word>
Clipping clipEars(const BasicContour<Word>& contour, const Vec3* vertices, const AxisProjection& view,
                  const EarTolerances& tolerances, int stopAt = 0) {
  std::vector<Corner> corners;
  corners.reserve(contour.count);
  for (const auto& entry : contour.entries()) corners.push_back({view.of(vertices[entry.vertex - 1]), entry.vertex});
  return clipEars(corners, view.sign, tolerances, stopAt);
}

/// Leaves in the contour the corners that were not cut; those refused since a neighbour last went are negated, unless
/// the clipping is complete.
template <class Word>
void keepRest(BasicContour<Word>& contour, const Clipping& clipping) {
  const auto entries = contour.entries();
  contour.count = 0;
  for (std::size_t i = 0; i < clipping.rest.size(); ++i) {
    auto& kept = entries[++contour.count] = entries[clipping.rest[i]];
    if (!clipping.isComplete() && clipping.refused[i]) kept.vertex *= -1;
  }
}

}  // namespace yelt::triangulation
