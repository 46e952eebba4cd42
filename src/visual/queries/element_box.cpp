/*
 * Finds the box of an element, parallel to the axes, by asking the service that suits its type.
 * gcwbox() starts from a designation: findBox() selects the model, resolves the element and
 * settles its type, and askServiceOf() picks the service. For many types that is tpgbox(), which
 * can also be called directly with an element and takes the box from spline corners or from
 * single-precision storage. Failures travel up as a Fault, a step with a status, and the entry
 * points turn them into reports. girele() stands apart and only gives the number of an element.
 */
#include "visual/queries/element_box.h"

#include <iterator>

#include "history/forms/form_access.h"
#include "platform/commons.h"
#include "platform/display.h"
#include "platform/drawing.h"
#include "platform/element_extras.h"
#include "platform/element_interface.h"
#include "platform/entities.h"
#include "platform/surface_grids.h"
#include "platform/topology.h"
#include "support/class_report.h"
#include "support/elements.h"
#include "support/finite.h"
#include "support/interface_call.h"
#include "support/report.h"
#include "support/status.h"
#include "visual/hidden_lines/providers/providers.h"

namespace yelt {
namespace {

using platform::gmacer;

constexpr int kNoDesignation = 14;
constexpr int kNothingToBound = 1886;
constexpr int kServiceFailed = 3997;

/// The interface lets more types through than have a box.
constexpr int kAcceptedTypes[] = {17, 16, 6,  13, 7,  5,  18, 63, 2,  3,  20, 21, 64,
                                  46, 47, 27, 22, 23, 24, 41, 42, 29, 38, 35, 11};

// Going from single to double precision is exact and keeps infinities and NaNs, so a check for
// finite fields may be made on the widened box.
Box widened(const FloatBox& box) { return {box.xMin, box.xMax, box.yMin, box.yMax, box.zMin, box.zMax}; }

// The box is filled before it is checked, so after a fault of step 10 it may hold values that are
// not finite; callers must go by the fault.
Fault splineBox(Element element, Box& box) {
  int error = 0;
  Element designation = 0;
  if (platform::giurec(element, designation, error) != 0) return {9, Status::WrongType};
  Vec3 lowest, highest;
  if (platform::ysrxyz(designation, lowest, highest, error) != 0)
    return {10, error == platform::SurfaceStatus::NoSurface ? Status::WrongType : Status::Malformed};
  // The fields go axis by axis, least before greatest: corners (0, 0, 0) and (4, 5, 6) give 0, 4,
  // 0, 5, 0, 6.
  box = {lowest.x, highest.x, lowest.y, highest.y, lowest.z, highest.z};
  return allFieldsFinite(box) ? Fault{} : Fault{10, Status::Malformed};
}

/// For the types whose box the host keeps in single precision. A box that is not finite tells of bad geometry.
Fault storedBox(Element element, const TypeAndSubtype& kind, int form, FloatBox& box) {
  int error = 0, number = 0;
  Element designation = 0;
  // The service call is an argument, so it has run, and has set `error` and `box`, before the body
  // reads them by reference.
  const auto outcome = [&](int step, int failed) {
    if (failed) return Fault{step, error};
    return allFieldsFinite(widened(box)) ? Fault{} : Fault{step, Status::Malformed};
  };

  // Each group of types has its own step numbers, which tell from a report which service failed.
  switch (kind.realType()) {
    case ElementType::Line:
    case ElementType::Curve:
    case ElementType::CompositeCurve: return outcome(2, platform::ytvomo(element, box, error));
    case ElementType::Surface: return outcome(3, platform::ytvosu(element, box, error));
    case ElementType::Face:
      // The service for faces takes a designation instead of the element. When there is none, a
      // fixed status replaces the error of the lookup.
      if (platform::giurec(element, designation, error) != 0) return {11, kNoDesignation};
      return outcome(4, platform::ytvifa(designation, box, error));
    case ElementType::Skin: return outcome(5, platform::volski(element, box, error));
    case ElementType::ClosedForm:
      // Only a holder is bounded as a solid is; every other closed form shares the service of open
      // forms and volumes.
      if (kind.subtype == FormKind::Holder) return outcome(6, solen2(element, form, box, error));
      [[fallthrough]];
    case ElementType::OpenForm:
    case ElementType::Volume: return outcome(6, platform::volvol(element, box, error));
    case ElementType::OpenSolid:
    case ElementType::Solid:
    case ElementType::FaceSet: return outcome(7, solen2(element, form, box, error));
    case ForeignType::HostCut:
    case ForeignType::HostCut2: {
      const int failed = platform::mshvol(element, box, error);
      // The host's own error is dropped here, before outcome() puts `error` into the fault.
      if (failed) error = Status::WrongType;
      return outcome(8, failed);
    }
    case ForeignType::Expanded:
      if (platform::giunum(number, error) != 0) return {12, error};
      if (platform::giurec(element, designation, error) != 0) return {13, error};
      return outcome(14, platform::litrhug(number, designation, box, error));
    default: return {1, Status::WrongType};
  }
}

// Steps 4 and 6 are fixed, while a failing service gives ten times the type: type 20 is told as
// step 200.
Fault askServiceOf(int type, Element designation, Element element, int form, Box& box) {
  int error = 0, empty = 0;
  // A box that is not finite is the service's failure, told as bad geometry.
  const auto outcome = [&](int failed) {
    // Only the service for item groups is handed `empty`, so no other type ends here. This comes
    // before the check of the box, because a box left at its initial zeros would pass as finite.
    if (!failed && empty == 1) return Fault{6, kNothingToBound};
    if (!failed && allFieldsFinite(box)) return Fault{};
    // The fault carries only the general status; the cause goes through this shared field, which
    // gcwbox() reads when it reports.
    gmacer.error = failed ? error : Status::Malformed;
    return Fault{10 * type, kServiceFailed};
  };
  FloatBox single{};
  const auto widenedOutcome = [&](int failed) {
    // Widening has to come first, since outcome() checks `box` and not `single`.
    box = widened(single);
    return outcome(failed);
  };

  switch (type) {
    case ElementType::Line:
    case ElementType::Curve:
    case ElementType::Surface:
    case ElementType::Face:
    case ElementType::Volume:
    case ElementType::CompositeCurve:
    case ElementType::Skin:
    case ElementType::OpenSolid:
    case ElementType::Solid:
    case ElementType::FaceSet:
    case ElementType::SplineSurface:
    case ElementType::ClosedForm:
    case ForeignType::Expanded:
    case ForeignType::HostCut:
    case ForeignType::HostCut2:
    case ForeignType::SplineCurve: return outcome(tpgbox(element, form, box, error));
    case ForeignType::Bounded: return outcome(platform::voluge(element, box, error));
    case ForeignType::BoxOnly: return widenedOutcome(platform::iwqvol(element, single, error));
    case ForeignType::LibraryShape: return widenedOutcome(platform::pipvol(element, single, error));
    case ForeignType::LibrarySolid: return widenedOutcome(platform::strvol(element, single, error));
    case ElementType::ItemGroup: return widenedOutcome(itmbel(element, 0, single, empty, error));
    default: return {4, InterfaceCall::wrongType(designation, element)};
  }
}

Fault findBox(int model, Element designation, int form, Box& box) {
  int error = 0;
  Element element = 0;
  if (platform::giuchg(model, error) != 0) return {1, error};
  if (platform::giuwst(1, 2, 0, error) != 0) return {2, error};
  if (platform::giucnz(designation, element, error) != 0) return {3, error};
  int type = typeOf(element);
  // A closed form skips the check against the accepted types and keeps the type read from the
  // element. For the others `type` is handed to the check, and its value afterwards selects the
  // service.
  if (type != ElementType::ClosedForm &&
      platform::giucnt(designation, std::ssize(kAcceptedTypes), kAcceptedTypes, type, error) != 0)
    return {3, error};
  return askServiceOf(type, designation, element, form, box);
}

}  // namespace

int gcwbox(const int& model, const Element& designation, const int& form, Vec3& lowest, Vec3& highest, int& error) {
  InterfaceCall call{"GCWBOX"};
  const Report report = Report::stepAndError("GCWBOX  ", error);

  Box box{};
  // Running out of memory becomes a fault of step 0, which differs from the steps of findBox(), as
  // those start at 1. An empty fault means success.
  if (const Fault fault =
          unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] { return findBox(model, designation, form, box); })) {
    report.fail(fault.step, InterfaceCall::statusAfter(gmacer.error, fault.status));
    return call.finish(error);
  }
  // The corners are written only on success; after a fault the caller's values are untouched.
  lowest = box.lowCorner();
  highest = box.highCorner();
  report.ok();
  return call.closeAfterSuccess();
}

int tpgbox(const Element& element, const int& form, Box& box, int& error) {
  const Report report = Report::stepAndError("TPGBOX  ", error);

  // Clearing first means that a link, or a stored box that fails, leaves no values of an earlier
  // call behind.
  box = {};
  const TypeAndSubtype kind = kindOf(element);
  const int type = kind.realType();
  if (type == ElementType::Link) return report.failSilently(Status::WrongType);
  if (type == ElementType::SplineSurface || type == ForeignType::SplineCurve)
    return report.finish(splineBox(element, box));

  // The stored box is read into a local and copied only when it has passed, unlike that of a
  // spline, which is written straight to the result.
  FloatBox single{};
  if (const Fault fault = storedBox(element, kind, form, single)) return report.fail(fault);
  box = widened(single);
  return report.ok();
}

// The unnamed pointers are not read. When the model cannot be selected, the result is 1 and
// `number` stays as it was.
int girele(const int& model, const Element& element, const void*, int& number, const void*, const void*, const void*,
           int& error) {
  if (platform::giuchg(model, error) != 0) return 1;
  platform::lecnuo(element, number);
  return 0;
}

}  // namespace yelt
