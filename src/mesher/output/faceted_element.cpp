/*
 * Packs the run's mesh one body at a time and adds each packed record as a form to a single
 * provisional element. The element is made only once the first record is ready, so a run without
 * any mesh creates nothing. Errors return early while the element is still provisional; `created`
 * is filled by the last step, after which `keep` gives up the hold on the element. The records
 * share the work areas, so each one is stored before the next is built.
 */
#include "mesher/output/faceted_element.h"

#include "faceted/form_elements.h"
#include "history/forms/display_attributes.h"
#include "mesher/failures.h"
#include "mesher/output/faceted_record.h"
#include "platform/element_interface.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

// Relies on the patches of a body being neighbours in the `next` chain, which ends with 0. For
// bodies 1, 1, 2 along the chain, the first patch leads to the second.
int lastPatchOfBody(int patch) {
  for (int next; (next = run.patches[patch].next) != 0 && run.patches[next].body == run.patches[patch].body;)
    patch = next;
  return patch;
}

/// A body all of whose faces were dropped, or that the passes left without a mesh, gets no form.
bool hasMesh(int first, int last) {
  for (int patch = first;; patch = run.patches[patch].next) {
    if (run.patches[patch].status == PatchStatus::Meshed) return true;
    if (patch == last) return false;
  }
}

Fault storeBodies(int closed, MesherRunArrays& arrays, Element& created) {
  ProvisionalElement solid;
  int error = 0;
  for (int first = 1, last; first != 0; first = run.patches[last].next) {
    last = lastPatchOfBody(first);
    // `last` is set already, so the loop still steps on to the next body.
    if (!hasMesh(first, last)) continue;
    int units = 0;
    if (ysym14(closed, first, last, arrays.areas, units, error) != 0) return {3, error};
    if (solid.get() == 0 && (isSet(closed) ? defpso : defpsu)(0, nullptr, 0, nullptr, 0, solid.out(), error) != 0)
      return {isSet(closed) ? 5 : 6, error};
    if (Element form = 0; defpel(solid.get(), *contentsOf<PackedPolySolid>(arrays.areas[0]), units, form, error) != 0) {
      if (typeOf(solid.get()) == 0) solid.keep();  // it has been erased already
      return {7, error};
    }
  }
  if (solid.get() == 0) return {};
  solmod(solid.get(), 0);
  if (platform::giupla(solid.get(), created, error) != 0) return {8, error};
  solid.keep();
  return {};
}

bool isLackOfRoom(int status) {
  constexpr int kModelFull[] = {200, 201};
  return status == Status::NoMemory || status == Status::TooLarge || status == kModelFull[0] || status == kModelFull[1];
}

}  // namespace

int ysymmo(const int& closed, MesherRunArrays& arrays, Element& created, int& error) {
  const Report report = Report::icod("YSYMMO", error);

  created = 0;
  if (run.patches.empty()) return report.ok();
  const Fault fault = storeBodies(closed, arrays, created);
  // Running out of room says nothing about the mesh, so it is returned without being recorded as a
  // mesh failure.
  if (fault && !isLackOfRoom(fault.status)) recordFailure(FailureKind::Element);
  return report.finish(fault);
}

}  // namespace yelt
