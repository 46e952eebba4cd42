/*
 * Turns the mode word and the host's answer into the state that the run draws with, and carries
 * points into the view. vshivi fills run().options and run().hostView, then derives run().view
 * from them, so it must come before vshmat, which reads that view. Products are formed from the
 * right, so the last factor multiplied in acts first on a point. vshsom then applies a finished
 * matrix and divides by the weight.
 */
#include "visual/hidden_lines/view.h"

#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "support/finite.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "visual/hidden_lines/boxes.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;

namespace {

/// Anything but a digit counts as 0.
int digitOf(char character) { return character >= '0' && character <= '9' ? character - '0' : 0; }

// Needs at least three characters; the first and third are read as bits, the second as a choice.
// With "531", the 5 sets closedContours and mustNotBeEmpty, the 3 sets both coplanarHides and
// cullFaces, and the 1 gives optionWord 2 and lets viewNumber through if it is 1 to 6.
RunOptions motorOptions(std::string_view digits, std::int64_t viewNumber) {
  constexpr int kViews = 6;
  const int first = digitOf(digits[0]), third = digitOf(digits[2]);
  const bool takesView = (third & 1) != 0 && viewNumber >= 1 && viewNumber <= kViews;
  return {.optionWord = third + 1,
          .closedContours = (first & 1) != 0,
          .referencePiece = (first & 2) != 0,
          .mustNotBeEmpty = (first & 4) != 0,
          .coplanarHides = digits[1] == '1' || digits[1] == '3',
          .cullFaces = digits[1] == '2' || digits[1] == '3',
          .viewNumber = takesView ? static_cast<int>(viewNumber) : RunOptions::kNoView};
}

/// Whether the host's view can carry points: what places them must be finite, or every line drawn would be NaN. The
/// window and the depths only bound the drawing.
bool placesPoints(const HostView& view) {
  return allFieldsFinite(view.axes) && allFieldsFinite(view.eye) && std::isfinite(view.scale) &&
         std::isfinite(view.eyeOffset);
}

/// `ask` is the view call of one of the two routes. A view that cannot place points is refused as any answer of the
/// host's that the run cannot use.
template <class Ask>
Fault askForView(Ask ask) {
  HostView view;
  int status = 0;
  ask(view.projKind, view.hlrDisplayWord, view.scale, realsOf(view.axes), &view.eye.x, view.eyeOffset, view.hostFlag,
      view.depthMax, view.depthMin, &view.window.xMin, view.hostTol, status);
  if (status != 0) return {1, status};
  if (!placesPoints(view)) return {1, Status::OutOfOrder};
  // Stored only after both checks have passed, so a refused answer leaves the earlier host view in
  // place.
  run().hostView = view;
  return {};
}

Fault readMode(std::string_view mode, std::int64_t viewNumber) {
  run().options = {};
  if (mode.starts_with("PROJE")) {
    run().options = motorOptions(mode.substr(5), viewNumber);
    return askForView([](auto&&... values) { vshvin(run().motor, values...); });
  }
  if (!mode.starts_with("VISU")) return {1, Status::NoMemory};
  run().options.routePointer = true;
  // Only the word padded with four blanks asks the host; other words starting with VISU go on with
  // what run().hostView already holds.
  return mode == "VISU    " ? askForView(vshain) : Fault{};
}

/// Replaces `left` by its product with `right`.
int multiplyBy(Matrix4& left, const Matrix4& right, int& status) {
  // The product is written into the cells of `left`, so the factor has to be a copy.
  const Matrix4 factor = left;
  return platform::ynmpmm(4, 4, 4, factor.cells, right.cells, left.cells, status);
}

Fault buildView() {
  View& view = run().view;
  view = {};
  static_cast<HostView&>(view) = run().hostView;
  view.lengthTol = (run().options.routePointer ? pointTolerance() : view.hostTol) * view.scale;
  view.viewMatrix = Matrix4::of(view.axes);
  // Has to come before eye.z is lowered by eyeOffset below, because the plane is pulled back
  // through the view matrix alone, which lacks that shift.
  view.eyePlane = view.viewMatrix.pullBack({{0, 0, -1}, view.eye.z - View::kEyeClearance});
  if (!view.perspective()) return {};

  int status = 0;
  view.eye.z -= view.eyeOffset;
  if (vipers(view.eye, 1, view.perspMatrix, view.nearDepth, view.farDepth, status) != 0) return {3, status};
  // The perspective is built for the lowered eye, so points must be lowered by the same eyeOffset.
  // As the right factor, the shift acts before the perspective.
  const Matrix4 offset = Matrix4::of({.translation = {0, 0, -view.eyeOffset}});
  return multiplyBy(view.perspMatrix, offset, status) != 0 ? Fault{5, status} : Fault{};
}

}  // namespace

int vshivi(const char* mode, const std::int64_t& viewNumber, int& status) {
  constexpr int kModeLength = 8;
  const Report report = Report::icod("VSHIVI", status);
  vshgin();
  Fault fault = readMode({mode, kModeLength}, viewNumber);
  if (!fault) fault = buildView();
  if (!fault) return report.ok();

  report.fail(fault);
  Report::send(fault.step, "VSHIVI;");
  return 1;
}

// A point gets the weight 1 - z / eye.z and, before the division, the depth z - nearDepth. With
// the eye at (0, 0, 10), nearDepth is 9: (2, 0, 5) has weight 0.5 and goes to (4, 0, -8), while
// depth -9 belongs to z = 0 and depth 0 to z = 9. Larger depths are thus nearer the eye.
int vipers(const Vec3& eye, const int& mode, Matrix4& matrix, double& nearDepth, double& farDepth, int& status) {
  constexpr double kNearShare = 0.9;
  const auto fail = [&status](int step, int error) {
    int code = 0;  // this routine's report carries the step as its code
    Report::icod("VIPERS", code).fail(step, step);
    status = error;
    return 1;
  };
  if (mode != 1 && mode != -1) return fail(1, status);
  // Turns away a zero, subnormal, infinite or NaN height, since the matrix divides by it.
  if (!std::isnormal(eye.z)) return fail(2, platform::MathsStatus::Singular);

  nearDepth = kNearShare * eye.z;
  farDepth = 0;
  // The cells run column by column: each line holds the factors of x, y and z in turn, then the
  // constants.
  const Matrix4 forward{{1, 0, 0, 0,                                     //
                         0, 1, 0, 0,                                     //
                         -eye.x / eye.z, -eye.y / eye.z, 1, -1 / eye.z,  //
                         0, 0, -nearDepth, 1}};
  matrix = forward;
  status = Status::Ok;
  return mode == -1 && platform::ynmimr(4, forward.cells, matrix.cells, status) != 0 ? fail(2, status) : 0;
}

int vshmat(const HlrFrRecord& piece, Matrix4& matrix, int& status) {
  const Report report = Report::icod("VSHMAT", status);
  const View& view = run().view;
  const Scene& scene = run().scene;

  matrix = view.perspective() ? view.perspMatrix : view.viewMatrix;
  if (view.perspective() && multiplyBy(matrix, view.viewMatrix, status) != 0) return report.fail(1);
  // Index 0 means that there is no such matrix. The factor from frMatTable is multiplied in last
  // and so acts on the point first.
  if (piece.matIndex != 0 && multiplyBy(matrix, scene.matTable[piece.matIndex], status) != 0) return report.fail(2);
  if (piece.frMatIndex != 0 && multiplyBy(matrix, scene.frMatTable[piece.frMatIndex], status) != 0)
    return report.fail(3);
  return report.ok();
}

// `images` may be the same array as `points`, since each point is read whole before its image is
// stored. On failure the images before the point without one are already written.
int vshsom(const int& count, const Vec3* points, const Matrix4& matrix, Vec3* images, int& status) {
  const Report report = Report::icod("VSHSOM", status);
#if defined(__SSE2__)
  // The rows of the matrix two at a time, each formed as Matrix4 forms it: x term, y term, z term, then the constant.
  const double* cells = matrix.cells;
  const __m128d xTerms[2] = {_mm_loadu_pd(cells), _mm_loadu_pd(cells + 2)};
  const __m128d yTerms[2] = {_mm_loadu_pd(cells + 4), _mm_loadu_pd(cells + 6)};
  const __m128d zTerms[2] = {_mm_loadu_pd(cells + 8), _mm_loadu_pd(cells + 10)};
  const __m128d constants[2] = {_mm_loadu_pd(cells + 12), _mm_loadu_pd(cells + 14)};
  const auto rows = [&](int pair, __m128d x, __m128d y, __m128d z) {
    return _mm_add_pd(
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(xTerms[pair], x), _mm_mul_pd(yTerms[pair], y)), _mm_mul_pd(zTerms[pair], z)),
        constants[pair]);
  };
  for (int i = 0; i < count; ++i) {
    const __m128d x = _mm_set1_pd(points[i].x), y = _mm_set1_pd(points[i].y), z = _mm_set1_pd(points[i].z);
    const __m128d depthAndWeight = rows(1, x, y, z);
    const double weight = _mm_cvtsd_f64(_mm_unpackhi_pd(depthAndWeight, depthAndWeight));
    if (weight == 0) return report.fail(1, kAtInfinity);
    __m128d across = rows(0, x, y, z);
    double depth = _mm_cvtsd_f64(depthAndWeight);
    // Skipping the division for a weight of exactly 1 leaves coordinates under an affine matrix
    // unrounded by it.
    if (weight != 1) {
      across = _mm_div_pd(across, _mm_set1_pd(weight));
      depth /= weight;
    }
    Vec3& image = images[i];
    _mm_storel_pd(&image.x, across);
    _mm_storeh_pd(&image.y, across);
    image.z = depth;
  }
#else
  for (int i = 0; i < count; ++i) {
    const double weight = matrix.weight(points[i]);
    if (weight == 0) return report.fail(1, kAtInfinity);
    const Vec3 image = matrix.numerator(points[i]);
    images[i] = weight == 1 ? image : image / weight;
  }
#endif
  return report.ok();
}

}  // namespace yelt
