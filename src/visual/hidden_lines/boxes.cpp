#include "visual/hidden_lines/boxes.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "support/finite.h"
#include "support/report.h"
#include "support/status.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;

namespace {

constexpr float kUnbounded = kBoxUnbounded;
constexpr double kTiny = 1e-15;

template <class Real>
std::array<Vec3, 8> cornersOf(const BasicBox<Real>& box) {
  return {{{box.xMin, box.yMin, box.zMin},
           {box.xMin, box.yMin, box.zMax},
           {box.xMin, box.yMax, box.zMin},
           {box.xMin, box.yMax, box.zMax},
           {box.xMax, box.yMin, box.zMin},
           {box.xMax, box.yMin, box.zMax},
           {box.xMax, box.yMax, box.zMin},
           {box.xMax, box.yMax, box.zMax}}};
}

constexpr double kRelativeMargin = kBoxRelativeMargin;

Box withMargin(const Box& box) {
  const double tolerance = run().view.hostTol;
  const auto margin = [=](double bound) { return std::max(tolerance, kRelativeMargin * std::abs(bound)); };
  return {box.xMin - margin(box.xMin), box.xMax + margin(box.xMax), box.yMin - margin(box.yMin),
          box.yMax + margin(box.yMax), box.zMin - margin(box.zMin), box.zMax + margin(box.zMax)};
}

FloatBox narrowed(const Box& box) {
  const auto single = [](double bound) {
    return static_cast<float>(std::clamp<double>(bound, -kUnbounded, kUnbounded));
  };
  return {single(box.xMin), single(box.xMax), single(box.yMin), single(box.yMax), single(box.zMin), single(box.zMax)};
}

/// The four rows of the matrix times each corner of the box, in the order of cornersOf(). Each sum is formed as a
/// Matrix4 forms it, x term, y term, z term, then the constant, but the products and partial sums that corners share
/// are formed once.
std::array<std::array<double, 8>, 4> rowsAtCorners(const Matrix4& matrix, const Box& box) {
  std::array<std::array<double, 8>, 4> rows;
  for (int i = 0; i < 4; ++i) {
    const double* cells = matrix.cells;
    const double x[2] = {cells[i] * box.xMin, cells[i] * box.xMax};
    const double y[2] = {cells[4 + i] * box.yMin, cells[4 + i] * box.yMax};
    const double z[2] = {cells[8 + i] * box.zMin, cells[8 + i] * box.zMax};
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) {
        const double xy = x[a] + y[b];
        for (int c = 0; c < 2; ++c) rows[i][4 * a + 2 * b + c] = xy + z[c] + cells[12 + i];
      }
  }
  return rows;
}

/// Replaces a box by that of its image, with a margin. False when a corner has no image, or one that is not finite: a
/// box that is not a number has none either.
bool project(const Matrix4& matrix, Box& box) {
  const auto [xs, ys, zs, weights] = rowsAtCorners(matrix, box);
  Box image = Box::empty();
  for (int corner = 0; corner < 8; ++corner) {
    const double weight = weights[corner];
    if (!(std::abs(weight) >= kTiny)) return false;
    const Vec3 numerator{xs[corner], ys[corner], zs[corner]};
    const Vec3 point = weight == 1 ? numerator : numerator / weight;
    if (!allFieldsFinite(point)) return false;
    image.add(point);
  }
  box = withMargin(image);
  return true;
}

int viewClassOf(const Box& box, const Box& volume, int axes) {
  bool inside = true;
  for (int axis = 0; axis < axes; ++axis) {
    if (box.low(axis) > volume.high(axis) || volume.low(axis) > box.high(axis)) return ViewClass::Outside;
    inside = inside && box.low(axis) > volume.low(axis) && volume.high(axis) > box.high(axis);
  }
  return inside ? ViewClass::Inside : ViewClass::Crossing;
}

/// A bit for each side of the box that the point lies beyond.
int outcodeOf(const Vec3& point, const Box& box, bool testDepth) {
  const int inDrawing =
      (point.x < box.xMin) | (point.x > box.xMax) << 1 | (point.y < box.yMin) << 2 | (point.y > box.yMax) << 3;
  return testDepth ? inDrawing | (point.z < box.zMin) << 4 | (point.z > box.zMax) << 5 : inDrawing;
}

/// Cuts a segment down to its part in the box. False when that is at most a point.
bool clipToBox(Vec3& start, Vec3& end, const Box& box, int axes) {
  double first = 0, last = 1;
  for (int axis = 0; axis < axes; ++axis) {
    const double travel = end[axis] - start[axis];
    if (std::abs(travel) < kTiny) continue;
    const double atLow = (box.low(axis) - start[axis]) / travel, atHigh = (box.high(axis) - start[axis]) / travel;
    first = std::max(first, std::min(atLow, atHigh));
    last = std::min(last, std::max(atLow, atHigh));
  }
  if (last <= first) return false;
  const Vec3 from = start;
  start = between(from, end, first);
  end = between(from, end, last);
  return true;
}

}  // namespace

FloatBox hlr::widened(const Box& box) {
#if defined(__SSE2__)
  // narrowed(withMargin(box)), the two bounds of an axis at a time, by the same operations.
  // The bounds pass through arrays, low and high of each axis side by side; the copies vanish once compiled.
  static_assert(sizeof(Box) == 6 * sizeof(double) && sizeof(FloatBox) == 6 * sizeof(float));
  const double hostTol = run().view.hostTol;
  double wide[6];
  float narrow[6];
  std::memcpy(wide, &box, sizeof wide);
  for (std::ptrdiff_t axis = 0; axis < 3; ++axis) widenAxis(_mm_loadu_pd(wide + 2 * axis), hostTol, narrow + 2 * axis);
  FloatBox single;
  std::memcpy(&single, narrow, sizeof narrow);
  return single;
#else
  return narrowed(withMargin(box));
#endif
}

bool hlr::allInBox(Table<const Vec3> points, const Box& box, bool testDepth) {
#if defined(__SSE2__)
  // The comparisons of outcodeOf(), x and y at once.
  const __m128d low = _mm_setr_pd(box.xMin, box.yMin), high = _mm_setr_pd(box.xMax, box.yMax);
  return std::all_of(points.begin(), points.end(), [&](const Vec3& point) {
    const __m128d inDrawing = _mm_loadu_pd(&point.x);
    const bool beyond = _mm_movemask_pd(_mm_or_pd(_mm_cmplt_pd(inDrawing, low), _mm_cmpgt_pd(inDrawing, high))) != 0;
    return !beyond && !(testDepth && ((point.z < box.zMin) | (point.z > box.zMax)));
  });
#else
  return std::all_of(points.begin(), points.end(),
                     [&](const Vec3& point) { return outcodeOf(point, box, testDepth) == 0; });
#endif
}

int hlr::placeBox(FloatBox& box, bool placed, const Placement& placement, int& error) {
  error = Status::Ok;
  if (placed && trablo(FloatBox{box}, placement, box, error) != 0 && error == platform::MathsStatus::NoBox)
    error = Status::Ok;
  return error != Status::Ok;
}

int trablo(const FloatBox& box, const Placement& placement, FloatBox& placed, int& error) {
  const Report report = Report::icod("TRABLO", error);
  for (float bound : {box.xMin, box.xMax, box.yMin, box.yMax, box.zMin, box.zMax})
    if (!(std::abs(bound) < kUnbounded)) return report.fail(3, Status::WrongType);

  const std::array<Vec3, 8> corners = cornersOf(box);
  placed = {};
  if (platform::fmat1(placement, error) != 0) return report.fail(1);
  std::array<Vec3, 8> images;
  for (std::size_t i = 0; i < corners.size(); ++i) platform::fmat6(placement, corners[i], images[i]);
  return platform::xyzvo2(images.data(), images.size(), placed, error) != 0 ? report.fail(2) : report.ok();
}

int vshbe1(const FloatBox& box, FloatBox& projected, int& viewClass, int& error) {
  const Report report = Report::icod("VSHBEV", error);
  const View& view = run().view;
  viewClass = ViewClass::Crossing;

  Box image{box.xMin, box.xMax, box.yMin, box.yMax, box.zMin, box.zMax};
  if (!project(view.viewMatrix, image)) return report.fail(2, kAtInfinity);
  const double nearestSeen = view.eye.z + view.eyeOffset - View::kEyeClearance;
  if (view.perspective() && image.zMin <= nearestSeen) {
    image.zMax = std::min(image.zMax, nearestSeen);
    if (!project(view.perspMatrix, image)) return report.fail(2, kAtInfinity);
  }
  viewClass = viewClassOf(image, view.volume(), view.clipsDepth() ? 3 : 2);
  projected = narrowed(image);
  return report.ok();
}

int sobrin(const PolyEdge* edges, const int& edgeCount, const Vec3* vertices, const Box& box, const int& clip,
           const int& testDepth, int* results, Vec3* clippedEnds, int& allInside, int& error) {
  const auto points = Table<const Vec3>::unbounded(vertices);
  const bool inDepth = (testDepth & 1) != 0;
  allInside = -1;
  for (int i = 0; i < edgeCount; ++i) {
    Vec3 start = points[edges[i].a], end = points[edges[i].b];
    const int startCode = outcodeOf(start, box, inDepth), endCode = outcodeOf(end, box, inDepth);
    const bool inside = (startCode | endCode) == 0;
    if (!inside) allInside = 0;
    results[i] = inside || ((startCode & endCode) == 0 && clipToBox(start, end, box, inDepth ? 3 : 2));
    if (results[i] && (clip & 1)) {
      clippedEnds[2 * std::ptrdiff_t{i}] = start;
      clippedEnds[2 * i + 1] = end;
    }
  }
  error = Status::Ok;
  return 0;
}

}  // namespace yelt
