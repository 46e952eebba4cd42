/*
 * Reads and edits what a primitive stores about its profile, and manages the working copies made
 * from it. `sorcpf` lists the parents that form the profile; `socmp1`, `socmp2` and `shrinkLoops`
 * change the parameter block, the first two by writing back an altered copy and the last field by
 * field in place. `sovrfc` and `sochet` judge from the stored state whether an element still has
 * to be caught up. WorkingCopy holds a copy by its designation, and `soeffc` erases it together
 * with the parents that nothing else needs.
 */
#include "history/reevaluation/profiles.h"

#include <algorithm>

#include "history/records/operation_details.h"
#include "history/records/primitive_geometry.h"
#include "history/wires/curves.h"
#include "history/wires/primitive_copies.h"
#include "platform/editing.h"
#include "platform/entities.h"
#include "platform/primitive_elements.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

// The loop lists are made of 16-bit fields, four to a unit.
constexpr int kFieldsPerUnit = kUnitBytes / sizeof(std::int16_t);

/// The unit, from 1, at which the list of a profile primitive starts; 0 for another primitive.
int listUnitOf(int subtype) {
  switch (subtype) {
    case PrimitiveType::Prism: return 19;
    case PrimitiveType::Pyramid: return 11;
    case PrimitiveType::Pipe: return 5;
    case PrimitiveType::Vase: return 16;
    default: return 0;
  }
}

}  // namespace

int sorcpf(const Element& element, const int& mode, const void* base, WorkArrayDescriptor& list, int& indirectionCount,
           int& error) {
  const Report report = Report::stepAndError("PB SORCPF;", error);

  // Cleared first, so that an element without a profile yields an empty list and success.
  list.count = indirectionCount = 0;
  const auto [type, subtype] = kindOf(element);
  const int count = parentCountOf(element);
  if (type != ElementType::Primitive || subtype == PrimitiveType::Macro || count == 0) return report.ok();

  WorkArray<Element> parents;
  CallerArray<Element> listed{base, list};
  if (!parents.resizeUncleared(count)) return report.fail(1, Status::NoMemory);
  if (!listed.reserve(count)) return report.fail(2, Status::NoMemory);
  platform::lectp1(element, count, parents.data());
  for (Element parent : parents) {
    // A listed parent must be found again among the parents of the element; if not, the list is
    // given up as unreadable.
    if (rankAmongParents(element, parent) == 0) return report.fail(4, wires::WireStatus::Unreadable);
    const bool indirection = typeOf(parent) == ElementType::Indirection;
    // Three modes differ here: Count lists indirections and counts them, Keep lists them with the
    // count left at 0, and any other mode drops them.
    if (indirection && mode != Indirections::Count && mode != Indirections::Keep) continue;
    indirectionCount += indirection && mode == Indirections::Count;
    if (!listed.append(parent)) return report.fail(2, Status::NoMemory);
  }
  return report.ok();
}

int sovrfc(const Element& element, int& state, int& error) {
  // An element whose state cannot be read counts as state 0, and the error is cleared, so a caller
  // cannot tell this from a stored 0. Returning the state lets the call stand inside a condition.
  if (platform::socldh(element, ActivityField::LastWord, state, error) != 0) state = 0;
  error = 0;
  return state;
}

int sochet(const Element&, const Element& element, const int& subtype, int& exempt, int& error) {
  constexpr int kBeingCaughtUp = 5;
  int state = 0;
  sovrfc(element, state, error);
  const bool pending = state != kBeingCaughtUp && !reevaluation::needsNoCatchingUp(state);
  // Not exempt only when catching up is pending and the kind stands on a profile or is a Close.
  // State 5 is not pending, so such an element is exempt whatever its kind.
  exempt = !(pending && (reevaluation::standsOnProfile(subtype) || subtype == PrimitiveType::Close));
  return 0;
}

int sorstr(const Element& solid, const Element& element, int& error) {
  const Report report = Report::stepAndError("SORSTR;", error);
  int state = 0, exempt = 0;
  if (reevaluation::needsNoCatchingUp(sovrfc(element, state, error))) return report.ok();
  return sochet(solid, element, subtypeOf(element), exempt, error) == 0 ? report.ok() : report.fail(2);
}

int socmp1(const Element& primitive, const int& count, const int* entries, const int& extra, int& error) {
  const Report report = Report::stepAndError("SOCMP1 ", error);

  const int subtype = subtypeOf(primitive);
  const int listUnit = listUnitOf(subtype);
  const BlockView stored = blockOf(primitive, Block::Parameters);
  if (listUnit == 0 || !stored) return report.fail(1, Status::MissingBlock);
  // The count is stored in a 16-bit field, which sets its upper limit.
  if (count < 0 || count > INT16_MAX) return report.fail(1, Status::BadArgument);

  // The list takes count + 1 fields, the first being the count itself. For a prism, 3 entries fill
  // unit 19 exactly, giving 19 units; 4 entries need 5 fields and so 20 units.
  const int units = listUnit + count / kFieldsPerUnit;
  WorkArray<std::int64_t> block;
  // Room is made for the longer of the old and new blocks, since the old one is copied whole
  // before being cut or extended to `units`.
  if (!block.reserve(std::max(units, stored.units())) || !block.appendAll(stored.as<std::int64_t>()) ||
      !block.resize(units))
    return report.fail(2, Status::NoMemory);

  const Table<std::int16_t> fields = block.table().slice(listUnit, units - listUnit + 1).as<std::int16_t>();
  // The former count may exceed what is left after the block was shortened. Going from 9 entries
  // to 2 in a prism leaves 4 fields, so only the 3 after the count are cleared.
  const int formerCount = std::clamp<int>(fields[1], 1, fields.size() - 1);
  std::fill_n(&fields[2], formerCount, 0);
  fields[1] = static_cast<std::int16_t>(count);
  // At least one entry is written even for a count of 0, so `entries` must always point to one
  // readable value.
  for (int n : oneTo(std::max(count, 1))) fields[n + 1] = static_cast<std::int16_t>(entries[n - 1]);
  // Written last, so in a revolution this field holds `extra` whatever the entries were.
  if (subtype == PrimitiveType::Vase) fields[3] = static_cast<std::int16_t>(extra);
  return platform::moddes(primitive, Block::Parameters, units, block.data(), error) == 0 ? report.ok() : report.fail(3);
}

int socmp2(const Element& primitive, const int& mode, const int& value, int& error) {
  const Report report = Report::stepAndError("SOCMP2 ", error);

  const BlockView stored = blockOf(primitive, Block::Parameters);
  if (stored.units() < 2) return report.fail(1, Status::MissingBlock);
  WorkArray<std::int64_t> block;
  if (!block.appendAll(stored.as<std::int64_t>())) return report.fail(2, Status::NoMemory);
  if (mode != 1) return report.fail(4, Status::Inconsistent);
  // Third 32-bit field, counted from 1: it opens the second unit, hence the demand for two units
  // above.
  block.table().as<std::int32_t>()[3] = value;
  if (platform::moddes(primitive, Block::Parameters, block.size(), block.data(), error) != 0) return report.fail(3);
  return report.ok();
}

void soeffc(const Element& element, int& error) {
  const Fault fault = [&]() -> Fault {
    // From the last parent down, so that the ranks still to come do not change.
    for (int rank = parentCountOf(element); rank > 0; rank = std::min(rank - 1, parentCountOf(element))) {
      const Element parent = parentOf(element, rank);
      // The parent is detached before it is judged, so that this element no longer counts among
      // its dependants.
      platform::suppar(element, rank);
      // A parent listed twice, say at ranks 2 and 4, is passed over at 4 because it is still found
      // at 2, and is dealt with there.
      if (parent == 0 || rankAmongParents(element, parent) != 0) continue;
      // A parent that others still depend on is left alone, unless it bears faces, in which case
      // it goes regardless.
      if (!wires::bearsFaces(realTypeOf(parent)) && wires::dependantCountOf(parent) != 0) continue;
      if (!wires::eraseWhole(parent, error)) return {1, Status::WrongType};
    }
    // The element goes last, since its parents are read from it; if a parent cannot be erased it
    // stays.
    return platform::mbueff(element, error) == 0 ? Fault{} : Fault{2, Status::WrongType};
  }();
  Report::stepAndError("SOEFFC ;", error).finish(fault);
}

namespace reevaluation {

Element lastPrimitiveOf(const ProfilePair* pairs, int count) {
  // Counts on the order made by `sopaco`, with the given primitive last. An empty list gives 0.
  return count >= 1 ? elementOf(pairs[count - 1].primitive) : 0;
}

void shrinkLoops(Element primitive, Table<const int> pieceCounts) {
  // For a prism this is field 18 * 4 + 1 = 73. A kind without a list gives -3, which no block has,
  // so the check below ends the call.
  const int countField = (listUnitOf(subtypeOf(primitive)) - 1) * kFieldsPerUnit + 1;
  const Table<std::int16_t> fields = blockOf(primitive, Block::Parameters).as<std::int16_t>();
  if (!fields.has(countField)) return;
  const int* next = pieceCounts.begin();
  for (int field : Numbers{countField + 1, std::min(countField + fields[countField], fields.size())}) {
    // Each loop takes as many piece counts as its old size, cut to what is left, so that short
    // input cannot run past the end.
    const int* end = next + std::clamp<std::ptrdiff_t>(fields[field], 0, pieceCounts.end() - next);
    // Each zero is a curve that is gone. Loops of 4 and 3 with counts 1 0 1 1 0 1 1 become 3 and
    // 2. A curve that was split still counts once.
    const auto size = static_cast<std::int16_t>(fields[field] - std::count(next, end, 0));
    platform::modat2(primitive, Block::Parameters, field, 1, &size);
    next = end;
  }
}

Fault readAxis(Element revolution, int firstStep, TurningAxis& axis) {
  // One buffer serves for both reads, so the direction is taken out of it before the point is
  // fetched.
  double values[4] = {};
  int error = 0;
  if (soclpt(revolution, GeometricItem::Direction, 1, values, error) != 0) return {firstStep, error};
  axis.direction = Vec3::from(values);
  if (soclpt(revolution, GeometricItem::Point, 1, values, error) != 0) return {firstStep + 1, error};
  axis.point = Vec3::from(values);
  return {};
}

Fault WorkingCopy::make(Element primitive, int copyStep, int designationStep) {
  Element copy = 0;
  if (int error = 0; travo1(primitive, copy, error) != 0) return {copyStep, error};
  // The copy is held by designation and looked up anew at each use; a designation of 0 means that
  // there is nothing to erase.
  designation_ = designationOf(copy);
  return designation_ != 0 ? Fault{} : Fault{designationStep, Status::WrongType};
}

Element WorkingCopy::element() const { return elementOf(designation_); }

int WorkingCopy::erase() {
  if (designation_ == 0) return Status::Ok;
  // The designation is cleared before the erasure, so a second call returns Ok and does nothing,
  // even after a failure.
  const Element copy = elementOf(std::exchange(designation_, 0));
  // This status stands when the designation no longer leads to an element; otherwise `soeffc`
  // replaces it.
  int error = Status::WrongType;
  if (copy != 0) soeffc(copy, error);
  return error;
}

}  // namespace reevaluation
}  // namespace yelt
