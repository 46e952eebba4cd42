/*
 * Checks packed solids and stores them as form elements, defines the solids that own them, and
 * counts for an open form. `defpel` derives the form's type from its owner and calls `soldfr`,
 * which lets `storeForm` do the work and then chains the new form to the owner. `storeForm` goes
 * from the cheap tests of type and length to the structure, the optional validity check and the
 * room, and defines the element last, so a refused solid creates none.
 */
#include "faceted/form_elements.h"

#include "faceted/checks/structure.h"
#include "faceted/checks/validity.h"
#include "history/forms/solid_editing.h"
#include "platform/entities.h"
#include "platform/topology.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

constexpr int kWrongLength = 14;
constexpr int kTypeNotServed = 88;

/// A solid whose forms come from an optional geometry library.
constexpr int kForeignSolid = 18;
constexpr int kOpenForeignSubtype = 2;

// Only the lowest bit counts: 1 and 0xFF are true, 2 is false.
bool isSet(std::uint8_t logical) { return (logical & 1) != 0; }

bool canOwnForms(int type) {
  return ElementType::hasHistory(type) || type == kForeignSolid || type == ElementType::FaceSet;
}

/// 0 for an owner that is not served.
int formTypeFor(Element owner) {
  // Owner 0 means that there is no owner, and it gets a closed form. This choice is narrower than
  // `canOwnForms`: a face set may own forms, but its form type must be given to `soldfr` directly.
  const auto [type, subtype] = kindOf(owner);
  if (owner == 0 || type == ElementType::Solid) return ElementType::ClosedForm;
  if (type == ElementType::OpenSolid) return ElementType::OpenForm;
  if (type == kForeignSolid) return subtype == kOpenForeignSubtype ? ElementType::OpenForm : ElementType::ClosedForm;
  return 0;
}

/// The checks trust the length that the head states, so that must lie within the caller's units.
bool headFits(const PackedPolySolid& solid, int units) {
  // The first test must come first, since the second reads fields of the head. The edge table ends
  // the record, so a table of 40 units that starts at unit 101 needs 140 units. The sum is made in
  // 64 bits because the head is still unchecked and could overflow an int.
  return units >= PackedPolySolid::kHeadUnits &&
         std::int64_t{solid.edgeTableUnit} + PackedPolySolid::edgeTableUnits(solid.edgeCount) - 1 <= units;
}

Fault checkValidity(PackedPolySolid& solid, int type) {
  int context[10], result = 0;
  // An edge-only form has a check of its own, whose result is passed on as the error. For the
  // other types any nonzero result becomes `Malformed`.
  if (type == ElementType::EdgeOnlyForm) {
    sovet4(solid, EdgeChecks::All, context, result);
    return result != 0 ? Fault{10, result} : Fault{};
  }
  const int level = type == ElementType::ClosedForm ? CheckLevel::ClosedSolid : CheckLevel::OpenShell;
  int longestRun = 0, valence = 0;
  soveto(solid, level, CheckMode::Quick, longestRun, valence, context, result);
  return result != 0 ? Fault{4, Status::Malformed} : Fault{};
}

Fault reserveRoom(int units, bool retry) {
  constexpr int kSection = 7;
  constexpr int kElementOverhead = 5;
  Element next = 0;
  int auxiliary = 0, error = 0;
  const auto isPlaced = [&] {
    // The request includes the overhead, so 200 units ask for 205. Only success matters here; the
    // position returned in `next` is not used.
    return platform::place(kSection, units + kElementOverhead, next, auxiliary, error) == 0;
  };
  if (isPlaced()) return {};
  if (!retry) return {5, error};
  // With `retry`, `tasdat` runs once between two attempts, and a second failure reports the error
  // of the second attempt.
  platform::tasdat();
  return isPlaced() ? Fault{} : Fault{5, error};
}

Fault storeForm(int type, bool check, bool retry, PackedPolySolid& solid, int units, Element& form) {
  constexpr Fault kLengthFault{13, kWrongLength};
  if (!ElementType::isForm(type) && type != ElementType::EdgeOnlyForm) return {2, kTypeNotServed};
  if (!headFits(solid, units)) return kLengthFault;

  int error = 0;
  soveco(solid, solid, error);
  if (error != 0) return {3, Status::Malformed};
  if (const Fault fault = check ? checkValidity(solid, type) : Fault{}) return fault;
  if (const Fault fault = reserveRoom(units, retry)) return fault;
  // `headFits` lets the caller state more units than the record takes. An element is stored only
  // when the two lengths agree exactly.
  if (units != solid.units()) return kLengthFault;

  if (platform::defel1(currentArea(), type, FormKind::Piece, 1, &Chain::ResolvedForms, 0, nullptr, nullptr,
                       Block::Header, units, &solid, form, error) != 0)
    return {6, error};
  return {};
}

int defineSolid(int type, int subtype, const std::int16_t* history, int historyUnits, const Element* parents,
                int parentCount, Element& solid, int& error) {
  // The outcome is read from `error`; the return value of `defsol` is not used.
  defsol(type, subtype, 1, history, historyUnits, parents, parentCount, solid, error);
  return error != 0 ? Report::errorOnly("DEFPSO", error).fail(0) : 0;
}

}  // namespace

int soldfr(const Element& owner, const int& type, const std::uint8_t& check, const std::uint8_t&,
           const std::uint8_t& retry, PackedPolySolid& solid, const int& units, Element& form, int& error) {
  const Report report = Report::stepAndError("SOLDFR;", error);
  form = 0;
  if (owner != 0 && !canOwnForms(typeOf(owner))) return report.fail(1, kTypeNotServed);

  // A fault after the owner's type was accepted also calls `mbueff` on the owner. If that fails,
  // step 8 is reported in place of the first fault. An owner refused at step 1 is left alone.
  if (const Fault fault = storeForm(type, isSet(check), isSet(retry), solid, units, form)) {
    if (owner != 0 && platform::mbueff(owner, error) != 0) return report.fail(8);
    return report.fail(fault);
  }
  // The form joins the owner's chain only once it exists; without an owner it stays unchained.
  if (owner != 0) platform::ajochn(Chain::ResolvedForms, form, owner);
  return report.ok();
}

int defpel(const Element& owner, PackedPolySolid& solid, const int& units, Element& form, int& error) {
  const Report report = Report::icod("DEFPEL", error);
  form = 0;
  const int type = formTypeFor(owner);
  // Here 88 serves as both the step and the error.
  if (type == 0) return report.fail(88, kTypeNotServed);
  // Validity is checked and a second attempt at finding room is allowed. Each failure of `soldfr`
  // shows as step 2.
  return soldfr(owner, type, true, false, true, solid, units, form, error) != 0 ? report.fail(2) : report.ok();
}

int defpso(const int& subtype, const std::int16_t* history, const int& historyUnits, const Element* parents,
           const int& parentCount, Element& solid, int& error) {
  return defineSolid(ElementType::Solid, subtype, history, historyUnits, parents, parentCount, solid, error);
}

int defpsu(const int& subtype, const std::int16_t* history, const int& historyUnits, const Element* parents,
           const int& parentCount, Element& solid, int& error) {
  return defineSolid(ElementType::OpenSolid, subtype, history, historyUnits, parents, parentCount, solid, error);
}

int dftpso(const void*, const void*, const int& subtype, const std::int16_t* history, const int& historyUnits,
           const Element* parents, const int& parentCount, Element& solid, int& error) {
  // The two leading pointers are ignored, so the result is that of `defpso`.
  return defpso(subtype, history, historyUnits, parents, parentCount, solid, error);
}

int dftpsu(const void*, const void*, const int& subtype, const std::int16_t* history, const int& historyUnits,
           const Element* parents, const int& parentCount, Element& solid, int& error) {
  return defpsu(subtype, history, historyUnits, parents, parentCount, solid, error);
}

int sonkit(const Element& element, int& count, int& error) {
  constexpr int kFirstListItem = 50, kLastListItem = 51, kBodyItem = 52;
  constexpr int kListingOptions = 50;
  const Report report = Report::icod("SONKIT", error);
  count = 0;
  const auto [type, subtype] = kindOf(element);
  if (type != ElementType::OpenForm) return report.fail(1, Status::WrongType);
  // Subtypes 50 and 51 take the number of parents as the count. Any other subtype except 52
  // returns successfully with 0.
  if (subtype >= kFirstListItem && subtype <= kLastListItem) count = parentCountOf(element);
  if (subtype != kBodyItem) return report.ok();

  // A body item whose only parent is a plane of subtype 0 counts as 1, without the listing below.
  if (parentCountOf(element) == 1 && kindOf(parentOf(element, 1)) == TypeAndSubtype{ElementType::Plane, 0}) {
    count = 1;
    return report.ok();
  }
  // The listing call needs somewhere to put its faces and curves, but only `count` is passed on to
  // the caller.
  ScopedDescriptor faces{EntryKind::ofSize(sizeof(platform::ListedFace))};
  ScopedDescriptor curves{EntryKind::ofSize(sizeof(platform::ListedCurve))};
  if (platform::sorskb(element, 0, kListingOptions, count, platform::data, faces, platform::data, curves, error) != 0)
    return report.fail(2);
  return report.ok();
}

}  // namespace yelt
