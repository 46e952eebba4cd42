/*
 * Evaluates points, derivatives, normals and curvatures on curves and surfaces, given either as
 * elements or as bare records. Bare records are first wrapped in a Curve or Surface, and a missing
 * record, unsuitable kind or absent cell leaves that step without a value, which the callers turn
 * into a refusal. Curve requests then share one evaluator, which also resolves requests for an
 * end. Arcs, columns and rows are numbered from 1, with parameters from 0 to 1 inside each. No
 * state is kept between calls, and most results come back both as return value and in `error`.
 */
#include "platform/evaluation.h"

#include <algorithm>

#include "standin/geometry/curve.h"
#include "support/element_types.h"
#include "support/status.h"

namespace yelt::platform {

using standin::Curve;
using standin::CurvePlace;
using standin::Portion;
using standin::Surface;

namespace {

constexpr int kRefused = Status::WrongType;

std::optional<Surface> surfaceOver(BiparType kind, const double* data) {
  if (!data || (kind != BiparPlane && kind != BiparSurface)) return {};
  return kind == BiparPlane ? Surface::plane(data) : Surface::patchwork(data);
}

// Tests the cell before a caller asks for a jet or a patch there.
std::optional<Surface> surfaceWithCell(BiparType kind, const double* data, standin::Cell cell) {
  const std::optional<Surface> surface = surfaceOver(kind, data);
  return surface && surface->has(cell) ? surface : std::nullopt;
}

// Without its element a curve is known only as a whole, and a line has no ends.
std::optional<Curve> curveOver(MonoparType kind, const double* data, BiparType surfaceKind, const double* surfaceData) {
  // The surface is resolved first because a curve on a surface is refused without one. The other
  // two kinds do without it.
  const std::optional<Surface> surface = surfaceOver(surfaceKind, surfaceData);
  if (!data || (kind != MonoparLine && kind != MonoparCurve && !(kind == MonoparOnSurface && surface))) return {};
  // A first, bare Curve serves only to count the arcs. The count then sets the portion: 3 arcs run
  // from arc 1 at 0 to arc 3 at 1.
  const int arcs = Curve{kind, data}.arcCount();
  if (arcs < 1) return {};
  return Curve{kind, data, surface, {{1, 0}, {arcs, 1}}};
}

// A line has no arcs, so any place on it will do. A curve on a surface must also land in a cell
// that its surface has.
bool canEvaluate(const Curve& curve, CurvePlace place) {
  return curve.type() == ElementType::LineEdge ||
         (place.arc >= 1 && (curve.type() != ElementType::Link || curve.surface().has(curve.cellPoint(place).cell)));
}

// `arc` and `parameter` are input, unless `what` carries an end flag: then they are overwritten
// with the place of that end. A flag alone asks just for the place and leaves `result` untouched.
int evaluate(const Curve& curve, int what, int& arc, double& parameter, double* result) {
  if (const int end = what & (CalculStart | CalculEnd)) {
    const CurvePlace place = end == CalculStart ? curve.portion().start : curve.portion().end;
    arc = place.arc;
    parameter = place.t;
    // With the flag taken off, the rest of `what` can match a single case below.
    what -= end;
    if (what == 0) return Status::Ok;
  }
  if (!canEvaluate(curve, {arc, parameter})) return kRefused;

  const standin::CurveJet jet = curve.jet({arc, parameter});
  switch (what) {
    case CalculPoint: jet.point.copyTo(result); break;
    case CalculTangent: jet.first.copyTo(result); break;
    case CalculSecondDerivative: jet.second.copyTo(result); break;
    default: return kRefused;
  }
  return Status::Ok;
}

// The vector is written even when it is zero, so a caller must look at the status before using it.
int giveNormal(const Vec3& found, double* normal) {
  found.copyTo(normal);
  return found == Vec3{} ? standin::kNoNormal : Status::Ok;
}

// Gives 0 both for ends that lie apart and for a curve that cannot be evaluated. A distance equal
// to the tolerance still counts as meeting.
int endsMeet(double tolerance, const std::optional<Curve>& curve, const Portion& portion) {
  return curve && canEvaluate(*curve, portion.start) && canEvaluate(*curve, portion.end) &&
         distance(curve->point(portion.start), curve->point(portion.end)) <= tolerance;
}

}  // namespace

int EvalOnMonopar(MonoparType kind, CalculType what, const double* curve, int& arc, double& parameter, double* result,
                  int& error, BiparType surfaceKind, const double* surface) {
  const std::optional<Curve> whole = curveOver(kind, curve, surfaceKind, surface);
  // A bare line record holds no range, so the portion given to it above must not be taken for its
  // ends.
  const bool lacksEnds = kind == MonoparLine && (what & (CalculStart | CalculEnd)) != 0;
  return error = whole && !lacksEnds ? evaluate(*whole, what, arc, parameter, result) : kRefused;
}

int EvalOnMonopar(Element curve, CalculType what, int& arc, double& parameter, double* result, int& error) {
  const std::optional<Curve> used = Curve::of(curve);
  return error = used ? evaluate(*used, what, arc, parameter, result) : kRefused;
}

// `place` is a local copy, so the arc and parameter found are not reported. An end flag in `what`
// would replace the place that `fraction` gave.
int EvalPtOnCurve(Element curve, double fraction, CalculType what, double* result) {
  const std::optional<Curve> used = Curve::of(curve);
  if (!used) return kRefused;
  CurvePlace place = used->portion().at(fraction);
  return evaluate(*used, what, place.arc, place.t, result);
}

// Needs no surface, since the curve's own record gives the cell and the position in it. `result`
// receives two reals, which have meaning only together with `column` and `row`.
int EvalUVOnEdge(CalculType what, const double* curve, int arc, double parameter, int& column, int& row, double* result,
                 int& error) {
  int arcs = 0;
  if (GetNumberOfArcs(curve, arcs, error) != 0 || arc < 1) return error = kRefused;
  if (what != CalculPointUV && what != CalculTangentUV && what != CalculSecondDerivativeUV) return error = kRefused;

  const standin::CellJet jet = standin::cellJetOf(curve, {arc, parameter});
  const Vec2 value = what == CalculPointUV ? jet.uv : what == CalculTangentUV ? jet.first : jet.second;
  column = jet.cell.column;
  row = jet.cell.row;
  result[0] = value.x;
  result[1] = value.y;
  return error = Status::Ok;
}

int EvalNormalOnEdge(const double* curve, int arc, double parameter, const double* surface, BiparType surfaceKind,
                     double* normal, int& error) {
  const std::optional<Curve> link = curveOver(MonoparOnSurface, curve, surfaceKind, surface);
  if (!link || !canEvaluate(*link, {arc, parameter})) return error = kRefused;
  return error = giveNormal(link->surfaceNormal({arc, parameter}), normal);
}

int EvalOnBipar(BiparType kind, CalculType what, const double* surface, int column, int row, const double* uv,
                double* result, int& error) {
  const std::optional<Surface> support = surfaceWithCell(kind, surface, {column, row});
  if (!support || (what != CalculPoint && what != CalculTangent)) return error = kRefused;

  const standin::SurfaceJet jet = support->jet({column, row}, {uv[0], uv[1]});
  (what == CalculPoint ? jet.point : jet.du).copyTo(result);
  // A tangent request fills six reals, the derivative along u and then the one along v, whereas a
  // point fills three.
  if (what == CalculTangent) jet.dv.copyTo(result + 3);
  return error = Status::Ok;
}

int EvalNormalOnBipar(BiparType kind, const double* surface, int column, int row, const double* uv, double* normal,
                      int& error) {
  const std::optional<Surface> support = surfaceWithCell(kind, surface, {column, row});
  return error = support ? giveNormal(support->normal({column, row}, {uv[0], uv[1]}), normal) : kRefused;
}

int ComputeCurvatures(const double* surface, int column, int row, const double* uv, const double* direction,
                      Curvatures& curvatures, int& error) {
  constexpr double kPoleRatio = 1e-6;
  constexpr double kStepOffPole = 1e-4;
  const std::optional<Surface> support = surfaceWithCell(BiparSurface, surface, {column, row});
  if (!support) return error = kRefused;

  const standin::Patch patch = support->patch({column, row});
  const Vec2 asked{uv[0], uv[1]};
  standin::SurfaceJet jet = patch.jet(asked);
  // At a pole the two derivatives no longer span a plane and there is no normal to measure
  // against. The place is moved by 1e-4 of the way to the patch's middle, so (0, 0.5) becomes
  // (0.00005, 0.5). All the results then belong to that place.
  if (length(cross(jet.du, jet.dv)) <= kPoleRatio * (squaredLength(jet.du) + squaredLength(jet.dv)))
    jet = patch.jet(asked + kStepOffPole * (Vec2{0.5, 0.5} - asked));

  const Vec3 across = cross(jet.du, jet.dv);
  const double determinant = squaredLength(across);
  const double du = direction[0], dv = direction[1];
  const double speed = length(du * jet.du + dv * jet.dv);
  // Refuses a zero `direction` or a surface still degenerate after the move, as both values are
  // divisors below. The negation catches undefined numbers too.
  if (!(determinant > 0 && speed > 0)) return error = standin::kNoNormal;

  // The two fundamental forms.
  const Vec3 normal = normalized(across);
  const double e = dot(jet.du, jet.du), f = dot(jet.du, jet.dv), g = dot(jet.dv, jet.dv);
  const double l = dot(jet.duu, normal), m = dot(jet.duv, normal), n = dot(jet.dvv, normal);
  // `determinant` equals e * g - f * f, the determinant of the first form. With e = g = 1, l = 0.5
  // and f = m = n = 0, the Gaussian curvature is 0, the mean 0.25 and the principal ones 0 and
  // 0.5.
  const double gaussian = (l * n - m * m) / determinant;
  const double mean = (l * g - 2 * m * f + n * e) / (2 * determinant);
  // Where both principal curvatures agree, rounding can push the difference just below zero, and
  // the root would be undefined without the floor.
  const double spread = std::sqrt(std::max(mean * mean - gaussian, 0.0));
  // The second form over the first, whose value for this direction is the squared speed. The
  // length of `direction` therefore cancels out.
  const double along = (l * du * du + 2 * m * du * dv + n * dv * dv) / (speed * speed);
  curvatures = {{normal.x, normal.y, normal.z}, gaussian, mean, mean - spread, mean + spread, speed, along};
  return error = Status::Ok;
}

// Also serves as the test for a usable curve record: null gives a count of 0 and a refusal.
int GetNumberOfArcs(const double* curve, int& count, int& error) {
  count = curve ? reinterpret_cast<const ArcListHead*>(curve)->arcCount : 0;
  return error = count > 0 ? Status::Ok : kRefused;
}

int GetNumberOfPatches(const double* surface, int& columns, int& rows, int& error) {
  columns = surface ? Surface::patchwork(surface).columns() : 0;
  rows = surface ? Surface::patchwork(surface).rows() : 0;
  return error = columns > 0 && rows > 0 ? Status::Ok : kRefused;
}

// Only arc numbers decide whether a portion runs backwards. A fraction of 0.25 on such a portion
// is taken as 0.75 from the other end, which is the same place.
int propanC(const ArcRange& portion, double fraction, int& arc, double& parameter) {
  const Portion used = Portion::of(portion);
  if (used.start.arc < 1 || used.end.arc < 1) return kRefused;
  // A portion that runs against its curve is measured from its other end.
  const CurvePlace place =
      used.end.arc < used.start.arc ? Portion{used.end, used.start}.at(1 - fraction) : used.at(fraction);
  arc = place.arc;
  parameter = place.t;
  return Status::Ok;
}

// Measures the box that the curve covers in the surface's grid, then names the cell and the
// position in it of the box's middle. Each span is sampled at 17 places, so the box is that of the
// samples.
int tetaC(const double* curve, const ArcRange& portion, double* spreads, double* positions, int& column, int& row) {
  constexpr int kIntervals = 16;
  Portion used = Portion::of(portion);
  if (used.end.arc < used.start.arc) std::swap(used.start, used.end);
  int arcs = 0, error = 0;
  if (GetNumberOfArcs(curve, arcs, error) != 0 || used.start.arc < 1) return kRefused;

  Box reach = Box::empty();
  standin::Cell last;
  for (const standin::Span& span : used.spans())
    for (int i = 0; i <= kIntervals; ++i) {
      const standin::CellJet at =
          standin::cellJetOf(curve, {span.arc, span.from + (span.to - span.from) * i / kIntervals});
      // Cell and position are joined into one grid coordinate, so that samples from different
      // cells can be compared.
      const Vec2 point = gridPoint(at.cell, at.uv);
      reach.add({point.x, point.y, 0});
      last = {std::max(last.column, at.cell.column), std::max(last.row, at.cell.row)};
    }

  const Vec3 middle = between(reach.lowCorner(), reach.highCorner(), 0.5);
  // A middle on the far edge has no cell of its own and goes to the last one. With last column 3,
  // a middle of 2.5 gives column 2 at 0.5, and 4 gives column 3 at 1.
  column = middle.x >= 1 && middle.x < last.column ? static_cast<int>(middle.x) : last.column;
  row = middle.y >= 1 && middle.y < last.row ? static_cast<int>(middle.y) : last.row;
  spreads[0] = reach.xMax - reach.xMin;
  spreads[1] = reach.yMax - reach.yMin;
  positions[0] = middle.x - column;
  positions[1] = middle.y - row;
  return Status::Ok;
}

// Answers 1 or 0 and no error code, so a curve of another kind simply counts as not closed.
// `ifermt` is the counterpart for curves in space.
int itoclo(const double& tolerance, const MonoparType& kind, const double* curve, const double* surface,
           const BiparType& surfaceKind, const ArcRange& portion) {
  return kind == MonoparOnSurface &&
         endsMeet(tolerance, curveOver(kind, curve, surfaceKind, surface), Portion::of(portion));
}

int ifermt(const double& tolerance, const MonoparType& kind, const double* curve, const double* surface,
           const BiparType& surfaceKind, const ArcRange& portion) {
  return kind == MonoparCurve &&
         endsMeet(tolerance, curveOver(kind, curve, surfaceKind, surface), Portion::of(portion));
}

}  // namespace yelt::platform
