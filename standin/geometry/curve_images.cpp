// The images of lines, curves and conics under a placement.
#include <cmath>

#include "platform/curves.h"
#include "platform/geometry.h"
#include "standin/answers.h"
#include "standin/geometry/records.h"

namespace yelt::platform {

using namespace standin;

namespace {

// Keeps the direction a unit vector and moves its change of length into the range, so that the
// ends still fall on the images of the old ends. Under a scaling by 2, a range of 0 to 5 becomes 0
// to 10. Lines therefore need a `range` that is not null.
bool mapLine(const Placement& placement, BlockView block, double* range) {
  LineData* line = block.record<LineData>();
  if (!line) return false;
  const Vec3 direction = placement.mapVector(line->direction);
  *line = {normalized(direction), placement.mapPoint(line->point)};
  range[0] *= length(direction);
  range[1] *= length(direction);
  return true;
}

// Checks all records before it changes one, so a malformed list is refused untouched.
bool mapArcs(const Placement& placement, BlockView block) {
  const int count = block.read<ArcListHead>(0).arcCount;
  if (!holdsRecords<SpaceArcHead>(block, count, [](const SpaceArcHead& arc) { return holdsCoefficients(arc, 3); }))
    return false;
  double* record = block.as<double>().data() + 1;
  for (int arc = 0; arc < count; ++arc) {
    const auto& head = *reinterpret_cast<const SpaceArcHead*>(record);
    double* x = record + SpaceArcHead::kUnits;
    // Coefficients lie axis by axis: `order` values for x, then for y, then for z. One power of
    // all three axes forms a vector.
    for (int power = 0; power < head.order; ++power) {
      const Vec3 term{x[power], x[head.order + power], x[2 * head.order + power]};
      // Only the constant term is a position and takes the shift. Under a move of 5 along x, 1 +
      // 2t becomes 6 + 2t.
      const Vec3 image = power == 0 ? placement.mapPoint(term) : placement.mapVector(term);
      for (int axis = 0; axis < 3; ++axis) x[axis * head.order + power] = image[axis];
    }
    record += head.units;
  }
  return true;
}

bool mapAxisSystem(const Placement& placement, BlockView block) {
  Placement* axes = block.record<Placement>();
  if (axes) fmat4(placement, *axes, *axes);
  return axes != nullptr;
}

}  // namespace

// Maps the caller's data in place. `range` is touched only for a line, and a type other than the
// three tested is refused.
int traels(const int& type, const Placement& placement, const int& units, void* data, double* range, int& error) {
  const BlockView block{data, std::int64_t{units} * kUnitBytes};
  const bool mapped = type == ElementType::Line    ? mapLine(placement, block, range)
                      : type == ElementType::Curve ? mapArcs(placement, block)
                                                   : type == ElementType::AxisSystem && mapAxisSystem(placement, block);
  return answer(mapped ? Status::Ok : Status::WrongType, error);
}

// The images of the two radii are conjugate half-diameters. Shifting the angle makes them perpendicular again, and they
// are then the axes of the new plane.
int trconi(const Placement& placement, const ConicData& conic, const Element& plane, ConicData& image,
           Element& imagePlane, PlaneData& imageFrame, int& error) {
  // A relative tolerance: it is multiplied by the lengths compared, so the size of the conic does
  // not matter.
  constexpr double kRoundness = 1e-12;
  const auto* frame = storedBlock(plane, Block::Header).record<PlaneData>();
  if (!frame) return answer(Status::WrongType, error);
  const Vec3 a = placement.mapVector(conic.radius * frame->u());
  const Vec3 b = placement.mapVector(conic.secondRadius * frame->v());
  // For a circle that stays round, both arguments of `atan2` would be near zero and rounding would
  // pick the angle. Without skew the shift is therefore held at 0.
  const bool skew = std::abs(dot(a, b)) > kRoundness * length(a) * length(b);
  // This angle makes `first` and `second` perpendicular. With a = (1, 0) and b = (1, 1) it is
  // atan2(2, -1) / 2, about 1.017, and the lengths become about 1.618 and 0.618.
  const double shift = skew ? std::atan2(2 * dot(a, b), dot(a, a) - dot(b, b)) / 2 : 0;
  const Vec3 first = std::cos(shift) * a + std::sin(shift) * b;
  const Vec3 second = std::cos(shift) * b - std::sin(shift) * a;
  if (!(length(cross(first, second)) > 0)) return answer(MathsStatus::Singular, error);

  const Vec3 origin = placement.mapPoint(frame->origin());
  // The centre is mapped as an offset from the plane's origin, because the image of that origin
  // becomes the origin of the new plane.
  const Vec3 centre = placement.mapVector(conic.centre.x * frame->u() + conic.centre.y * frame->v());
  const bool round = std::abs(length(first) - length(second)) <= kRoundness * length(first);
  imagePlane = 0;
  imageFrame = PlaneData::of(origin, normalized(first), normalized(second));
  // The old point at angle t lies at t - shift on the new axes, so both ends move by the same
  // amount.
  image = {static_cast<std::int16_t>(round ? ConicData::kCircle : ConicData::kEllipse),
           {},
           {dot(centre, imageFrame.u()), dot(centre, imageFrame.v())},
           length(first),
           length(round ? first : second),
           conic.start - shift,
           conic.end - shift};
  return answer(Status::Ok, error);
}

// Copies radii and angles unchanged and moves only the plane, so the result is the true image only
// for a placement that keeps lengths. The plane element itself can be reused only under the
// identity; otherwise `imagePlane` is 0.
int isconi(const Placement& placement, const ConicData& conic, const Element& plane, ConicData& image,
           Element& imagePlane, PlaneData& imageFrame, int& error) {
  const auto* frame = storedBlock(plane, Block::Header).record<PlaneData>();
  if (!frame) return answer(Status::WrongType, error);
  image = conic;
  imagePlane = placement == Placement{} ? plane : 0;
  return trpl(placement, *frame, imageFrame, error);
}

}  // namespace yelt::platform
