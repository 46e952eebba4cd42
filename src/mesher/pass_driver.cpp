/*
 * Takes the patches of a run through the boundary and interior passes, then assembles and finishes
 * the mesh; with repeated passes it stops after the passes. Control runs from ysyneu through
 * ysyne1, which goes over the patches, to ysyne2, which does one pass on one patch. The shared
 * state is the patch's status: the number of the pass after success, its negative after a failure.
 * Inner functions hand errors up as a Fault of step and code, which the exported routines report.
 */
#include "mesher/pass_driver.h"

#include <cstdio>
#include <cstdlib>

#include "mesher/assembly/assembly.h"
#include "mesher/assembly/final_loops.h"
#include "mesher/assembly/patch_borders.h"
#include "mesher/borders/refinement.h"
#include "mesher/borders/regularisation.h"
#include "mesher/borders/surface_parameters.h"
#include "mesher/borders/vertices.h"
#include "mesher/failures.h"
#include "mesher/patch/passes.h"
#include "platform/entities.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kBoundaryPass = 1;
constexpr int kInteriorPass = 2;
constexpr int kLastPass = 3;

// Steps 6 and 7 are two rounds over the same three passes. Patches whose status has already
// reached a pass are skipped by advance.
Fault repeatPasses(MesherRunArrays& arrays) {
  for (int step : {6, 7})
    for (int pass : oneTo(kLastPass))
      if (int error = 0; ysyne1(pass, arrays, error) != 0) return {step, error};
  return {};
}

// The steps are codes for the report, not the order of the calls. Borders are regularised after
// the boundary pass has gone over the patches and before any interior is begun.
Fault meshPatches(MesherRunArrays& arrays) {
  int error = 0;
  if (ysyne1(kBoundaryPass, arrays, error) != 0) return {3, error};
  if (run.switches.regulariseBorders) {
    if (ysyrg6(error); error != 0) return {1, error};
    if (ysyrg5(error) != 0) return {2, error};
    if (ysyrg0(run.sag, arrays, error) != 0) return {4, error};
  }
  if (ysyne1(kInteriorPass, arrays, error) != 0) return {5, error};
  return {};
}

/// Result tables can hold any polygon, so there the groups that were not triangulated stay.
void abandonPendingGroups() {
  // The list is taken apart on the way, head and links set to 0, even in the mode where the groups
  // themselves stay.
  int group = std::exchange(run.firstPending, 0);
  for (; run.loops.has(group); group = std::exchange(run.loops[group].nextPending, 0))
    if (int ignored = 0; run.switches.mode != Mode::ResultTables) ysyges(Drop::Group, 0, 0, group, ignored);
}

Fault assemble(MesherRunArrays& arrays) {
  int error = 0;
  if (ysymm4(arrays, run.mergeDistance, error) == 0) return {};
  // Running out of memory is a fault even when failures are tolerated.
  if (error == Status::NoMemory || !run.switches.tolerateFailures) return {8, error};
  abandonPendingGroups();
  return {};
}

Fault finishMesh(MesherRunArrays& arrays) {
  const Switches& on = run.switches;
  const bool refines = on.refinementRatio < 1;
  int error = 0;
  if ((on.normals || on.parameters || refines) && ysyruv(error) != 0) return {14, error};
  if (ysym43(arrays.areas[0], error) != 0) return {11, error};
  // Refinement only applies to a run of one patch. A ratio of 0.5 halves the permitted sag, and a
  // ratio of 1 or more leaves this out.
  if (refines && run.patches.size() == 1 && ysyraf(on.refinementRatio * run.sag, error) != 0) return {9, error};

  if (on.mode == Mode::FacetedElement) {
    int untouched = 0;
    if (ysym21(untouched, error); error != 0) std::puts("ATTENTION : ERREUR DANS YSYM21");
  } else if (on.mode == Mode::ResultTables) {
    if (ysym44(error) != 0) return {13, error};
  } else if (on.borders) {
    if (ysym50(error); error != 0) return {12, error};
  }
  return {};
}

Fault makeMesh(MesherRunArrays& arrays) {
  if (const Fault fault = meshPatches(arrays)) return fault;
  if (const Fault fault = assemble(arrays)) return fault;
  return finishMesh(arrays);
}

/// A patch whose status is below `leastStatus` is only marked as having missed the pass.
Fault advance(int pass, int patch, int leastStatus, MesherRunArrays& arrays) {
  const int status = run.patches[patch].status;
  // The sign is ignored, so a pass that failed or was missed is not tried again: both 2 and -2 end
  // pass 2 here.
  if (std::abs(status) >= pass) return {};
  int error = 0;
  if (status >= leastStatus)
    ysyne2(pass, patch, arrays, error);
  else
    run.patches[patch].status = -pass;
  return error != 0 ? Fault{2, error} : Fault{};
}

Fault advanceSubPatches(int pass, int parent, MesherRunArrays& arrays) {
  // The parts are linked in a ring through the parent, or in a list that ends with 0; the parent
  // itself is not advanced.
  for (int part = run.patches[parent].nextSubPatch; part != 0 && part != parent; part = run.patches[part].nextSubPatch)
    if (const Fault fault = advance(pass, part, PatchStatus::BoundaryDone, arrays)) return fault;
  return {};
}

Fault splitIfCurved(int patch) {
  Element surface = 0;
  int error = 0;
  if (platform::giucnz(run.patches[patch].surface(), surface, error) != 0) return {1, error};
  // Only a curved patch is split; one on any other kind of surface is marked as dropped.
  const bool curved = typeOf(surface) == ElementType::Surface;
  if (curved && ysyne3(patch, error) != 0) return {3, error};
  run.patches[patch].status = curved ? PatchStatus::Split : PatchStatus::Dropped;
  return {};
}

Fault advanceFace(int pass, int patch, MesherRunArrays& arrays) {
  if (run.patches[patch].nextSubPatch != 0) return advanceSubPatches(pass, patch, arrays);
  if (const Fault fault = advance(pass, patch, PatchStatus::Fresh, arrays)) return fault;
  const bool splits = run.switches.repeatPasses && pass == kInteriorPass && run.patches[patch].status > 0;
  return splits ? splitIfCurved(patch) : Fault{};
}

Fault runPass(int pass, int patch, MesherRunArrays& arrays) {
  int error = 0, ignored = 0;
  // Only the first pass of a patch with a face starts from an empty context; otherwise the stored
  // one is loaded.
  const bool fresh = pass == kBoundaryPass && run.patches.has(patch) && run.patches[patch].face > 0;
  if (ysysio(fresh ? ContextMode::Clear : ContextMode::Load, patch, error) != 0) return {1, Status::WrongType};
  if (pass == kBoundaryPass) ysyf21(patch, arrays.areas[0], error);
  if (pass == kInteriorPass) ysyf22(patch, arrays.areas[0], error);
  // Stored even after a failed pass, with a separate error variable so that the pass's own error
  // survives. The last pass runs neither routine above and just moves the status on.
  ysysio(ContextMode::Store, patch, ignored);

  run.patches[patch].status = error == 0 ? pass : -pass;
  if (error == 0) return {};
  if (error == Status::NoMemory) return {2, error};
  const int drop = pass == kBoundaryPass ? Drop::InputPatch : Drop::Patch;
  // A failure that is tolerated and whose patch could be dropped ends as success, so ysyne1 goes
  // on to the next patch. Otherwise it is recorded and stops the run.
  if (run.switches.tolerateFailures && ysyges(drop, 0, patch, 0, ignored) == 0) return {};
  recordFailure(pass == kBoundaryPass ? FailureKind::Boundary : FailureKind::Interior, run.patches[patch].face);
  return {2, error};
}

}  // namespace

int ysyneu(MesherRunArrays& arrays, int& error) {
  const Report report = Report::icod("YSYNEU", error);

  if (ysysi2(SpareMode::Start, error) != 0) return report.fail(10);
  // Set up only after the start succeeded, and then run on success and failure alike. Its own
  // error is kept apart from the caller's.
  const ScopeExit releaseWorkTables{[] {
    int ignored = 0;
    ysyt04();
    ysysi2(SpareMode::Release, ignored);
  }};
  return report.finish(run.switches.repeatPasses ? repeatPasses(arrays) : makeMesh(arrays));
}

int ysyne1(const int& pass, MesherRunArrays& arrays, int& error) {
  const Report report = Report::icod("YSYNE1", error);

  for (int patch : patchesInOrder())
    if (const Fault fault = advanceFace(pass, patch, arrays)) return report.fail(fault);
  return report.ok();
}

int ysyne2(const int& pass, const int& patch, MesherRunArrays& arrays, int& error) {
  // The outcome reaches the caller through `error` alone, which is why advance tests that and not
  // the returned value.
  Report::icod("YSYNE2", error).finish(runPass(pass, patch, arrays));
  return 0;
}

}  // namespace yelt
