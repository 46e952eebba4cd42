/*
 * Reads planes and patch surfaces from their stored blocks and writes new ones. Surface::of checks
 * a block once; after that Surface and Patch are views that hold a pointer, and evaluation reads
 * the coefficients there without another check. A record holds the x of its coefficients, then the
 * y, then the z, with the power of u fastest. Points and jets come from Horner's rule along u
 * within each row, then along v over the results. shapeOfSurface copies the views into plain
 * values, and createSurface writes such values back in the same layout.
 */
#include "standin/geometry/surface.h"

#include <algorithm>

#include "platform/maths.h"
#include "standin/geometry/curve.h"
#include "standin/geometry/numerics.h"
#include "standin/geometry/records.h"

namespace yelt::standin {
namespace {

using platform::PatchGridHead;
using platform::PatchHead;
using platform::PlaneData;

// The kind takes two bytes and the reserve fills up the first eight, so the doubles of the cone
// start on a unit boundary. The other kinds can then be stored as that first unit alone.
struct CanonicalBlock {
  std::int16_t kind;
  std::int16_t reserved[3];
  SurfaceShape::ConeEnds cone;  ///< stored for a cone only
};

bool isSound(const PatchHead& head) {
  // Three doubles per coefficient must fit behind the head: a patch of 4 by 4 needs kUnits + 48.
  // The product is taken in 64 bits because 3 * 32767 * 32767 does not fit a 32-bit int.
  return head.orderU >= 1 && head.orderV >= 1 &&
         head.units >= PatchHead::kUnits + 3 * std::int64_t{head.orderU} * head.orderV;
}

// Newton's method on the gradient of one coordinate. It gives up where the coordinate is level along a whole curve:
// such a ridge reaches a boundary, where the caller finds the same value.
std::optional<Vec2> stationaryPointFrom(const Patch& patch, int axis, Vec2 uv) {
  constexpr int kMaxSteps = 16;
  constexpr double kSlack = 0.25;
  constexpr double kConverged = 1e-8;
  for (int i = 0; i < kMaxSteps; ++i) {
    const SurfaceJet jet = patch.jet(uv);
    const double uu = jet.duu[axis], mixed = jet.duv[axis], vv = jet.dvv[axis];
    const double determinant = uu * vv - mixed * mixed;
    // The determinant is measured against the second derivatives themselves, so the scale of the
    // model does not matter. The negated test also ends the search on NaN.
    if (!(std::abs(determinant) > 1e-12 * (uu * uu + vv * vv))) return {};
    const Vec2 step =
        Vec2{vv * jet.du[axis] - mixed * jet.dv[axis], uu * jet.dv[axis] - mixed * jet.du[axis]} / determinant;
    uv = uv - step;
    // An iterate may stray up to 0.25 outside the patch, since a step can overshoot and come back:
    // 1.2 goes on, 1.3 ends the search.
    if (!(std::max(std::abs(uv.x - 0.5), std::abs(uv.y - 0.5)) < 0.5 + kSlack)) return {};
    if (length(step) < kConverged) return Vec2{std::clamp(uv.x, 0.0, 1.0), std::clamp(uv.y, 0.0, 1.0)};
  }
  return {};
}

// The length written is the least that isSound accepts for these orders, so the patch must bring
// exactly orderU * orderV coefficients.
void appendRecord(std::vector<double>& block, const PatchShape& patch) {
  constexpr std::int16_t kLeastPoints = 2;
  const auto units = static_cast<std::int16_t>(PatchHead::kUnits + 3 * patch.coefficients.size());
  appendHead(block, PatchHead{units,
                              static_cast<std::int16_t>(patch.orderU),
                              static_cast<std::int16_t>(patch.orderV),
                              kLeastPoints,
                              kLeastPoints,
                              {}});
  appendCoordinates(block, patch.coefficients, 3);
}

platform::PatchSideLengths sideLengthsOf(const PatchShape& patch) {
  return {
      {}, lengthOf(patch.alongV(0)), lengthOf(patch.alongV(1)), lengthOf(patch.alongU(0)), lengthOf(patch.alongU(1))};
}

}  // namespace

// Two powers of v at a time: the rows of the three coordinates at both run through one loop, whose steps of Horner's
// rule do not wait for each other. The loop along u takes four steps a turn, each coefficient at a fixed offset from
// the turn's last; then the two sums along u join Horner's rule in v, the higher power first.
Vec3 Patch::point(Vec2 uv) const {
  const int orderU = this->orderU();
  const std::ptrdiff_t axisStride = row(1, 0) - row(0, 0);
  const double u = uv.x, v = uv.y;
  double px = 0, py = 0, pz = 0;
  // With orderV() of 4 the pairs are v^3 with v^2 and v^1 with v^0, and j ends at -1. With 3 the
  // one pair is v^2 with v^1, and j ends at 0, which leaves the constant row to the block after
  // the loop.
  int j = orderV() - 1;
  for (; j >= 1; j -= 2) {
    // One past the row's last coefficient, so that offset -1 is the highest power of u still to be
    // added.
    const double* x = row(0, j) + orderU;
    const double* w = x - orderU;  // the x row of the next lower power
    double ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
    const auto step = [&](int offset) {
      ax = ax * u + x[offset];
      ay = ay * u + x[offset + axisStride];
      az = az * u + x[offset + 2 * axisStride];
      bx = bx * u + w[offset];
      by = by * u + w[offset + axisStride];
      bz = bz * u + w[offset + 2 * axisStride];
    };
    int left = orderU;
    for (; left >= 4; left -= 4, x -= 4, w -= 4) {
      step(-1);
      step(-2);
      step(-3);
      step(-4);
    }
    // Takes the low powers that fill no turn of four: six coefficients make one turn and two
    // single steps.
    for (; left > 0; --left, --x, --w) step(-1);
    px = (px * v + ax) * v + bx;
    py = (py * v + ay) * v + by;
    pz = (pz * v + az) * v + bz;
  }
  if (j == 0) {
    const double* x = row(0, 0) + orderU;
    double ax = 0, ay = 0, az = 0;
    for (int left = orderU; left > 0; --left, --x) {
      ax = ax * u + x[-1];
      ay = ay * u + x[-1 + axisStride];
      az = az * u + x[-1 + 2 * axisStride];
    }
    px = px * v + ax;
    py = py * v + ay;
    pz = pz * v + az;
  }
  return {px, py, pz};
}

template <bool kWithSecond>
Patch::AxisJets Patch::jetsAlongU(int powerOfV, double u) const {
  const int orderU = this->orderU();
  const std::ptrdiff_t axisStride = row(1, 0) - row(0, 0);
  const double* const x = row(0, powerOfV);
  const double* const y = x + axisStride;
  const double* const z = y + axisStride;
  AxisJets jets;
  // Horner's rule needs the highest power first. The branch without second derivatives must carry
  // value and slope exactly as the other does, because jetWithoutSuu promises the same bits as
  // jet.
  for (int k = orderU - 1; k >= 0; --k) {
    if constexpr (kWithSecond) {
      jets[0].push(x[k], u);
      jets[1].push(y[k], u);
      jets[2].push(z[k], u);
    } else {
      jets[0].pushSlope(x[k], u);
      jets[1].pushSlope(y[k], u);
      jets[2].pushSlope(z[k], u);
    }
  }
  return jets;
}

// Horner's rule in v over the jets along u of the rows, coordinate by coordinate.
template <class RowJets>
SurfaceJet Patch::jetFrom(RowJets rowJets, double v) const {
  // Each is a polynomial in v whose coefficients are the values, slopes or second derivatives
  // along u. Pushing them builds the derivatives in v too, so the slope of du is Suv and the
  // second derivative of value is Svv.
  ScalarJet value[3], du[3], duu[3];
  for (int j = orderV() - 1; j >= 0; --j) {
    const AxisJets alongU = rowJets(j);
    for (int axis = 0; axis < 3; ++axis) {
      value[axis].push(alongU[axis].value, v);
      du[axis].push(alongU[axis].first, v);
      duu[axis].push(alongU[axis].second, v);
    }
  }
  SurfaceJet jet;
  for (int axis = 0; axis < 3; ++axis) {
    jet.point[axis] = value[axis].value;
    jet.du[axis] = du[axis].value;
    jet.dv[axis] = value[axis].first;
    jet.duu[axis] = duu[axis].value;
    jet.duv[axis] = du[axis].first;
    jet.dvv[axis] = value[axis].second;
  }
  return jet;
}

SurfaceJet Patch::jet(Vec2 uv) const {
  return jetFrom([&](int powerOfV) { return jetsAlongU<true>(powerOfV, uv.x); }, uv.y);
}

void Patch::rowJets(double u, ScalarJet* jets) const {
  for (int j = 0; j < orderV(); ++j) {
    const AxisJets alongU = jetsAlongU<true>(j, u);
    // The layout that jet(rowJets, v) reads back: with orderV() of 4, the y row of v^2 is entry 1
    // * 4 + 2 = 6.
    for (int axis = 0; axis < 3; ++axis) jets[axis * orderV() + j] = alongU[axis];
  }
}

SurfaceJet Patch::jet(const ScalarJet* rowJets, double v) const {
  return jetFrom(
      [&](int powerOfV) {
        return AxisJets{rowJets[powerOfV], rowJets[orderV() + powerOfV], rowJets[2 * orderV() + powerOfV]};
      },
      v);
}

SurfaceJet Patch::jetWithoutSuu(Vec2 uv) const {
  return jetFrom([&](int powerOfV) { return jetsAlongU<false>(powerOfV, uv.x); }, uv.y);
}

// Beside a pole at v = v0 the derivative along u is (v - v0) Suv to first order, which gives its direction.
Vec3 Patch::normal(Vec2 uv) const {
  constexpr double kPoleRatio = 1e-8;
  const SurfaceJet at = jetWithoutSuu(uv);
  // Only the sign of 0.5 - uv.y matters, as the vector is normalized next. It points into the
  // patch: a pole at v = 0 gives +0.5 Suv, one at v = 1 gives -0.5 Suv, so the normal keeps the
  // side it has nearby.
  const Vec3 du = length(at.du) <= kPoleRatio * length(at.dv) ? (0.5 - uv.y) * at.duv : at.du;
  const Vec3 dv = length(at.dv) <= kPoleRatio * length(at.du) ? (0.5 - uv.x) * at.duv : at.dv;
  const Vec3 normal = cross(normalized(du), normalized(dv));
  // The cross product of two unit vectors is as long as the sine of their angle, so this turns
  // down parallel directions whatever the size of the patch.
  return length(normal) > kPoleRatio ? normalized(normal) : Vec3{};
}

std::vector<Vec2> Patch::stationaryPoints() const {
  std::vector<Vec2> points;
  // A ruled patch takes every extreme value at an end of a ruling too.
  if (orderU() <= 2 || orderV() <= 2) return points;
  // Each coordinate is searched from nine starts. A result within 1e-6 of a point already found,
  // even for another coordinate, is dropped.
  for (int axis = 0; axis < 3; ++axis)
    for (double u : {0.1, 0.5, 0.9})
      for (double v : {0.1, 0.5, 0.9}) {
        const std::optional<Vec2> found = stationaryPointFrom(*this, axis, {u, v});
        if (found && std::none_of(points.begin(), points.end(), [&](Vec2 p) { return length(p - *found) < 1e-6; }))
          points.push_back(*found);
      }
  return points;
}

PatchShape Patch::shape() const {
  return {orderU(), orderV(), readCoordinates(head_->coefficients(), orderU() * orderV(), 3)};
}

// The orders are read once: with aliasing left to the compiler, any store might change them.
void Patch::curveAlongU(double v, double* x, double* y, double* z) const {
  const int orderU = this->orderU(), orderV = this->orderV();
  double* const coordinates[] = {x, y, z};
  // Horner's rule in v, once for each power of u. Each of the three arrays needs room for orderU
  // doubles.
  for (int axis = 0; axis < 3; ++axis) {
    const double* const rows = row(axis, 0);
    for (int i = 0; i < orderU; ++i) {
      double coefficient = 0;
      for (int j = orderV - 1; j >= 0; --j) coefficient = v * coefficient + rows[std::ptrdiff_t{j} * orderU + i];
      coordinates[axis][i] = coefficient;
    }
  }
}

void Patch::curveAlongV(double u, double* x, double* y, double* z) const {
  const int orderU = this->orderU(), orderV = this->orderV();
  double* const coordinates[] = {x, y, z};
  for (int axis = 0; axis < 3; ++axis) {
    const double* const rows = row(axis, 0);
    // The powers of u lie side by side, so a row can be evaluated where it is; its value is the
    // coefficient of v^j. Each array needs room for orderV doubles.
    for (int j = 0; j < orderV; ++j) coordinates[axis][j] = valueOf(rows + std::ptrdiff_t{j} * orderU, orderU, u);
  }
}

// The result points into the element's block and owns nothing, so it must not outlive that block
// or be used after the block has moved.
std::optional<Surface> Surface::of(Element element) {
  const BlockView block = storedBlock(element, Block::Header);
  const int type = typeOfElement(element);
  if (type == ElementType::Plane && block.record<PlaneData>()) return plane(block.data());
  if (type != ElementType::Surface && type != ElementType::SplineSurface) return {};

  const auto grid = block.read<PatchGridHead>(0);
  // The rows are tested on their own because two negative counts, such as -2 and -3, would
  // multiply to a plausible 6.
  if (grid.rows < 1 || !holdsRecords<PatchHead>(block, grid.columns * grid.rows, isSound)) return {};
  return patchwork(block.data());
}

bool Surface::has(Cell cell) const {
  // A plane is unbounded and its evaluation ignores the cell, so it accepts any.
  return isPlane_ || (cell.column >= 1 && cell.column <= columns() && cell.row >= 1 && cell.row <= rows());
}

Cell Surface::cellAt(Vec2 gridPoint) const {
  // With 3 columns, 2.7 gives 2, while 3.0 and the far end 4.0 both give 3. Comparing before
  // converting keeps huge values out of the cast, and NaN fails both tests and gives 1.
  const auto index = [](double value, int count) { return value >= count ? count : value >= 1 ? int(value) : 1; };
  return {index(gridPoint.x, columns()), index(gridPoint.y, rows())};
}

// Records are numbered from 1 with the row fastest: with 4 rows, column 2 and row 3 make record 7.
int Surface::patchOffset(Cell cell) const { return recordOffset(block_, (cell.column - 1) * rows() + cell.row); }

SurfaceJet Surface::jet(Cell cell, Vec2 uv) const {
  if (!isPlane_) return patch(cell).jet(uv);
  const Frame plane = frame();
  return {plane.point({uv.x, uv.y, 0}), plane.x, plane.y, {}, {}, {}};
}

Frame Surface::frame() const {
  const auto& plane = *reinterpret_cast<const PlaneData*>(block_);
  // The third axis is a unit normal only if the stored axes are perpendicular unit vectors;
  // Surface::normal passes it on as it is.
  return {plane.u(), plane.v(), cross(plane.u(), plane.v()), plane.origin()};
}

std::optional<SurfaceShape> shapeOfSurface(Element element) {
  const std::optional<Surface> surface = Surface::of(element);
  if (!surface || surface->isPlane()) return {};

  const BlockView canonical = storedBlock(element, Block::CanonicalKind);
  SurfaceShape shape{surface->columns(),
                     surface->rows(),
                     {},
                     SurfaceKind{canonical.read<std::int16_t>(0)},
                     canonical.read<CanonicalBlock>(0).cone};
  // Rows must run innermost, since SurfaceShape::patch and createSurface both count on that order.
  for (int column : oneTo(shape.columns))
    for (int row : oneTo(shape.rows)) shape.patches.push_back(surface->patch({column, row}).shape());
  return shape;
}

Element createPlane(const Frame& frame) {
  const Element plane = create(ElementType::Plane);
  // The frame's z is not stored. Surface::frame derives it as x cross y, so that of a left-handed
  // frame comes back reversed.
  setBlock(plane, Block::Header, std::vector{PlaneData::of(frame.origin, frame.x, frame.y)});
  return plane;
}

// The grid head holds only the two counts and the records follow in the order of the vector, so
// shape.patches must hold columns * rows patches, row index fastest.
Element createSurface(const SurfaceShape& shape, int type) {
  std::vector<double> block;
  std::vector<platform::PatchSideLengths> lengths;
  appendHead(block, PatchGridHead{static_cast<std::int16_t>(shape.columns), static_cast<std::int16_t>(shape.rows), {}});
  for (const PatchShape& patch : shape.patches) {
    appendRecord(block, patch);
    lengths.push_back(sideLengthsOf(patch));
  }

  const Element surface = create(type);
  entity(surface).visual = kShownVisual;
  setBlock(surface, Block::Header, block);
  setBlock(surface, Block::Lengths, lengths);
  if (shape.kind != SurfaceKind::General) {
    const CanonicalBlock canonical{static_cast<std::int16_t>(shape.kind), {}, shape.cone};
    setBlockBytes(surface, Block::CanonicalKind, &canonical,
                  shape.kind == SurfaceKind::Cone ? sizeof canonical : kUnitBytes);
  }
  return surface;
}

}  // namespace yelt::standin
