/*
 * Finds the geometry of a primitive by looking up fixed places in two tables, one for profiles and
 * one for points, directions, planes and sizes. The profile calls share one reader, which picks a
 * layout by subtype. An item call checks its arguments, finds the row of the subtype and item,
 * then reads and converts the reals there; the order of its checks decides which step number a
 * caller gets. Placement has a block of its own and uses neither table.
 */
#include "history/records/primitive_geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "history/records/stored_records.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {
namespace {

constexpr int kAlternateParameters = 214;
constexpr int kPlaneReals = 4;

// Offsets in bytes from the start of the parameter block. The 16-bit count is followed at once by
// that many profile words.
struct ProfileLayout {
  int subtype;
  int countByte;
  int planeByte;  ///< 0: no plane
};

// Where there is a plane, its four 8-byte reals end where the count begins: for a prism 112 + 4 *
// 8 = 144, and the words start at 146.
constexpr ProfileLayout kProfileLayouts[] = {{PrimitiveType::Prism, 144, 112},
                                             {PrimitiveType::Pyramid, 80, 48},
                                             {PrimitiveType::Pipe, 32, 0},
                                             {PrimitiveType::Vase, 120, 88},
                                             {PrimitiveType::Sweep, 40, 0}};

struct StoredProfile {
  Table<std::int16_t> words;
  Table<double> plane;
};

// Step 1 is a subtype with no profile, step 2 a block too short for the count or for the words it
// announces. After a short read `profile` keeps whatever words were found.
Fault readProfile(Element primitive, StoredProfile& profile) {
  const int subtype = subtypeOf(primitive);
  const auto layout = std::find_if(std::begin(kProfileLayouts), std::end(kProfileLayouts),
                                   [subtype](const ProfileLayout& known) { return known.subtype == subtype; });
  if (layout == std::end(kProfileLayouts)) return {1, Status::WrongType};

  const BlockView parameters = blockOf(primitive, Block::Parameters);
  const std::int16_t* count = parameters.record<std::int16_t>(layout->countByte);
  if (!count) return {2, Status::Inconsistent};
  profile.words = parameters.table<std::int16_t>(layout->countByte + std::int64_t{sizeof *count}, *count);
  if (profile.words.size() < *count) return {2, Status::Inconsistent};
  if (layout->planeByte != 0) profile.plane = parameters.table<double>(layout->planeByte, kPlaneReals);
  return {};
}

enum class Reading {
  ThreeReals,
  OneReal,
  FourReals,
  PlaneEquation,
  SidedPlaneEquation,  ///< turned round when the side word before the plane is negative
  UnitVector,
  EdgeLength,  ///< the length of a vector; the fourth item is a plain real
  Axis,        ///< a macro has the frame of its source: nothing is read
  ConstantRadius,
};

struct ItemPlace {
  int subtype;
  int item;
  Reading reading;
  int units[4];  ///< from 1, for each index; 0 where there is no such item
};

using namespace GeometricItem;

// Unit 7 starts 6 units into the block. A cuboid's lengths 1 to 3 share the units of its
// directions, being worked out from those vectors. The empty rows of skin and sweep make the
// subtype known, so a request ends with step 5 and not 3. Keep one row per subtype and item: the
// search takes the last match.
constexpr ItemPlace kItemPlaces[] = {
    {PrimitiveType::SplitPlane, Reference, Reading::ThreeReals, {11}},
    {PrimitiveType::SplitPlane, Plane, Reading::SidedPlaneEquation, {2}},
    {PrimitiveType::Sort, Reference, Reading::ThreeReals, {2}},
    {PrimitiveType::Cuboid, Point, Reading::ThreeReals, {4}},
    {PrimitiveType::Cuboid, Direction, Reading::UnitVector, {7, 10, 13}},
    {PrimitiveType::Cuboid, Length, Reading::EdgeLength, {7, 10, 13, 16}},
    {PrimitiveType::Sphere, Point, Reading::ThreeReals, {7}},
    {PrimitiveType::Sphere, Length, Reading::OneReal, {5, 6}},
    {PrimitiveType::Cylinder, Point, Reading::ThreeReals, {7, 10}},
    {PrimitiveType::Cylinder, Length, Reading::OneReal, {5, 6}},
    {PrimitiveType::Cone, Point, Reading::ThreeReals, {6, 9}},
    {PrimitiveType::Cone, Length, Reading::OneReal, {4, 5}},
    {PrimitiveType::Torus, Point, Reading::ThreeReals, {6}},
    {PrimitiveType::Torus, Direction, Reading::ThreeReals, {9}},
    {PrimitiveType::Torus, Length, Reading::OneReal, {4, 5}},
    {PrimitiveType::Prism, Direction, Reading::ThreeReals, {4}},
    {PrimitiveType::Prism, Plane, Reading::FourReals, {7, 11}},
    {PrimitiveType::Pyramid, Point, Reading::ThreeReals, {4}},
    {PrimitiveType::Pipe, Length, Reading::OneReal, {4}},
    {PrimitiveType::Vase, Point, Reading::ThreeReals, {7}},
    {PrimitiveType::Vase, Direction, Reading::ThreeReals, {4}},
    {PrimitiveType::Vase, Angle, Reading::OneReal, {10, 11}},
    {PrimitiveType::Offset, Length, Reading::OneReal, {4, 5}},
    {PrimitiveType::Projection, Direction, Reading::ThreeReals, {4}},
    {PrimitiveType::Projection, Plane, Reading::PlaneEquation, {7}},
    {PrimitiveType::Macro, Point, Reading::Axis, {1}},
    {PrimitiveType::Macro, Direction, Reading::Axis, {1, 1, 1}},
    {PrimitiveType::Macro, Length, Reading::Axis, {1, 1, 1}},
    {PrimitiveType::Skin, Reference, Reading::OneReal, {}},
    {PrimitiveType::Sweep, Reference, Reading::OneReal, {}},
    {PrimitiveType::Fillet, Length, Reading::ConstantRadius, {6}},
};

// Counts what is fetched, not what is returned: an edge length takes three reals and gives one.
int realsNeededBy(Reading reading) {
  switch (reading) {
    case Reading::OneReal:
    case Reading::ConstantRadius: return 1;
    case Reading::FourReals: return 4;
    case Reading::PlaneEquation:
    case Reading::SidedPlaneEquation: return sizeof(platform::PlaneData) / sizeof(double);
    default: return 3;
  }
}

// Compares the radius with the real one unit into every item of every group. Groups or items that
// cannot be listed give false, and so does a NaN, but a block with no items gives true.
bool allItemsHaveRadius(BlockView parameters, double radius) {
  constexpr double kTolerance = 1e-12;
  const auto groups = itemGroupsOf(parameters);
  if (!groups) return false;
  for (BlockView group : *groups) {
    const auto items = itemsOf(group, 2 * kUnitBytes);
    if (!items) return false;
    for (BlockView item : *items)
      if (!(std::abs(item.read<double>(kUnitBytes) - radius) <= kTolerance)) return false;
  }
  return true;
}

// Needs a `unit` of at least 1, which `soclp2` ensures by turning away the zeros of the table.
// After step 6 `values` is untouched.
Fault readItem(BlockView parameters, Reading reading, int unit, double* values) {
  constexpr int kSideWordBytesBefore = 4;
  const int offset = (unit - 1) * kUnitBytes;
  const Table<double> reals = parameters.table<double>(offset, realsNeededBy(reading));
  if (reals.empty()) return {6, Status::Inconsistent};

  switch (reading) {
    case Reading::PlaneEquation:
    case Reading::SidedPlaneEquation:
      platform::eqcarp(parameters.read<platform::PlaneData>(offset), values[0], values[1], values[2], values[3]);
      // A plane such as (1, 0, 0, -5) becomes (-1, 0, 0, 5): the same points, with the normal
      // reversed. A side word of zero leaves it alone.
      if (reading == Reading::SidedPlaneEquation && parameters.read<std::int16_t>(offset - kSideWordBytesBefore) < 0)
        std::transform(values, values + kPlaneReals, values, [](double value) { return -value; });
      return {};
    // Three reals of (3, 4, 0) give 5, and only `values[0]` is written.
    case Reading::EdgeLength: values[0] = std::sqrt(platform::vor(reals.data(), 3)); return {};
    case Reading::ConstantRadius:
      if (!allItemsHaveRadius(parameters, reals[1])) return {8, Status::Inconsistent};
      break;
    default: break;
  }
  std::copy(reals.begin(), reals.end(), values);
  if (reading == Reading::UnitVector) platform::devor(values, 3);
  return {};
}

}  // namespace

// After a fault `elementCount` is 0, and the plane, `closed` and `wordCount` are as the caller
// left them.
int soclp1(const Element& primitive, int& elementCount, double* plane, LogicalByte& closed, int& wordCount,
           int& error) {
  const Report report = Report::stepAndError("SOCLP1  ", error);

  elementCount = 0;
  StoredProfile profile;
  if (const Fault fault = readProfile(primitive, profile)) return report.fail(fault);

  // A sweep's words are counts to be added up, so words 3 and 4 give 7 elements; the other
  // subtypes have one element for each parent.
  elementCount = subtypeOf(primitive) == PrimitiveType::Sweep
                     ? std::accumulate(profile.words.begin(), profile.words.end(), 0)
                     : parentCountOf(primitive);
  closed = logicalByte(!profile.words.empty());
  if (!profile.words.empty()) wordCount = profile.words.size();
  std::copy(profile.plane.begin(), profile.plane.end(), plane);
  return report.ok();
}

int soclto(const Element& primitive, int* words, int& error) {
  StoredProfile profile;
  // The fault is reported only after the copy, so words found before it still reach the caller.
  // The array needs room for the whole count, which `soclp1` gives as `wordCount`.
  const Fault fault = readProfile(primitive, profile);
  std::copy(profile.words.begin(), profile.words.end(), words);
  return Report::stepAndError("SOCLP1  ", error).finish(fault);
}

int soclp2(const Element& primitive, const int& block, const int& item, const int& index, double* values, int& error) {
  const Report report = Report::stepAndError("SOCLP2  ", error);
  constexpr int kLastIndex = 4;

  if (item < Reference || item > Angle) return report.fail(1, Status::WrongType);
  if (block != Block::Parameters && block != kAlternateParameters) return report.fail(7, Status::Inconsistent);
  const auto [type, subtype] = kindOf(primitive);
  if (type != ElementType::Primitive) return report.fail(2, Status::WrongType);

  bool knownSubtype = false;
  const ItemPlace* place = nullptr;
  // Runs on past rows for other items, since a subtype may be known without having this one: a
  // sphere asked for a plane fails with step 5, a subtype with no row with step 3.
  for (const ItemPlace& candidate : kItemPlaces) {
    if (candidate.subtype != subtype) continue;
    knownSubtype = true;
    if (candidate.item == item) place = &candidate;
  }
  if (!knownSubtype) return report.fail(3, Status::Inconsistent);
  // Must come before `units[index - 1]` is used, as that array has four entries.
  if (index < 1 || index > kLastIndex) return report.fail(4, Status::Inconsistent);
  if (!place || place->units[index - 1] == 0) return report.fail(5, Status::Inconsistent);

  // Answered before any block is read. Direction 2 gives (0, 1, 0); a point or a length gives
  // three zeros.
  if (place->reading == Reading::Axis) {
    for (int axis : oneTo(3)) values[axis - 1] = item == Direction && axis == index ? 1 : 0;
    return report.ok();
  }
  // Lengths 1 to 3 of a cuboid are those of vectors, but the fourth is a single real at unit 16,
  // read as it stands.
  const Reading reading =
      place->reading == Reading::EdgeLength && index == kLastIndex ? Reading::OneReal : place->reading;
  if (const Fault fault = readItem(blockOf(primitive, block), reading, place->units[index - 1], values))
    return report.fail(fault);
  // Only the first length of an offset changes sign: a stored -2 is returned as 2, while the
  // second comes as stored.
  if (subtype == PrimitiveType::Offset && item == Length && index == 1) values[0] = -values[0];
  return report.ok();
}

int soclpt(const Element& primitive, const int& item, const int& index, double* values, int& error) {
  const Report report = Report::stepAndError("SOCLPT ", error);
  return soclp2(primitive, Block::Parameters, item, index, values, error) == 0 ? report.ok() : report.fail(1);
}

int soclmp(const Element& element, int& placed, platform::Placement& matrix, int& error) {
  const Report report = Report::stepAndError("SOCLMP ;", error);

  const BlockView block = blockOf(element, Block::Placement);
  placed = block ? 1 : 0;
  if (!block) return report.ok();
  // `placed` is already 1 here, so after step 2 it says only that the block exists.
  const auto* stored = block.record<platform::Placement>();
  if (!stored || platform::inmat3(*stored, matrix, error) != 0) return report.fail(2, Status::Inconsistent);
  // The comparison is exact: a matrix that differs from the identity by a rounding error counts as
  // placed. An identity has by now been written to `matrix`.
  placed = matrix == platform::Placement{} ? 0 : 1;
  return report.ok();
}

}  // namespace yelt
