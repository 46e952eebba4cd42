/*
 * Makes primitives from a parameter block and parents, and copies existing ones back into the
 * frame of their parameters. copyPrimitive inverts the source's placement, has traver copy the
 * parents under that inverse, and lets defpca build a new primitive with an identity placement on
 * them. The three copying entry points differ only in the CopyKind they pass. Until the new
 * primitive exists, whatever was made for it is provisional or listed for erasure, so a failure on
 * the way cleans up behind itself.
 */
#include "history/wires/primitive_copies.h"

#include <algorithm>
#include <bit>

#include "history/logical.h"
#include "history/records/operation_details.h"
#include "history/wires/composite_curves.h"
#include "history/wires/curves.h"
#include "platform/entities.h"
#include "platform/primitive_elements.h"
#include "platform/topology.h"
#include "platform/transformations.h"
#include "platform/workspaces.h"
#include "support/primitive_types.h"
#include "support/scope_exit.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using platform::Placement;

constexpr int kPlacementUnits = unitsFor(sizeof(Placement));

// Fills the block from the current standards. The two reals are kept as bit patterns in integer
// fields, not rounded: 1.0f is stored as 0x3F800000.
bool addActivityBlock(Element primitive, int& error) {
  int state = 0, setting = 0;
  float reals[2] = {};
  if (platform::solstd(platform::Standard::Activity, state, reals, error) != 0 ||
      platform::solstd(platform::Standard::Discretisation, setting, reals, error) != 0)
    return false;
  const ActivityStateBlock activity{.firstWord = 1,
                                    .setting = static_cast<std::uint8_t>(setting),
                                    .state = static_cast<std::uint8_t>(state),
                                    .flags = {},
                                    .lastWord = ActivityStateBlock::kUpToDate,
                                    .values = {std::bit_cast<int>(reals[0]), std::bit_cast<int>(reals[1])}};
  return platform::defdes(primitive, Block::Activity, unitsFor(sizeof activity), &activity, error) == 0;
}

// May return false with `error` still 0, when the plane has no header block; copyReference then
// reports MissingBlock. The same holds for copyAxisSystem.
bool copyPlane(Element plane, const Placement& placement, Element& copy, int& error) {
  const auto* data = blockOf(plane, Block::Header).record<platform::PlaneData>();
  platform::PlaneData image;
  return data && platform::trpl(placement, *data, image, error) == 0 &&
         platform::defpl(logicalByte(true), platform::PlaneRole::Own, image, copy, error) == 0;
}

// Unlike a plane, the axis system is duplicated whole and its duplicate's data transformed in
// place. The duplicate stays provisional until that has worked.
bool copyAxisSystem(Element axes, const Placement& placement, Element& copy, int& error) {
  ProvisionalElement made;
  if (platform::dupels(axes, logicalByte(true), made.out(), error) != 0) return false;
  const BlockView data = blockOf(made.get(), Block::Header);
  if (!data || platform::traels(ElementType::AxisSystem, placement, data.units(), data.data(), nullptr, error) != 0)
    return false;
  copy = made.keep();
  return true;
}

// The copy is set to 0 first, so an element of a type not handled here gives 0 and no error.
Fault copyReference(Element reference, const Placement& placement, Element& copy) {
  int error = 0;
  const int type = realTypeOf(reference);
  copy = 0;
  if (wires::isWire(type) && dplccv(reference, placement, copy, error) != 0) return {1, error};
  if (type == ElementType::Surface && platform::dpelfn(reference, &placement.xAxis.x, copy, error) != 0)
    return {2, error};
  if (type == ElementType::Plane && !copyPlane(reference, placement, copy, error))
    return {3, error != 0 ? error : Status::MissingBlock};
  if (type == ElementType::AxisSystem && !copyAxisSystem(reference, placement, copy, error))
    return {4, error != 0 ? error : Status::MissingBlock};
  return {};
}

// For these subtypes copyPrimitive succeeds at once with copy 0, so callers must test the copy as
// well as the error.
bool isNeverCopied(int subtype) {
  using namespace PrimitiveType;
  constexpr int kSubtypes[] = {Fillet, Chamfer, Shell, Mirror, Pattern, Thickness, RigidBody, Transformation, Import};
  return std::count(std::begin(kSubtypes), std::end(kSubtypes), subtype) != 0;
}

bool mayHaveExternalOperand(int subtype) {
  using namespace PrimitiveType;
  return subtype == Offset || subtype == Projection || subtype == Close || subtype == Skin;
}

/// Stops at the first that the host refuses to erase.
void eraseCopies(Table<const Element> copies) {
  int error = 0;
  for (Element copy : copies)
    if (copy != 0 && !wires::eraseWhole(copy, error)) return;
}

enum class CopyKind { WithReferences, Bare, BareAndUndistorted };

// Returns success with copy 0 where there is nothing to copy: a subtype that is never copied, a
// primitive left without parents, or one whose single operand would have to be moved although its
// placement distorts.
Fault copyPrimitive(Element source, CopyKind kind, Element& copy) {
  constexpr int kNoOperand = 517;
  constexpr int kBuiltInReferences = 10;
  const int subtype = subtypeOf(source);
  if (isNeverCopied(subtype)) return {};

  int error = 0;
  Placement placement;
  const bool unmoved = wires::isCopiedUnmoved(source);
  const BlockView stored = blockOf(source, Block::Placement);
  // A distorting placement is normally not inverted, and `placement` keeps its default.
  // BareAndUndistorted asks for the inverse even then, and a placement that cannot be inverted
  // ends with step 1.
  if (stored && (!unmoved || kind == CopyKind::BareAndUndistorted) &&
      platform::inmat3(stored.read<Placement>(0), placement, error) != 0)
    return {1, Status::Inconsistent};

  int count = parentCountOf(source);
  ScratchArray<Element, 2 * kBuiltInReferences> list;
  // One array serves both lists: with three parents, entries 0 to 2 hold the references and 3 to 5
  // their copies. Up to ten parents fit its built-in size.
  if (!list.obtain(2 * count)) return {2, Status::NoMemory};
  const Table<Element> references{list.data(), count}, copies{list.data() + count, count};
  // The zeros matter twice: eraseCopies skips them if a step fails early, and in the bare kinds
  // they go to defpca as the empty ranks.
  std::fill(copies.begin(), copies.end(), 0);
  platform::lectp1(source, count, references.data());
  ScopeExit undo{[&] { eraseCopies(copies); }};

  bool copiesReferences = kind == CopyKind::WithReferences;
  Element operand = 0;
  // With at most one parent, these subtypes may work on an operand from outside. That operand is
  // then passed to defpca itself, uncopied, and counts as the only parent even if the source lists
  // none. Otherwise the parent is copied whatever the kind, so `copiesReferences` is set anew
  // here.
  if (count <= 1 && mayHaveExternalOperand(subtype)) {
    const Element designation = designationOf(source);
    int external = 0;
    if (designation == 0) return {24, Status::WrongType};
    if (platform::solext(designation, external, error) != 0) return {25, error};
    if (external == 1 && platform::sol245(source, operand) != 0) return {19, kNoOperand};
    if (external != 1 && unmoved) return {};
    copiesReferences = external != 1;
  }
  if (operand != 0) count = 1;
  if (count == 0) return {};
  if (copiesReferences && traver(count, references.data(), placement, copies.data(), error) != 0) return {3, error};

  const BlockView parameters = blockOf(source, Block::Parameters);
  if (!parameters) return {6, Status::MissingBlock};
  if (defpca(subtype, parameters.data(), parameters.units(), operand != 0 ? &operand : copies.data(), count, copy,
             error) != 0)
    return {7, error};
  // From here on the new primitive refers to the copies, and erasing them would take its parents
  // away.
  undo.dismiss();
  return {};
}

int copyAndReport(Element source, CopyKind kind, Element& copy, int& error) {
  copy = 0;
  return Report::stepAndError("TRAVO1  ", error).finish(copyPrimitive(source, kind, copy));
}

}  // namespace

// Without a placement block `distorts` stays 0 and the answer is false. A primitive for which
// lelovl holds is moved even if its placement distorts.
bool wires::isCopiedUnmoved(Element primitive) {
  const auto* placement = blockOf(primitive, Block::Placement).record<Placement>();
  LogicalByte mirrors = 0, scales = 0, distorts = 0;
  if (placement) platform::typtr1(*placement, mirrors, scales, distorts);
  return holdsTrue(distorts) && !platform::lelovl(primitive);
}

// The identity goes into the header and, only when there are parents, into a placement block too;
// copyPrimitive reads the latter. `primitive` stays 0 until every block is in place.
int defpca(const int& subtype, const void* parameters, const int& units, const Element* references, const int& count,
           Element& primitive, int& error) {
  const Report report = Report::stepAndError("DEFPCA ;", error);
  static constexpr Placement kIdentity;
  static constexpr std::int16_t kRange[] = {1, 0, 1, 2};

  primitive = 0;
  WorkArray<int> linkKinds;
  if (count >= 1 && !linkKinds.assign(count, LinkKind::Plain)) return report.fail(1, Status::NoMemory);

  ProvisionalElement made;
  if (platform::defele(currentArea(), ElementType::Primitive, subtype, count, linkKinds.data(), references,
                       Block::Header, kPlacementUnits, &kIdentity, made.out(), error) != 0)
    return report.fail(3);
  if (platform::defdes(made.get(), Block::Parameters, units, parameters, error) != 0) return report.fail(4);
  if (count >= 1 && platform::defdes(made.get(), Block::Placement, kPlacementUnits, &kIdentity, error) != 0)
    return report.fail(5);
  if (!addActivityBlock(made.get(), error)) return report.fail(8);
  // The four 16-bit values fill exactly one unit of eight bytes.
  if (platform::defdes(made.get(), Block::Range, 1, kRange, error) != 0) return report.fail(7);
  primitive = made.keep();
  return report.ok();
}

// Stops at the first failure and leaves the later entries of `copies` unwritten. A caller that
// means to erase the copies afterwards must clear the list beforehand, as copyPrimitive does.
int traver(const int& count, const Element* references, const Placement& placement, Element* copies, int& error) {
  const Report report = Report::stepAndError("TRAVER ;", error);
  for (int i = 0; i < count; ++i)
    if (const Fault fault = copyReference(references[i], placement, copies[i])) return report.fail(fault);
  return report.ok();
}

int travo1(const Element& source, Element& copy, int& error) {
  return copyAndReport(source, CopyKind::WithReferences, copy, error);
}

int travoi(const Element& source, Element& copy, int& first, int& second, int& error) {
  first = second = 0;
  return copyAndReport(source, CopyKind::Bare, copy, error);
}

int travob(const Element& source, Element& copy, int& error) {
  return copyAndReport(source, CopyKind::BareAndUndistorted, copy, error);
}

}  // namespace yelt
