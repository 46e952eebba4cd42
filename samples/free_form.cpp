// A doubly curved surface of several patches, and the solid under it.
#include "samples/builder.h"

namespace yelt::samples {
namespace {

using standin::Polynomial;

constexpr double kLength = 60;
constexpr double kWidth = 40;
constexpr double kDepth = 10;

// Over s and t from -1 to 1 the height is 12 (s³ - s) (1 - t² / 2): a hill and a hollow that would fill each other.
// Each factor is kept in z, beside the coordinate that goes with its parameter.
Polynomial alongLength() { return {{kLength / 2, 0, 0}, {kLength / 2, 0, -12}, {}, {0, 0, 12}}; }
// The factor z = 1 - t² / 2 beside y = 20 + 20 t, by rising powers of t.
Polynomial alongWidth() { return {{0, kWidth / 2, 1}, {0, kWidth / 2, 0}, {0, 0, -0.5}}; }

// Part `index` of `count` equal parts of the range -1 to 1. Part 1 of 3 runs from -1/3 to 1/3.
Polynomial band(const Polynomial& whole, int index, int count) {
  return standin::restricted(whole, 2.0 * index / count - 1, 2.0 * (index + 1) / count - 1);
}

// Multiplies the two curves into one patch, with the powers of u running fastest. x depends on u
// alone and so appears where j is 0, y likewise where i is 0, while z is the product of both
// factors.
standin::PatchShape patchOver(const Polynomial& inU, const Polynomial& inV) {
  standin::PatchShape patch{static_cast<int>(inU.size()), static_cast<int>(inV.size()), {}};
  for (std::size_t j = 0; j < inV.size(); ++j)
    for (std::size_t i = 0; i < inU.size(); ++i)
      patch.coefficients.push_back({j == 0 ? inU[i].x : 0, i == 0 ? inV[j].y : 0, inU[i].z * inV[j].z});
  return patch;
}

SurfaceShape freeFormShape(int columns, int rows) {
  SurfaceShape shape{columns, rows, {}, SurfaceKind::General, {}};
  for (int column = 0; column < columns; ++column)
    for (int row = 0; row < rows; ++row)
      shape.patches.push_back(patchOver(band(alongLength(), column, columns), band(alongWidth(), row, rows)));
  return shape;
}

}  // namespace

// The same height in closed form, to be changed together with the polynomials. At x = 15, y = 20,
// s is -0.5 and t is 0, which gives 4.5.
double freeFormHeight(double x, double y) {
  const double s = 2 * x / kLength - 1, t = 2 * y / kWidth - 1;
  return 12 * (s * s * s - s) * (1 - t * t / 2);
}

Element freeFormSurface(int columns, int rows, const Placement& placement, int type) {
  return standin::createSurface(placed(freeFormShape(columns, rows), placement), type);
}

Sample freeFormBlock(int columns, int rows, const Options& options) {
  SolidBuilder solid{options};
  solid.primitive(PrimitiveType::IsolatedSolid, 2, Parameters{});

  const SurfaceShape top = freeFormShape(columns, rows);
  // The grid counts from 1, so its far end is one more than the number of patches. The corners go
  // in the same order as those of `floor`, which lets one index serve both.
  const Vec2 gridCorners[] = {{1, 1}, {columns + 1.0, 1}, {columns + 1.0, rows + 1.0}, {1, rows + 1.0}};
  const std::vector<Vec3> floor{
      {0, 0, -kDepth}, {kLength, 0, -kDepth}, {kLength, kWidth, -kDepth}, {0, kWidth, -kDepth}};
  const Vec3 up{0, 0, kDepth};
  BrepBuilder brep{options.placement};
  Label label{1, 1, {brep.planar(-up, {polygon(floor)})}};
  for (int i = 0; i < 4; ++i) {
    const Vec3 &from = floor[i], &to = floor[(i + 1) % 4];
    // The rim stays in the vertical plane of its side, as x and y each follow one parameter. Its
    // ends are at height 0, where s³ - s vanishes, and so meet the upright edges.
    const SpaceCurve rim = top.isoCurve(gridCorners[i], gridCorners[(i + 1) % 4]).inSpace;
    label.faces.push_back(
        brep.planar(cross(to - from, up), {{segment(from, to), segment(to, to + up), rim, segment(from + up, from)}}));
  }
  label.faces.push_back(brep.curved(top));
  // The height is odd in s, so hill and hollow cancel and the volume is that of the plain block,
  // 24000.
  return solid.finish(leaf(1), {solid.piece({label})}, kLength * kWidth * kDepth);
}

}  // namespace yelt::samples
