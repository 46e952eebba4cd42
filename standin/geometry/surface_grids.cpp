#include "platform/surface_grids.h"

#include <algorithm>
#include <limits>

#include "standin/answers.h"
#include "standin/geometry/demand.h"
#include "standin/geometry/surface.h"
#include "standin/topology/face.h"
#include "support/shared_blocks.h"

namespace yelt::platform {

using namespace standin;

namespace {

std::optional<Surface> patchworkOf(Element element) {
  const std::optional<Surface> surface = Surface::of(element);
  return surface && !surface->isPlane() ? surface : std::nullopt;
}

/// Answers the status that `work` gives for a patch of a surface.
template <class Work>
int onPatch(Element element, const int* patch, int& error, Work work) {
  const std::optional<Surface> surface = patchworkOf(element);
  if (!surface) return answer(SurfaceStatus::NoSurface, error);
  const Cell cell{patch[0], patch[1]};
  return answer(surface->has(cell) ? work(surface->patch(cell)) : Status::BadArgument, error);
}

/// A flat triangle, and the part of a patch that it stands for.
class TriangleOnPatch {
 public:
  TriangleOnPatch(const Patch& patch, const Vec3* corners, const Vec2* fractions)
      : patch_(patch), corners_(corners), fractions_(fractions) {
    constexpr double kPoleRatio = 1e-6;
    for (int corner = 0; corner < 3; ++corner) {
      const SurfaceJet jet = patch.jet(fractions[corner]);
      const double du = length(jet.du), dv = length(jet.dv);
      meaningful_[corner] = {du < kPoleRatio * dv ? 0.0 : 1.0, dv < kPoleRatio * du ? 0.0 : 1.0};
    }
  }

  /// The parameters under the point with these weights of the corners. At a pole one parameter says nothing, and is
  /// left to the other corners.
  Vec2 fractionAt(const Vec3& weights) const {
    Vec2 fraction;
    for (int axis : {0, 1}) {
      double sum = 0, total = 0;
      for (int corner = 0; corner < 3; ++corner) {
        const double weight = weights[corner] * meaningful_[corner][axis];
        sum += weight * fractions_[corner][axis];
        total += weight;
      }
      fraction[axis] = total > 0 ? sum / total : fractions_[0][axis];
    }
    return fraction;
  }

  /// No less than the distance from the patch.
  double gapAt(const Vec3& weights) const {
    return distance(patch_.point(fractionAt(weights)),
                    weights.x * corners_[0] + weights.y * corners_[1] + weights.z * corners_[2]);
  }

  /// Between the samples of a lattice of n parts, a quadratic gap gains at most 1/n^2 of its greatest value.
  double deviation() const {
    constexpr int kParts = 6;
    double worst = 0;
    for (int i = 0; i <= kParts; ++i)
      for (int j = 0; i + j <= kParts; ++j)
        worst = std::max(worst, gapAt(Vec3{1.0 * i, 1.0 * j, 1.0 * (kParts - i - j)} / kParts));
    return worst / (1 - 1.0 / (kParts * kParts));
  }

  /// The weights a share of the way along the side from a corner to the next.
  static Vec3 onSide(int corner, double share) {
    Vec3 weights;
    weights[corner] = 1 - share;
    weights[(corner + 1) % 3] = share;
    return weights;
  }

  /// How much the side from a corner needs halving: its gap or, if more, the sag of an arc of its length that turns as
  /// far as the normal does. On a saddle a side can lie in the surface while the surface twists about it.
  double strainOf(int corner) const {
    const auto normalAt = [&](double share) { return patch_.normal(fractionAt(onSide(corner, share))); };
    double strain =
        distance(corners_[corner], corners_[(corner + 1) % 3]) * distance(normalAt(0.25), normalAt(0.75)) / 4;
    for (double share : {0.25, 0.5, 0.75}) strain = std::max(strain, gapAt(onSide(corner, share)));
    return strain;
  }

 private:
  const Patch& patch_;
  const Vec3* corners_;
  const Vec2* fractions_;
  Vec2 meaningful_[3];
};

}  // namespace

int ysrsel(const Element& surface, int* patchCounts, int& error) {
  const std::optional<Surface> patches = patchworkOf(surface);
  if (!patches) return answer(SurfaceStatus::NoSurface, error);
  patchCounts[0] = patches->columns();
  patchCounts[1] = patches->rows();
  return answer(Status::Ok, error);
}

int ysrxyz(const Element& surface, Vec3& lowest, Vec3& highest, int& error) {
  const std::optional<Surface> patches = patchworkOf(surface);
  if (!patches) return answer(SurfaceStatus::NoSurface, error);
  const Box box = boxOf(*patches);
  lowest = box.lowCorner();
  highest = box.highCorner();
  return answer(Status::Ok, error);
}

int yprlim(const Element& surface, const int* patch, Vec2& first, Vec2& last, int& error) {
  first = {0, 0};
  last = {1, 1};
  return onPatch(surface, patch, error, [](const Patch&) { return Status::Ok; });
}

int yprndi(const Element& surface, const int* patch, const int&, int* counts, int& error) {
  return yszdi3(surface, patch, {0, 0}, {1, 1}, referenceSag(), std::numeric_limits<double>::max(), counts, error);
}

// A diagonal over steps h and k strays by (Suu h^2 + 2 Suv h k + Svv k^2) / 8. Since 2 h k <= h^2 + k^2, the twist can
// be charged to both directions as more bending.
int yszdi3(const Element& surface, const int* patch, const Vec2& first, const Vec2& last, const double& sag,
           const double& step, int* counts, int& error) {
  return onPatch(surface, patch, error, [&](const Patch& found) {
    constexpr int kIntervals = 8;
    if (!(sag > 0 && step > 0)) return Status::BadArgument;
    const Vec2 span = last - first;
    Demand alongU, alongV;
    double twist = 0;
    for (int i = 0; i <= kIntervals; ++i) {
      const Vec2 level = first + span * i / kIntervals;
      alongU.sample(found, {first.x, level.y}, {span.x, 0}, kIntervals);
      alongV.sample(found, {level.x, first.y}, {0, span.y}, kIntervals);
      for (int j = 0; j <= kIntervals; ++j) {
        const Vec2 uv{level.x, first.y + span.y * j / kIntervals};
        twist = std::max(twist, std::abs(span.x * span.y * dot(found.jet(uv).duv, found.normal(uv))));
      }
    }
    alongU.bending += twist;
    alongV.bending += twist;
    counts[0] = alongU.points(alongV.leftOf(sag), step);
    counts[1] = alongV.points(alongU.leftOf(sag), step);
    return Status::Ok;
  });
}

int yssnca(const Element& surface, const int* patch, const int* counts, const Vec2& first, const Vec2& last,
           const int& mode, Vec3* points, Vec3* normals, int& error) {
  return onPatch(surface, patch, error, [&](const Patch& found) {
    const auto parameter = [&](int axis, int k) {
      return k == 0 ? first[axis] : std::lerp(first[axis], last[axis], static_cast<double>(k) / (counts[axis] - 1));
    };
    int status = Status::Ok;
    for (int j = 0; j < counts[1]; ++j)
      for (int i = 0; i < counts[0]; ++i) {
        const Vec2 uv{parameter(0, i), parameter(1, j)};
        *points++ = found.point(uv);
        if (mode == GridValues::PointsAndNormals && (*normals++ = found.normal(uv)) == Vec3{})
          status = SurfaceStatus::NoNormals;
      }
    return status;
  });
}

// The side under most strain is halved, rather than the longest, so a cylinder's rulings are never cut.
int wsflpo(const int& count, const Vec3* corners, const void* patch, const Vec2* fractions, const double& threshold,
           int& split, double& deviation, int& side, Vec2& newFraction, Vec3& newPoint, int& error) {
  constexpr double kUsedShare = 0.9;
  split = 0;
  if (count != 3 || !(threshold > 0)) return answer(Status::BadArgument, error);

  const Patch found{patch};
  const TriangleOnPatch triangle{found, corners, fractions};
  deviation = triangle.deviation();
  if (!(deviation > kUsedShare * threshold)) return answer(Status::Ok, error);

  split = 1;
  const double strains[] = {triangle.strainOf(0), triangle.strainOf(1), triangle.strainOf(2)};
  side = static_cast<int>(std::max_element(strains, strains + 3) - strains) + 1;
  newFraction = triangle.fractionAt(TriangleOnPatch::onSide(side - 1, 0.5));
  newPoint = found.point(newFraction);
  return answer(Status::Ok, error);
}

}  // namespace yelt::platform
