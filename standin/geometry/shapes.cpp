/*
 * Works on curves and patches as plain polynomials in memory: evaluates, cuts, reverses and places
 * them, and extracts lines of constant u or v. Reversal is a restriction from 1 to 0, so
 * restricted carries most of the work. A line across several patches is cut into one piece per
 * cell, kept both in space and in the cell's own parameters.
 */
#include "standin/geometry/shapes.h"

#include <algorithm>

namespace yelt::standin {
namespace {

// Just the constant term is a position and takes the origin; the higher ones are directions, which
// are turned but not moved.
void place(std::vector<Vec3>& coefficients, const Frame& frame) {
  for (Vec3& coefficient : coefficients) coefficient = frame.vector(coefficient);
  coefficients.front() += frame.origin;
}

}  // namespace

Vec3 valueAt(const Polynomial& polynomial, double t) {
  Vec3 value;
  for (auto term = polynomial.rbegin(); term != polynomial.rend(); ++term) value = t * value + *term;
  return value;
}

// Horner's rule on polynomials: multiply by from + (to - from) t, add the next coefficient.
Polynomial restricted(const Polynomial& polynomial, double from, double to) {
  Polynomial result(polynomial.size());
  for (auto term = polynomial.rbegin(); term != polynomial.rend(); ++term) {
    // Runs downwards so that result[k - 1] still holds its old value. Cutting t^2 to the range 1
    // to 3 gives 1 + 4t + 4t^2.
    for (std::size_t k = result.size() - 1; k > 0; --k) result[k] = from * result[k] + (to - from) * result[k - 1];
    result[0] = from * result[0] + *term;
  }
  return result;
}

Vec3 pointAt(const SpaceCurve& curve, double fraction) {
  const double along = fraction * static_cast<double>(curve.size());
  // Each arc has an equal share: with three arcs, 0.5 falls on the middle of arc 1, counted from
  // 0. Fraction 1 would give arc 3, so it is clamped to the end of arc 2.
  const int arc = std::clamp(static_cast<int>(along), 0, static_cast<int>(curve.size()) - 1);
  return valueAt(curve[arc], along - arc);
}

SpaceCurve reversed(const SpaceCurve& curve) {
  SpaceCurve result;
  for (auto arc = curve.rbegin(); arc != curve.rend(); ++arc) result.push_back(restricted(*arc, 1, 0));
  return result;
}

CellCurve reversed(const CellCurve& curve) {
  CellCurve result;
  for (auto arc = curve.rbegin(); arc != curve.rend(); ++arc) result.push_back({arc->cell, restricted(arc->uv, 1, 0)});
  return result;
}

SpaceCurve placed(SpaceCurve curve, const Frame& frame) {
  for (Polynomial& arc : curve) place(arc, frame);
  return curve;
}

SurfaceShape placed(SurfaceShape surface, const Frame& frame) {
  for (PatchShape& patch : surface.patches) place(patch.coefficients, frame);
  for (Vec3& centre : surface.cone.centres) centre = frame.point(centre);
  // The scale is taken from the x axis alone, which presumes a frame that scales equally in all
  // directions.
  for (double& radius : surface.cone.radii) radius *= length(frame.x);
  return surface;
}

// Applies Horner's rule in v to whole rows at once, as the coefficients of one power of v lie side
// by side.
Polynomial PatchShape::alongU(double v) const {
  Polynomial curve(orderU);
  for (int j = orderV - 1; j >= 0; --j)
    for (int i = 0; i < orderU; ++i) curve[i] = v * curve[i] + coefficients[j * orderU + i];
  return curve;
}

Polynomial PatchShape::alongV(double u) const {
  Polynomial curve(orderV);
  for (int j = 0; j < orderV; ++j)
    for (int i = orderU - 1; i >= 0; --i) curve[j] = u * curve[j] + coefficients[j * orderU + i];
  return curve;
}

Side SurfaceShape::isoCurve(Vec2 from, Vec2 to) const {
  const int moving = from.y == to.y ? 0 : 1;
  const int fixed = 1 - moving;
  // The loop below only counts upwards, so a line that runs backwards is built forwards and then
  // reversed in both forms.
  if (from[moving] > to[moving]) {
    const Side forward = isoCurve(to, from);
    return {reversed(forward.inSpace), reversed(forward.onSurface)};
  }

  // Cell 1 spans 1 to 2, so with 3 rows the far edge lies at 4. It belongs to no row of its own
  // and becomes row 3 at level 1.
  const int band = std::min(static_cast<int>(from[fixed]), moving == 0 ? rows : columns);
  const double level = from[fixed] - band;
  Side side;
  // From 1.5 to 3.25 there are three pieces: 0.5 to 1 in cell 1, 0 to 1 in cell 2, and 0 to 0.25
  // in cell 3.
  for (int index = static_cast<int>(from[moving]); index < to[moving]; ++index) {
    const double first = std::max(from[moving] - index, 0.0);
    const double last = std::min(to[moving] - index, 1.0);
    const Cell cell = moving == 0 ? Cell{index, band} : Cell{band, index};
    Polynomial uv(2);
    uv[0][moving] = first;
    uv[0][fixed] = level;
    uv[1][moving] = last - first;
    side.onSurface.push_back({cell, uv});
    // Cut to the same range as uv, so that one parameter from 0 to 1 gives matching places in both
    // forms.
    side.inSpace.push_back(
        restricted(moving == 0 ? patch(cell).alongU(level) : patch(cell).alongV(level), first, last));
  }
  return side;
}

}  // namespace yelt::standin
