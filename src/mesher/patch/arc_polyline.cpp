#include "mesher/patch/arc_polyline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "mesher/patch/links.h"
#include "mesher/patch/surface.h"
#include "mesher/run.h"
#include "platform/polynomials.h"
#include "support/element_types.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr double kTiny = 1e-15;
constexpr double kSameParameter = 1e-12;
constexpr double kTrialShare = 0.001F;
constexpr int kFirstRoom = 100;  ///< points
constexpr int kGrowth = 200;     ///< words beyond the points held
constexpr int kWordsPerPoint = sizeof(PolylinePoint) / 8;
constexpr int kMostPoints = 10000;

struct Sample {
  double t = 0;
  PolylinePoint point;
  Vec3 tangent;  ///< of unit length
  double speed = 0;

  // Only for a general arc on a patch surface: its motion in (u, v), and the surface's derivatives.
  Vec2 parameterTangent;
  double parameterSpeed = 0;
  Vec3 su;
  Vec3 sv;
};

class ArcOnSurface {
 public:
  /// `patch` is null on a plane.
  ArcOnSurface(const platform::LinkArcHead& arc, const void* surface, const platform::PatchHead* patch)
      : order_(arc.order), rows_{arc.coefficients(), arc.coefficients() + arc.order}, surface_(surface), patch_(patch) {
    if (!patch || order_ != 2) return;
    if (std::abs(rows_[kV][1]) < kTiny) {
      takeIsoCurve(kU);
    } else if (std::abs(rows_[kU][1]) < kTiny) {
      takeIsoCurve(kV);
    }
  }

  bool needsOnlyEnds() const { return isoOrder_ > 0 || (!patch_ && order_ == 1); }
  /// False when the host had no room for an iso-parametric curve of unusual order.
  bool hasRoom() const { return hasRoom_; }

  /// Overwrites `sample` with the one at `t`. Samples are taken in place: a whole one copied right after it was
  /// written field by field would wait for those writes. Each take writes every field that this path gives a value;
  /// the others keep the zero they were made with.
  void take(double t, Sample& sample) const {
    sample.t = t;
    const Vec3 velocity = isoOrder_ == 0 ? placeOnSurface(sample) : placeOnIsoCurve(sample);
    sample.speed = length(velocity);
    sample.tangent = normalized(velocity);
  }

 private:
  void takeIsoCurve(int along) {
    along_ = along;
    const int order = along == kU ? patch_->orderU : patch_->orderV;
    if (order < 1) return;
    if (!isoCurve_.obtain(3 * order)) {
      hasRoom_ = false;
      return;
    }
    isoOrder_ = order;
    double* x = isoCurve();
    platform::soeur(patch_, along + 1, rows_[otherDirection(along)][0], x, x + order, x + 2 * std::ptrdiff_t{order});
  }

  // Both answer the velocity.

  Vec3 placeOnIsoCurve(Sample& sample) const {
    auto& [parameters, position] = sample.point;
    const double slope = rows_[along_][1];
    parameters = {rows_[kU][0], rows_[kV][0]};
    parameters[along_] += slope * sample.t;

    const int order = isoOrder_;
    const double* x = isoCurve();
    Vec3 derivative;
    platform::corde3(parameters[along_], order, x, position.x, derivative.x, x + order, position.y, derivative.y,
                     x + 2 * std::ptrdiff_t{order}, position.z, derivative.z);
    return slope * derivative;
  }

  Vec3 placeOnSurface(Sample& sample) const {
    auto& [uv, position] = sample.point;
    Vec2 motion;
    platform::corde2(sample.t, order_, rows_[kU], uv.x, motion.x, rows_[kV], uv.y, motion.y);

    double values[9];
    if (!patch_) {
      platform::pnpln(static_cast<const double*>(surface_), uv.x, uv.y, values);
      position = Vec3::from(values);
      return {motion.x, motion.y, 0};
    }
    platform::colt(patch_, uv.x, uv.y, 1, values);
    position = Vec3::from(values);
    sample.su = Vec3::from(values + 3);
    sample.sv = Vec3::from(values + 6);
    sample.parameterSpeed = length(motion);
    sample.parameterTangent = sample.parameterSpeed > 0 ? motion / sample.parameterSpeed : Vec2{};
    return motion.x * sample.su + motion.y * sample.sv;
  }

  int order_;
  const double* rows_[2];
  const void* surface_;
  const platform::PatchHead* patch_;
  int along_ = kU;
  // The coordinates of the iso-parametric curve, each by its `isoOrder_` coefficients; none for any other arc. A curve
  // of any usual order is kept without the host.
  const double* isoCurve() const { return isoCurve_.data(); }
  double* isoCurve() { return isoCurve_.data(); }

  int isoOrder_ = 0;
  bool hasRoom_ = true;
  mutable ScratchArray<double, 3 * platform::PatchHead::kMaxOrder> isoCurve_;
};

/// The way covered between two samples, at the later one's speed unless that stands still. 0 when both do.
double wayBetween(double earlierSpeed, double laterSpeed, double interval) {
  for (double speed : {laterSpeed, earlierSpeed})
    if (std::abs(speed * interval) >= kTiny) return speed * interval;
  return 0;
}

/// (sag / radius)^2 for the arc's bending in (u, v), taken to model units. The polyline must follow that as well, since
/// it is cut at the grid lines in (u, v).
double parameterBending(const Sample& previous, const Sample& current, double sag) {
  const double way = wayBetween(previous.parameterSpeed, current.parameterSpeed, current.t - previous.t);
  if (way == 0) return 0;
  const Vec2 curvature = (current.parameterTangent - previous.parameterTangent) / way;
  const double bending = sag * sag * squaredLength(curvature);
  if (bending <= kTiny) return bending;
  const Vec2 inwards = curvature / length(curvature);
  return bending / squaredLength(inwards.x * current.su + inwards.y * current.sv);
}

/// The parameter increment after `current`; `toTheEnd` where nothing limits it.
double nextIncrement(const Sample& previous, const Sample& current, double sag, double step, double toTheEnd) {
  const double way = wayBetween(previous.speed, current.speed, current.t - previous.t);
  if (way == 0) return toTheEnd;

  const double bending = std::max(sag * sag * squaredLength((current.tangent - previous.tangent) / way),
                                  parameterBending(previous, current, sag));
  // The usual case is a bending arc: the compiler is told so, or it would call the library for the roots below.
  if (bending == 0) [[unlikely]]
    return toTheEnd;
  if (bending <= kTiny) [[unlikely]]
    return step / std::max(previous.speed, current.speed);

  const double chord = 2 * sag * std::sqrt(2 * std::sqrt(1 / bending + 1) + 2);
  return std::min(chord, step) / (previous.speed >= kTiny ? previous.speed : current.speed);
}

}  // namespace

int fouges(const int& surfaceType, const platform::LinkArcHead& arc, const void* surface, const double& first,
           const double& last, const double& sag, const double& step, WorkAreaDescriptor& buffer, int& count,
           int& error) {
  const Report report = Report::icod("FOUGES", error);

  count = 0;
  const bool hasPatches = surfaceType == ElementType::Surface;
  const platform::PatchHead* patch = hasPatches ? surfacePatchAt(surface, arc.column, arc.row) : nullptr;
  if (arc.order < 1 || (hasPatches && !patch)) return report.fail(3, Status::OutOfOrder);
  const ArcOnSurface path{arc, surface, patch};
  if (!path.hasRoom()) return report.fail(1, Status::NoMemory);

  // The buffer is counted in words, five to a point. One that holds at least two points is used as it is.
  CallerArea<double> words{platform::data, buffer};
  const auto points = [&words] { return reinterpret_cast<PolylinePoint*>(words.data()); };
  if (words.capacity() < kWordsPerPoint * 2 && !words.reserve(std::int64_t{kWordsPerPoint} * kFirstRoom))
    return report.fail(1, Status::NoMemory);

  // Unless it is the end, the second sample only serves to estimate the curvature at the start.
  Sample samples[2];
  Sample* previous = &samples[0];
  Sample* current = &samples[1];
  path.take(first, *previous);
  path.take(path.needsOnlyEnds() ? last : first + (last - first) * kTrialShare, *current);
  points()[0] = previous->point;
  points()[1] = current->point;
  count = 2;
  if (isAbsurd(previous->point.position) || isAbsurd(current->point.position))
    return report.fail(3, Status::OutOfOrder);
  if (path.needsOnlyEnds() || std::abs(current->t - last) < kSameParameter) return report.ok();

  // The first point of the march takes the place of the trial point. The buffer is kept one point ahead, so it grows
  // after the point that fills it, the last one too.
  count = 1;
  do {
    const double increment = nextIncrement(*previous, *current, sag, step, 2 * (last - first));
    std::swap(previous, current);
    path.take(std::min(previous->t + increment, last), *current);

    points()[count++] = current->point;
    if (kWordsPerPoint * (count + 1) > words.capacity() && !words.reserve(kWordsPerPoint * count + kGrowth))
      return report.fail(1, Status::NoMemory);
    if (count >= kMostPoints) {
      count = 0;
      return report.fail(2, Status::OutOfOrder);
    }
  } while (current->t != last);
  return report.ok();
}

}  // namespace yelt
