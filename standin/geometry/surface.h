// Stored planes and patch surfaces, read in place.
#pragma once

#include <array>
#include <optional>

#include "platform/box.h"
#include "platform/geometry.h"
#include "standin/geometry/numerics.h"
#include "standin/geometry/shapes.h"

namespace yelt::standin {

/// The error word for a point that has no normal.
inline constexpr int kNoNormal = 4710;

struct SurfaceJet {
  Vec3 point, du, dv, duu, duv, dvv;
};

class YELT_HOST_API Patch {
 public:
  explicit Patch(const void* record) : head_(static_cast<const platform::PatchHead*>(record)) {}

  int orderU() const { return head_->orderU; }
  int orderV() const { return head_->orderV; }

  Vec3 point(Vec2 uv) const;
  SurfaceJet jet(Vec2 uv) const;
  /// The jet with Suu left at 0, to the same bits as jet() in all else: enough for the first derivatives and Suv, and
  /// cheaper, since the rows are evaluated without their second derivatives along u.
  SurfaceJet jetWithoutSuu(Vec2 uv) const;
  /// The jets along u, at `u`, of the rows of coefficients that multiply each power of v: 3 * orderV() of them, the
  /// rows of x first. The jets at any v on that line follow from them alone.
  void rowJets(double u, ScalarJet* jets) const;
  /// The jet at (u, v) from the row jets at u, to the same bits as jet({u, v}).
  SurfaceJet jet(const ScalarJet* rowJets, double v) const;
  /// The unit normal; at a pole, its limit from inside the patch. Zero where there is none.
  Vec3 normal(Vec2 uv) const;
  /// The points inside the patch or on its sides at which a coordinate is stationary.
  std::vector<Vec2> stationaryPoints() const;

  PatchShape shape() const;
  /// The coefficients of the curve along u at a fixed v, or along v at a fixed u, coordinate by coordinate: those that
  /// shape().alongU(v) and shape().alongV(u) give, read straight from the record.
  void curveAlongU(double v, double* x, double* y, double* z) const;
  void curveAlongV(double u, double* x, double* y, double* z) const;

 private:
  using AxisJets = std::array<ScalarJet, 3>;

  /// The jets along u, at `u`, of the rows of the three coordinates that multiply v^powerOfV, each to the same bits as
  /// jetOf() gives, or as slopeOf() does without the second derivatives.
  template <bool kWithSecond>
  AxisJets jetsAlongU(int powerOfV, double u) const;
  /// From what `rowJets(powerOfV)` gives for each power of v.
  template <class RowJets>
  SurfaceJet jetFrom(RowJets rowJets, double v) const;

  const double* row(int axis, int powerOfV) const {
    return head_->coefficients() + (std::ptrdiff_t{axis} * orderV() + powerOfV) * orderU();
  }

  const platform::PatchHead* head_;
};

class YELT_HOST_API Surface {
 public:
  /// None unless the element is a plane or a patch surface (type 5 or 47) whose block 2 is sound.
  static std::optional<Surface> of(Element element);
  /// Views of a block 2 that is trusted.
  static Surface plane(const void* block) { return {block, true}; }
  static Surface patchwork(const void* block) { return {block, false}; }

  bool isPlane() const { return isPlane_; }
  int columns() const { return isPlane_ ? 1 : head().columns; }
  int rows() const { return isPlane_ ? 1 : head().rows; }
  bool has(Cell cell) const;
  /// The cell that holds a grid point, or the nearest.
  Cell cellAt(Vec2 gridPoint) const;

  /// For a patch surface, and a cell that it has.
  int patchOffset(Cell cell) const;
  Patch patch(Cell cell) const { return Patch{block_ + patchOffset(cell)}; }

  Vec3 point(Cell cell, Vec2 uv) const { return isPlane_ ? frame().point({uv.x, uv.y, 0}) : patch(cell).point(uv); }
  SurfaceJet jet(Cell cell, Vec2 uv) const;
  Vec3 normal(Cell cell, Vec2 uv) const { return isPlane_ ? frame().z : patch(cell).normal(uv); }

  /// For a plane: its origin, its two axes and its normal.
  Frame frame() const;

 private:
  Surface(const void* block, bool isPlane) : block_(static_cast<const double*>(block)), isPlane_(isPlane) {}
  const platform::PatchGridHead& head() const { return *reinterpret_cast<const platform::PatchGridHead*>(block_); }

  const double* block_;
  bool isPlane_;
};

/// A patch surface read back, with what its block 51 says; none for any other element.
YELT_HOST_API std::optional<SurfaceShape> shapeOfSurface(Element element);

/// The plane through the frame's origin along its x and y.
YELT_HOST_API Element createPlane(const Frame& frame);
/// A surface with its blocks 2 and 45 and, unless it is of the general kind, 51.
YELT_HOST_API Element createSurface(const SurfaceShape& shape, int type = 5);

}  // namespace yelt::standin
