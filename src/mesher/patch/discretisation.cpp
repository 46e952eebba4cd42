/*
 * Finds how many grid lines in u and v a surface patch needs to keep within a given sag and step.
 * `ysydi4` asks the platform first for a few canonical surfaces; otherwise it samples derivatives
 * through `ysydi5`, and `PatchShape` turns them into a first guess that is then coarsened as far
 * as the samples allow. `ysydi2` counts along the sides of the patch, and the larger count of each
 * direction is taken, up to the caller's limit. A `PatchShape` must be sampled before it is asked
 * for steps or counts, since both rest on what the samples left in it.
 */
#include "mesher/patch/discretisation.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "mesher/patch/links.h"
#include "mesher/patch/surface.h"
#include "platform/polynomials.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {

using namespace mesher;
using platform::PatchHead;

namespace {

constexpr int kNoPatch = 2;
// Three coordinates for each pair of powers of u and v.
constexpr int kMostCoefficients = 3 * PatchHead::kMaxOrder * PatchHead::kMaxOrder;
constexpr int kSamplesPerSide = 5;
constexpr int kSamples = kSamplesPerSide * kSamplesPerSide;
constexpr double kFlat = 1e-12;

/// No grid can have more lines, so a larger first guess would only make the coarsening endless.
constexpr int kMostSteps = 1 << 16;

// The first guess may exceed the limits by more than the final counts do.
constexpr double kGuessSagSlack = 1.2;
constexpr double kGuessStepSlack = 1.02;
constexpr double kFinalSagSlack = 1.06;

namespace CanonicalKind {
constexpr int Sphere = 5;
constexpr int Cylinder = 7;
constexpr int Cone = 9;
constexpr int Torus = 11;
}  // namespace CanonicalKind

// False means that the caller has to sample the surface itself. That covers other kinds of surface
// and also a failure of the platform's routine, whose error stays in here.
bool hostCounts(Element surface, const int* patch, double sag, double step, int* counts) {
  using namespace CanonicalKind;
  const int kind = blockOf(surface, Block::CanonicalKind).read<std::int16_t>(0);
  if (kind != Sphere && kind != Cylinder && kind != Cone && kind != Torus) return false;
  int error = 0;
  platform::wszdij(surface, patch, kind == Cylinder ? 0.9 * sag : sag, step, counts, error);
  return error == 0;
}

/// An estimate of how far the chord of a parameter step strays from the surface.
struct SagForm {
  double uu = 0;
  double vv = 0;
  double uv = 0;

  double at(Vec2 step) const { return std::abs(uu * step.x * step.x + vv * step.y * step.y + uv * step.x * step.y); }
};

using Counts = std::array<int, 2>;

/// What the samples say of a surface patch.
class PatchShape {
 public:
  /// False when `ysydi5` fails.
  bool sample(const PatchHead& record, Vec2 low, Vec2 high, int& error) {
    // The order of these pairs must match the names that the results are bound to below: su, sv,
    // suv, suu, svv.
    constexpr int kOrders[5][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}};
    Vec3 derivatives[5][kSamples];
    // The samples keep off the sides, where a pole would have no normal.
    const Vec2 from = low + 0.01 * (high - low), to = low + 0.99 * (high - low);
    for (int k = 0; k < 5; ++k)
      if (ysydi5(record, kSamplesPerSide, kSamplesPerSide, from, to, kOrders[k], derivatives[k], error)) return false;

    const auto& [su, sv, suv, suu, svv] = derivatives;
    for (int k = 0; k < kSamples; ++k) {
      speeds_[k] = {length(su[k]), length(sv[k])};
      // Taken for u and v apart, so the two maxima may come from different samples; together they
      // bound the speed at all of them.
      fastest_ = {std::max(fastest_.x, speeds_[k].x), std::max(fastest_.y, speeds_[k].y)};
      const Vec3 normal = normalized(cross(su[k], sv[k]));
      addForms(dot(suu[k], normal), dot(svv[k], normal), dot(suv[k], normal));
    }
    return true;
  }

  /// Parameter steps that the worst of all samples would still allow.
  Fault guessSteps(Vec2 extent, double sag, double step, Vec2& steps) const {
    steps = stepsForSag(extent, sag);
    if (dot(fastest_, steps) > step) {
      // Half of the allowed step goes to each direction. With speeds 4 and 2 and a step of 1, the
      // limits are 1/8 and 1/4, and 4/8 + 2/4 = 1. The steps only ever shrink here, so the sag
      // cannot grow.
      for (int direction : {kU, kV}) steps[direction] = std::min(steps[direction], step / (2 * fastest_[direction]));
      if (worst_.at(steps) > kGuessSagSlack * sag) return {6, Status::Inconsistent};
    }
    if (!keepsSag(steps, kGuessSagSlack * sag)) return {7, Status::Inconsistent};
    if (!keepsStep(steps, kGuessStepSlack * step)) return {8, Status::Inconsistent};
    return {};
  }

  /// Lowers both counts together, then one at a time, the larger by preference.
  Counts coarsened(Counts counts, Vec2 extent, double sag, double step) const {
    // Counts are of lines, so 5 lines over an extent of 1 make steps of 0.25. Two lines, the two
    // sides, are the least. `counts` changes only when a trial passes, so a refused one leaves no
    // trace.
    const auto lower = [&](int byU, int byV) {
      const Counts trial{counts[kU] - byU, counts[kV] - byV};
      if (trial[kU] < 2 || trial[kV] < 2) return false;
      const Vec2 steps{extent.x / (trial[kU] - 1), extent.y / (trial[kV] - 1)};
      if (!keepsSag(steps, kFinalSagSlack * sag) || !keepsStep(steps, step)) return false;
      counts = trial;
      return true;
    };
    const auto lowerOne = [&] {
      // The second direction is tried only when the first is refused. Each success takes away one
      // line, so the loop ends at the latest with two lines each way.
      return counts[kU] >= counts[kV] ? lower(1, 0) || lower(0, 1) : lower(0, 1) || lower(1, 0);
    };
    while (lower(1, 1)) continue;
    while (lowerOne()) continue;
    return counts;
  }

 private:
  /// From the second fundamental form: `e` along u, `g` along v, `f` mixed.
  void addForms(double e, double g, double f) {
    // The chord of a step strays by about an eighth of the second derivative along it, (e du² + 2f
    // du dv + g dv²) / 8, hence e/8, g/8 and f/4. Saddles are held to u alone, v alone and a mixed
    // form whose signs let terms cancel. Where e, g and f share a sign, the mixed term is judged
    // apart from the others; otherwise all three magnitudes add up.
    const bool definite = (e < 0 && g < 0) || (e > 0 && g > 0);
    if (e * g - f * f < 0) {
      add({e / 8, 0, 0});
      add({0, g / 8, 0});
      add({-e / 8, -g / 8, f / 4});
    } else if (definite && f != 0 && (f > 0) == (e > 0)) {
      add({std::abs(e) / 8, std::abs(g) / 8, 0});
      add({0, 0, std::abs(f) / 4});
    } else {
      add({std::abs(e) / 8, std::abs(g) / 8, std::abs(f) / 4});
    }
  }

  void add(const SagForm& form) {
    forms_[formCount_++] = form;
    // Built from magnitudes, so for positive steps `worst_` gives at least the sag of each single
    // form.
    worst_ = {std::max(worst_.uu, std::abs(form.uu)), std::max(worst_.vv, std::abs(form.vv)),
              std::max(worst_.uv, std::abs(form.uv))};
  }

  /// Solves worst(steps) = sag. A flat direction takes its whole extent; two curved ones share the sag evenly.
  Vec2 stepsForSag(Vec2 extent, double sag) const {
    const auto [a, b, c] = worst_;
    // From a x² = b y² and a x² + b y² + c x y = sag. With a = 4, b = 1, c = 2 and sag 12, x =
    // sqrt(12 / 12) = 1 and y = sqrt(24 / 6) = 2, and the terms are 4 + 4 + 4 = 12.
    const auto shared = [&](double own, double other) {
      return std::sqrt(sag * std::sqrt(other) / (2 * own * std::sqrt(other) + worst_.uv * std::sqrt(own)));
    };
    // The positive root of own x² + twist x = sag, where `twist` already holds the other
    // direction's whole extent. With own = 1, twist = 3 and sag = 4 it is (5 - 3) / 2 = 1.
    const auto alone = [&](double own, double twist) {
      return (std::sqrt(4 * sag * own + twist * twist) - twist) / (2 * own);
    };
    if (a > kFlat && b > kFlat) return {shared(a, b), shared(b, a)};
    if (a > kFlat) return {alone(a, c * extent.y), extent.y};
    if (b > kFlat) return {extent.x, alone(b, c * extent.x)};
    if (c > kFlat) return {std::sqrt(sag / c), std::sqrt(sag / c)};
    return extent;
  }

  bool keepsSag(Vec2 steps, double sag) const {
    return std::none_of(forms_.begin(), forms_.begin() + formCount_,
                        [&](const SagForm& form) { return form.at(steps) > sag; });
  }
  bool keepsStep(Vec2 steps, double step) const {
    // Speed times step, summed over u and v, bounds the diagonal of a cell as well as its sides.
    return std::none_of(speeds_.begin(), speeds_.end(), [&](Vec2 speed) { return dot(speed, steps) > step; });
  }

  std::array<SagForm, std::size_t{3} * kSamples> forms_;  ///< a sample adds three at most
  int formCount_ = 0;
  std::array<Vec2, kSamples> speeds_;
  SagForm worst_;
  Vec2 fastest_;
};

Vec3 pointOnCurve(const double* rows, int order, double t) {
  Vec3 point;
  // Horner's scheme from the highest power down. The rows hold all x coefficients, then all y,
  // then all z, so for order 3 they begin at 0, 3 and 6.
  for (int k = order - 1; k >= 0; --k) point = t * point + Vec3{rows[k], rows[order + k], rows[2 * order + k]};
  return point;
}

double evenlySpaced(double low, double high, int index, int count) {
  // The first place returns before the division, so a count of 1 does not divide by zero.
  return index == 0 ? low : low + index * (high - low) / (count - 1);
}

}  // namespace

int ysydi4(const Element& surface, const int* patch, const Vec2& low, const Vec2& high, const double& sag,
           const double& step, const int& most, int* counts, int& error) {
  const Report report = Report::icod("YSYDI4", error);

  counts[kU] = counts[kV] = 0;
  const BlockView grid = patchGridOf(surface);
  if (hostCounts(surface, patch, sag, step, counts)) return report.ok();
  const PatchHead* record = grid ? surfacePatchAt(grid.data(), patch[kU], patch[kV]) : nullptr;
  if (!record) return report.fail(5, Status::MissingBlock);

  PatchShape shape;
  if (!shape.sample(*record, low, high, error)) return report.fail(2);
  const Vec2 extent = high - low;
  Vec2 steps;
  if (const Fault fault = shape.guessSteps(extent, sag, step, steps)) return report.fail(fault);
  const auto guess = [&](int direction) {
    // One line more than the steps need, and another for the part cut off: a ratio of 3.7 gives 3
    // + 2 = 5 lines, so 4 steps, none longer than the guessed one.
    return truncatedWithin(extent[direction] / steps[direction], 1, kMostSteps) + 2;
  };
  const Counts inside = shape.coarsened({guess(kU), guess(kV)}, extent, sag, step);

  int onSides[2];
  if (ysydi2(surface, patch, sag, step, onSides, error) != 0) return report.fail(2);
  // The limit has the last word: 6 lines inside, 9 on the sides and a limit of 8 give 8, even if
  // the sag then asks for more.
  for (int direction : {kU, kV}) counts[direction] = std::min(std::max(inside[direction], onSides[direction]), most);
  return report.ok();
}

int ysydi5(const PatchHead& record, const int& countU, const int& countV, const Vec2& low, const Vec2& high,
           const int* orders, Vec3* points, int& error) {
  const Report report = Report::stepAndError("YSYDI5;", error);

  const std::int64_t needed = std::int64_t{3} * (record.orderU - orders[kU]) * (record.orderV - orders[kV]);
  if (record.orderU < 1 || record.orderV < 1 || needed > kMostCoefficients) return report.fail(1, Status::WrongType);
  if (orders[kU] < 0 || orders[kV] < 0 || orders[kU] + orders[kV] > 2) return report.fail(4, Status::Inconsistent);

  // A derivative is taken one order at a time, each from the last, so a second one passes through a first. Each is
  // no longer than what it is taken from; only a patch of unusual orders needs the host's room for it.
  ScratchArray<double, kMostCoefficients> derivatives[2];
  int derivativeOrders[] = {record.orderU, record.orderV};
  const double* coefficients = record.coefficients();
  int taken = 0;
  for (int direction : {kU, kV})
    for (int left = orders[direction]; left > 0; --left) {
      // The orders add up to 2 at most, so two arrays are enough, and the second derivative never
      // overwrites the first, which it is read from.
      ScratchArray<double, kMostCoefficients>& derivative = derivatives[taken++];
      const std::int64_t size = std::int64_t{3} * derivativeOrders[kU] * derivativeOrders[kV];
      if (size > INT_MAX || !derivative.obtain(static_cast<int>(size))) return report.fail(2, Status::NoMemory);
      const int once[] = {direction == kU, direction == kV};
      // A copy, because the call writes the new orders into `derivativeOrders`.
      const int from[] = {derivativeOrders[kU], derivativeOrders[kV]};
      if (platform::ynudpp(3, 2, from, coefficients, once, derivativeOrders, derivative.data(), error) != 0)
        return report.fail(2);
      coefficients = derivative.data();
    }

  ScratchArray<double, 3 * PatchHead::kMaxOrder> curve;
  if (!curve.obtain(3 * derivativeOrders[kV])) return report.fail(3, Status::NoMemory);
  for (int i = 0; i < countU; ++i) {
    const double u = evenlySpaced(low.x, high.x, i, countU);
    int order = 0;
    // Fixing u leaves a curve in v, which then serves the whole run of v values. The points are
    // stored with u running fastest: with 5 along u, i = 2 and j = 3 go to entry 17.
    if (platform::ynuepp(3, 2, derivativeOrders, coefficients, 1, u, order, curve.data(), error) != 0)
      return report.fail(3);
    for (int j = 0; j < countV; ++j)
      points[i + countU * j] = pointOnCurve(curve.data(), order, evenlySpaced(low.y, high.y, j, countV));
  }
  return report.ok();
}

int ysydi2(const Element& surface, const int* patch, const double& sag, const double& step, int* counts, int& error) {
  const Report report = Report::icod("YSYDI2", error);

  counts[kU] = counts[kV] = 0;
  const BlockView grid = patchGridOf(surface);
  if (!grid || !surfacePatchAt(grid.data(), patch[kU], patch[kV])) return report.failSilently(kNoPatch);

  platform::LinkArcHead head{};
  head.units = sizeof(platform::IsoLineDescriptor) / kUnitBytes;
  head.order = 2;
  head.column = static_cast<std::int16_t>(patch[kU]);
  head.row = static_cast<std::int16_t>(patch[kV]);
  for (double side : {0.0, 1.0}) {
    // Straight lines in the parameters, a constant and a slope for u and then for v: the first
    // runs along u at v = `side`, the second along v at u = `side`. Their order matches kU and kV,
    // and the larger count of two opposite sides stays.
    const platform::IsoLineDescriptor lines[] = {{head, 0, 1, side, 0}, {head, side, 0, 0, 1}};
    for (int direction : {kU, kV})
      counts[direction] = std::max(counts[direction], platform::mages1(lines[direction], grid.data(), 0, 1, sag, step));
  }
  return report.ok();
}

}  // namespace yelt
