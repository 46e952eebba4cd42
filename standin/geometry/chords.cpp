/*
 * Measures points and straight chords against curves, links and surface patches. For the chord
 * test, a piece of a link or of a patch is first turned into a `Stretch`, a function from a share
 * between 0 and 1 to a place, so that one test serves both. The nearest place on a curve is
 * searched arc by arc, and the best arc wins. Arcs count from 1, and a place is an arc with a
 * parameter inside it.
 */
#include "platform/chords.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "standin/answers.h"
#include "standin/control.h"
#include "standin/geometry/curve.h"
#include "support/element_types.h"

namespace yelt::platform {
namespace {

using standin::answer;
using standin::Cell;
using standin::Curve;
using standin::CurvePlace;
using standin::Surface;

/// The parameter of an arc that is nearest to a point: the best of a few samples, then Gauss-Newton steps.
double nearestOn(const Curve& curve, const standin::Span& span, const Vec3& point) {
  constexpr int kSamples = 16;
  constexpr int kSteps = 20;
  const auto gapAt = [&](double t) { return squaredDistance(curve.point({span.arc, t}), point); };

  // The start counts as a sample too, so 17 places are compared. They bring the search near the
  // right valley before the steps refine it.
  double best = span.from;
  for (int n = 1; n <= kSamples; ++n) {
    const double t = std::lerp(span.from, span.to, static_cast<double>(n) / kSamples);
    if (gapAt(t) < gapAt(best)) best = t;
  }
  // A span may run backwards, while `clamp` needs its limits in order.
  const auto [low, high] = std::minmax(span.from, span.to);
  for (int step = 0; step < kSteps; ++step) {
    const standin::CurveJet jet = curve.jet({span.arc, best});
    const double speedSquared = squaredLength(jet.first);
    // Where the curve stands still there is no direction to step in, and the division below would
    // fail.
    if (speedSquared == 0) break;
    // The step is the gap's part along the tangent, divided by the speed squared. On a straight
    // arc at 10t along x with the point at x = 4, the best sample is 0.375, and one step adds 0.25
    // * 10 / 100 to reach 0.4.
    const double t = std::clamp(best + dot(point - jet.point, jet.first) / speedSquared, low, high);
    // Only a step that shrinks the gap is taken, so the result is no worse than the best sample.
    // Written as a negation, the test also stops on a NaN.
    if (!(gapAt(t) < gapAt(best))) break;
    best = t;
  }
  return best;
}

struct Station {
  Cell cell;
  Vec2 uv;
  Vec3 point;
};

/// The places from one end of a chord (0) to the other (1).
using Stretch = std::function<Station(double)>;

/// On a closed link it is the shorter way round.
Stretch stretchOfLink(const Curve& link, const int* arcs, const double* parameters) {
  // Arc and parameter become one running number, so arc 2 at 0.25 is 2.25 and a stretch can cross
  // from arc to arc by plain interpolation.
  const auto counted = [](CurvePlace place) { return place.arc + place.t; };
  const double first = counted(link.portion().start), last = counted(link.portion().end);
  const double from = arcs[0] + parameters[0];
  double to = arcs[1] + parameters[1];
  const bool closed = distance(link.pointAt(0), link.pointAt(1)) < 1e-6;
  // On a closed link running from 1 to 5, going from 4.5 to 1.5 backwards covers 3, more than half
  // of 4, so the target becomes 5.5. The stretch brings values past an end back into range: at
  // share 0.75, 5.25 becomes 1.25.
  if (closed && std::abs(to - from) > (last - first) / 2) to += to < from ? last - first : first - last;

  // Everything is captured by value, since the stretch is used after this function has returned.
  return [=](double share) {
    double along = std::lerp(from, to, share);
    if (closed && along > last) along -= last - first;
    if (closed && along < first) along += last - first;
    // The very end of the link would truncate to an arc past the last one; the clamp keeps the
    // last arc, with parameter 1.
    const int arc = std::clamp(static_cast<int>(along), link.portion().start.arc, link.portion().end.arc);
    const CurvePlace place{arc, along - arc};
    const standin::CellPoint at = link.cellPoint(place);
    return Station{at.cell, at.uv, link.point(place)};
  };
}

/// At a pole one parameter says nothing, and is taken from the other end.
Stretch stretchOfPatch(const Surface& surface, Cell cell, const double* parameters) {
  // The array holds both u values first, then both v values.
  Vec2 ends[] = {{parameters[0], parameters[2]}, {parameters[1], parameters[3]}};
  for (int end : {0, 1}) {
    constexpr double kPoleRatio = 1e-6;
    const standin::SurfaceJet jet = surface.jet(cell, ends[end]);
    // Where `du` vanishes beside `dv`, every u gives the same point, and a stray one would bend
    // the path sideways. With u 0 at the pole and 0.7 at the other end, the whole stretch runs at
    // 0.7. Comparing the two lengths makes the test independent of the surface's size.
    if (length(jet.du) < kPoleRatio * length(jet.dv)) ends[end].x = ends[1 - end].x;
    if (length(jet.dv) < kPoleRatio * length(jet.du)) ends[end].y = ends[1 - end].y;
  }
  return [surface, cell, from = ends[0], to = ends[1]](double share) {
    const Vec2 uv = from + share * (to - from);
    return Station{cell, uv, surface.point(cell, uv)};
  };
}

// An empty stretch tells the caller that the element cannot be tested. A surface needs both ends
// in one existing patch, and of the curves only links are taken.
Stretch stretchOf(Element element, const int* indices, const double* parameters) {
  if (const std::optional<Surface> surface = Surface::of(element)) {
    const Cell cell{indices[0], indices[2]};
    const bool inOnePatch = indices[0] == indices[1] && indices[2] == indices[3] && surface->has(cell);
    return inOnePatch ? stretchOfPatch(*surface, cell, parameters) : Stretch{};
  }
  const std::optional<Curve> link = Curve::of(element);
  return link && link->type() == ElementType::Link ? stretchOfLink(*link, indices, parameters) : Stretch{};
}

double distanceFromChord(const Vec3& point, const Vec3* ends) {
  const Vec3 chord = ends[1] - ends[0];
  // A chord without length would divide by zero, so its start is used. The clamp measures to the
  // segment, not to its endless line: for a chord from 0 to 10 on the x axis, a point at x = 12 is
  // 2 away.
  const double share = chord == Vec3{} ? 0 : dot(point - ends[0], chord) / squaredLength(chord);
  return distance(point, between(ends[0], ends[1], std::clamp(share, 0.0, 1.0)));
}

}  // namespace

int wsddow(const Vec3& point, const Element& curve, double& distance, int& arc, double& parameter, int& error) {
  const std::optional<Curve> found = Curve::of(curve);
  if (!found) return answer(Status::WrongType, error);

  distance = std::numeric_limits<double>::max();
  for (const standin::Span& span : found->portion().spans()) {
    const double t = nearestOn(*found, span, point);
    const double gap = yelt::distance(found->point({span.arc, t}), point);
    // On a tie the earlier span stays.
    if (gap >= distance) continue;
    distance = gap;
    arc = span.arc;
    parameter = t;
  }
  return answer(Status::Ok, error);
}

int yprsup(const Element& link, const int& arc, const void* surface, int* cell, int& error) {
  const std::optional<Curve> found = Curve::of(link);
  if (!found || found->type() != ElementType::Link) return answer(Status::WrongType, error);
  if (arc < 1 || arc > found->arcCount()) return answer(Status::BadArgument, error);
  // The middle of the arc decides, since its ends may lie on the border between two cells.
  const Cell holder = found->cellPoint({arc, 0.5}).cell;
  cell[0] = holder.column;
  cell[1] = holder.row;
  return answer(Surface::patchwork(surface).has(holder) ? Status::Ok : Status::BadArgument, error);
}

// The ends are tested first, then the inside. `fraction`, `cell` and `point` are written only
// along with advice to move or split; when the chord holds they keep what the caller had in them.
int wsdifa(const int& mode, const Vec3* ends, const Element& element, const int* indices, const double* parameters,
           const double& target, int& advice, double& deviation, double*, double*, Vec2& fraction, int* cell,
           Vec3& point, int& error) {
  advice = Chord::Holds;
  const Stretch stretch = stretchOf(element, indices, parameters);
  if (mode != kTestChord || !stretch) return answer(Status::BadArgument, error);

  const auto advise = [&](int action, double share) {
    const Station station = stretch(share);
    advice = action;
    fraction = station.uv;
    cell[0] = station.cell.column;
    cell[1] = station.cell.row;
    point = station.point;
    return answer(Status::Ok, error);
  };
  // With this setting each chord on a link is split at 0.9 before anything is measured, and
  // `deviation` is left as it was.
  if (standin::edgeAnswers().curveChordsSplit && !Surface::of(element)) return advise(Chord::Split, 0.9);
  // No split brings a chord closer than its own ends are.
  for (int end : {0, 1}) {
    deviation = distance(stretch(end).point, ends[end]);
    if (deviation > target) return advise(end == 0 ? Chord::MoveStart : Chord::MoveEnd, end);
  }
  // Cleared because it still holds the gap at the end point, which must not count towards the
  // bulge. Gaps of 0.02, 0.03 and 0.02 then give 0.03, and a target of 0.025 leads to a split in
  // the middle.
  deviation = 0;
  for (double share : {0.25, 0.5, 0.75}) deviation = std::max(deviation, distanceFromChord(stretch(share).point, ends));
  return deviation > target ? advise(Chord::Split, 0.5) : answer(Status::Ok, error);
}

}  // namespace yelt::platform
