/*
 * Works out the plane of a profile from the curves of a working copy and writes its equation into
 * the parameters of primitives, or tests an equation already stored there. `sobrp1` takes the kind
 * from the last pair, has `findPlane` compute one equation, and passes it to `storePlane` for each
 * pair. `sobrp2` goes the other way: it reads the stored equation through StoredProfile and tries
 * to make a plane element of it.
 */
#include "history/reevaluation/profile_plane.h"

#include <algorithm>

#include "history/records/primitive_geometry.h"
#include "history/scoped_list.h"
#include "history/wires/curves.h"
#include "platform/contours.h"
#include "platform/entities.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {
namespace {

using namespace reevaluation;

/// ax + by + cz + d = 0
struct Equation {
  // These four doubles are copied as they lie into the parameter block, so their order and size
  // must not change.
  Vec3 normal;
  double offset;
};

/// The unit, from 1, of the parameters at which the equation is stored; 0 for a primitive that has none.
int planeUnitOf(int subtype) {
  // The equation fills the four units just before the list that `listUnitOf` in profiles.cpp
  // locates: for a prism units 15 to 18, with the list from 19. The two tables must change
  // together.
  return subtype == PrimitiveType::Prism     ? 15
         : subtype == PrimitiveType::Pyramid ? 7
         : subtype == PrimitiveType::Vase    ? 12
                                             : 0;
}

Fault findPlane(Element primitive, Element copy, Equation& plane) {
  ScopedList<Element> curves;
  int indirections = 0, error = 0;
  if (sorcpf(copy, Indirections::Omit, platform::data, curves, indirections, error) != 0) return {1, error};
  if (curves.size() == 0) return {9, Status::Inconsistent};

  const bool revolution = subtypeOf(primitive) == PrimitiveType::Vase;
  TurningAxis axis;
  // Goes in with two far points on the axis, one each way, for a revolution, and comes back with
  // the plane in its first four places.
  double reals[6] = {};
  if (revolution) {
    if (const Fault fault = readAxis(primitive, 2, axis)) return fault;
    (axis.point + largeValue() * axis.direction).copyTo(reals);
    (axis.point - largeValue() * axis.direction).copyTo(reals + 3);
  }

  WorkArray<int> work;
  // The first half serves as integers and the second as 16-bit fields. The product is taken in 64
  // bits so that it cannot overflow.
  if (!work.assign(2 * std::int64_t{curves.size()}, 0)) return {4, Status::NoMemory};
  if (platform::conton(curves.size(), curves.entries().data(), revolution ? kContourWithAxis : 0, work.data(),
                       reinterpret_cast<std::int16_t*>(work.data() + curves.size()), reals, error) != 0)
    return {5, error};
  plane = {Vec3::from(reals), reals[3]};
  if (!revolution) return {};

  if (platform::ynjovh(axis.direction, Vec3::from(reals), plane.normal, error) != 0) return {10, error};
  // The offset is worked out again for the new normal, so that the axis point satisfies the
  // equation: with normal (0, 0, 1) and point (2, 3, 4) it is -4, and 4 - 4 = 0.
  plane.offset = -dot(plane.normal, axis.point);
  return {};
}

Fault storePlane(Element primitive, int unit, const Equation& plane) {
  if (primitive == 0) return {13, Status::WrongType};
  const BlockView stored = blockOf(primitive, Block::Parameters);
  // All 32 bytes must lie within the stored block, because the copy made from it is no longer than
  // that. A pyramid thus needs at least 10 units.
  if (!stored.holds((std::int64_t{unit} - 1) * kUnitBytes, sizeof plane)) return {6, Status::MissingBlock};
  WorkArray<std::int64_t> block;
  if (!block.appendAll(stored.as<std::int64_t>())) return {7, Status::NoMemory};
  std::memcpy(&block[unit], &plane, sizeof plane);
  int error = 0;
  // The whole block goes back, so the parameters around the equation keep their values.
  return platform::moddes(primitive, Block::Parameters, block.size(), block.data(), error) == 0 ? Fault{}
                                                                                                : Fault{8, error};
}

}  // namespace

bool StoredProfile::read(Element primitive, int& error) {
  int elementCount = 0, wordCount = 0;
  return soclp1(primitive, elementCount, plane, closed, wordCount, error) == 0;
}

Fault StoredProfile::makePlane(int firstStep, Element& designation) const {
  platform::PlaneData data;
  platform::eparmp(plane[0], plane[1], plane[2], plane[3], data);
  ProvisionalElement made;
  if (int error = 0; !wires::makeSupportPlane(data, made.out(), error)) return {firstStep, error};
  designation = designationOf(made.get());
  if (designation == 0) return {firstStep + 1, Status::WrongType};
  // Kept only once its designation is known; from then on the caller has to discard it, as
  // `sobrp2` does.
  made.keep();
  return {};
}

int sobrp1(const ProfilePair* pairs, const int& pairCount, const Element& copy, int& error) {
  const Report report = Report::stepAndError("SOBRP1;", error);

  const Element primitive = lastPrimitiveOf(pairs, pairCount);
  if (primitive == 0) return report.fail(11, Status::WrongType);
  const int unit = planeUnitOf(subtypeOf(primitive));
  // A primitive without a stored plane succeeds untouched, before the copy is even looked at.
  if (unit == 0) return report.ok();
  if (elementOf(copy) == 0) return report.fail(12, Status::WrongType);

  Equation plane{};
  if (const Fault fault = findPlane(primitive, elementOf(copy), plane)) return report.fail(fault);
  // One unit number serves for all pairs, which therefore must be of the same kind as the last, as
  // those listed by `sopaco` are.
  for (const ProfilePair& pair : Table<const ProfilePair>{pairs, pairCount})
    if (const Fault fault = storePlane(elementOf(pair.primitive), unit, plane)) return report.fail(fault);
  return report.ok();
}

int sobrp2(const Element& primitive, const int&, const int&, const int&, int& valid, int& error) {
  const Report report = Report::stepAndError("SOBRP2;", error);

  valid = 0;
  if (planeUnitOf(subtypeOf(primitive)) == 0) return report.ok();
  StoredProfile profile;
  if (!profile.read(primitive, error)) return report.fail(2);
  Element plane = 0;
  if (const Fault fault = profile.makePlane(3, plane)) return report.fail(fault);
  // The plane was made only to see whether the equation allows it, so it goes at once.
  discard(elementOf(plane));
  valid = 1;
  return report.ok();
}

}  // namespace yelt
