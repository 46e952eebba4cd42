/*
 * Builds the data blocks of two primitives, a prism and a volume, and passes them to `defpca`,
 * which makes the elements. Each block is a zeroed array of 8-byte units, laid out by a head
 * structure with a variable tail of 16-bit words behind it. The result is set to 0 at the start,
 * and errors of the host are translated by `statusFor` before they reach the report.
 */
#include "history/wires/canonical_primitives.h"

#include <algorithm>
#include <cmath>

#include "history/records/operation_details.h"
#include "history/wires/primitive_copies.h"
#include "platform/contours.h"
#include "support/elements.h"
#include "support/primitive_types.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

constexpr int kRefused = 7;
constexpr int kEmptyProfile = 3087;
constexpr int kDirectionInPlane = 3312;
constexpr int kBadContour = 3995;
constexpr int kNotCreated = 3997;

/// What the caller is told of a callee's error word.
int statusFor(int error, int otherwise) {
  constexpr int kModelFull = 200, kIndexFull = 201;
  // 200 and 201 both become 7, and lack of memory goes through unchanged. Anything else is
  // replaced by the code that the caller names for that step, such as 3997 after `defpca`.
  return error == kModelFull || error == kIndexFull ? kRefused : error == Status::NoMemory ? error : otherwise;
}

/// Block 14 of a prism, up to the number of its loops and their sizes, which follow as 16-bit words.
struct PrismHead {
  std::int32_t attributes[4];
  std::int16_t flags[4];
  Vec3 direction;
  double firstLimit[4];
  double secondLimit[4];
  double profilePlane[4];
};
// 16 bytes of attributes, 8 of flags, 24 of direction and 96 of planes make 144. The words for the
// loops start right behind, so a change of size here would shift them.
static_assert(sizeof(PrismHead) == std::size_t{18} * kUnitBytes);

// The tail takes one word for the number of loops and one for each loop, four to a unit: 3 loops
// fill one unit and give 19 in all, while 4 loops need a second and give 20.
constexpr int prismUnitsFor(int loops) { return unitsFor(sizeof(PrismHead)) + loops / 4 + 1; }

void writeEquation(const platform::PlaneData& plane, double* equation) {
  platform::eqcarp(plane, equation[0], equation[1], equation[2], equation[3]);
}

/// Block 14 of a volume, up to its groups of faces. Each of those is two 16-bit words: its size, then 0.
struct VolumeHead {
  std::int32_t attributes[4];
  std::int16_t unused;
  std::int16_t value;
  std::int16_t unusedToo[2];
  std::int16_t groupCount;
};

}  // namespace

int sofcpr(const int& count, const Element* profile, const int&, const Vec3& direction,
           const platform::PlaneData& firstFrame, const platform::PlaneData& secondFrame, const int&, Element& prism,
           const int&, WorkArrayDescriptor& list, int& error) {
  const Report report = Report::wideStepAndError("SOFCPR ;", error);

  prism = 0;
  list = {.kind = EntryKind::Bits32};
  WorkArray<std::int64_t> block;
  WorkArray<std::int16_t> structure;
  WorkArray<Element> ordered;
  const int room = std::max(count, 0);
  if (!block.assign(prismUnitsFor(room), 0)) return report.fail(1, Status::NoMemory);
  if (!structure.assign(4 * std::int64_t{room} + 1, 0)) return report.fail(2, Status::NoMemory);
  if (!ordered.assign(room, 0)) return report.fail(3, Status::NoMemory);

  // Looked up afresh at each use because the block may be resized below, which can move its
  // storage and would leave a kept reference dangling.
  const auto head = [&block]() -> PrismHead& { return *reinterpret_cast<PrismHead*>(block.data()); };
  int orderedCount = 0;
  platform::contou(count, profile, ordered.data(), orderedCount, structure.data(), head().profilePlane, error);
  if (error != 0 && error != ContourShape::PartlyOpen) return report.fail(4, statusFor(error, kBadContour));
  // The absolute value lets the direction point to either side of the profile plane. The negated
  // comparison also refuses a result that is not a number, which a plain "less than" would let
  // through.
  if (!(std::abs(platform::prosca(direction, Vec3::from(head().profilePlane))) >= angleTolerance()))
    return report.fail(5, kDirectionInPlane);
  const int loops = structure[1];
  if (loops == 0) return report.fail(12, kEmptyProfile);
  // A host may count more loops than it was given elements.
  if (prismUnitsFor(loops) > block.size() && !block.resize(prismUnitsFor(loops), 0))
    return report.fail(7, Status::NoMemory);

  head().flags[2] = 1;
  head().direction = direction;
  writeEquation(firstFrame, head().firstLimit);
  writeEquation(secondFrame, head().secondLimit);
  // The first word of `structure` is the number of loops and the sizes follow, so both go over in
  // one copy: 2 loops take 3 words.
  std::copy_n(structure.data(), loops + 1, atByteOffset<std::int16_t>(&head(), sizeof(PrismHead)));
  if (defpca(PrimitiveType::Prism, &head(), prismUnitsFor(loops), ordered.data(), orderedCount, prism, error) != 0)
    return report.fail(8, statusFor(error, kNotCreated));
  return report.ok();
}

int sofcvo(const Element& source, const int&, const int&, const int& value, Element& volume, int& error) {
  const Report report = Report::wideStepAndError("SOFCVO ;", error);
  constexpr int kLeastUnits = 4;
  // This is a reference to the host's shared error word, so clearing it below clears that word
  // too.
  int& hostError = platform::gmacer.error;

  volume = hostError = 0;
  BlockReader reader{blockOf(source, Block::Header)};
  // Reads the number of groups and then as many sizes. Both reads are judged by the single test of
  // the reader that follows.
  const auto groupSizes = reader.nextTable<std::int16_t>(reader.next<std::int16_t>());
  if (!reader.ok()) return report.fail(1, Status::MissingBlock);

  // The head ends at byte 26 and each group takes 4 bytes. Four units hold the head and one group,
  // and each further pair adds a unit: 3 groups need 38 bytes and get 40.
  const int units = groupSizes.size() / 2 + kLeastUnits;
  ScratchArray<std::int64_t, kLeastUnits> block;
  if (!block.obtain(units)) return report.fail(1, Status::NoMemory);
  std::fill_n(block.data(), units, 0);
  VolumeHead& head = *reinterpret_cast<VolumeHead*>(block.data());
  head.value = static_cast<std::int16_t>(value);
  head.groupCount = static_cast<std::int16_t>(groupSizes.size());
  // The groups start right behind the count, at byte 26. The size of the structure would be the
  // wrong offset, since it is padded to 28.
  std::int16_t* groups = atByteOffset<std::int16_t>(&head.groupCount, sizeof head.groupCount);
  // Only every second word is written: group 3 goes to word 4. The words between keep the 0 from
  // the fill above.
  for (int group : groupSizes.numbers()) groups[2 * (std::ptrdiff_t{group} - 1)] = groupSizes[group];

  // Holds the new element until its activity state has been set as well, so `volume` stays 0 if
  // either step fails.
  ProvisionalElement made;
  if (defpca(PrimitiveType::Volume, block.data(), units, &source, 1, made.out(), hostError) != 0)
    return report.fail(2, statusFor(hostError, kNotCreated));
  if (socedh(made.get(), ActivityField::LastWord, &ActivityStateBlock::kUpToDate, hostError) != 0)
    return report.fail(3, statusFor(hostError, Status::WrongType));
  volume = made.keep();
  return report.ok();
}

}  // namespace yelt
