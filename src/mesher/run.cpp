/*
 * Sets up and clears the state that the stages of a meshing run share. The options become
 * run.switches and the element's tolerance set becomes run.tolerance, while ysysio chooses the
 * entry of run.contexts that loadedContext() gives. Entry 0 is the working context: storing moves
 * it into a patch's own entry, and loading changes nothing but run.loadedPatch. At the end ysyt03
 * leaves one blank context and empty tables; the spare tables are left to ysysi2.
 */
#include "mesher/run.h"

#include <algorithm>
#include <cstdio>

#include "mesher/options.h"
#include "platform/element_extras.h"
#include "support/class_report.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

// Settles options that exclude each other, and the order counts: triangleList needs
// triangulateAll, and strips and fans give way to triangleList. For a FacetedElement with polygons
// at Never, triangulate is true but triangulateAll false, so there is no triangle list and strips
// and fans remain possible.
Switches switchesFor(const Options& chosen) {
  Switches on;
  on.mode = static_cast<Mode>(chosen.mode);
  const bool makesElement = on.mode == Mode::FacetedElement;
  const bool makesTables = on.mode == Mode::ResultTables;

  on.borderRatio = chosen.borderRatio;
  on.refinementRatio = chosen.refinementRatio;
  on.repeatPasses = chosen.repeatPasses == 1;
  on.regulariseBorders = !on.repeatPasses && (chosen.rawBorders == 0 || makesElement);
  on.triangulateAll = chosen.polygons == Polygons::Never && !makesElement;
  on.triangulate = makesElement || chosen.polygons != Polygons::Always;
  on.triangleList = (chosen.records & RecordBit::TriangleList) != 0 && on.triangulateAll;
  on.strips = (chosen.records & RecordBit::Strips) != 0 && !on.triangleList;
  on.fans = (chosen.records & RecordBit::Fans) != 0 && !on.triangleList;
  on.sharedEdges = chosen.sharedEdges == 1 && makesTables;
  on.coordinates = (chosen.pointData & PointBit::Coordinates) != 0 || makesElement;
  on.normals = (chosen.pointData & PointBit::Normals) != 0;
  on.parameters = (chosen.pointData & PointBit::Parameters) != 0;
  on.tolerateFailures = chosen.tolerateFailures == 1;
  on.borders = chosen.borders == 1;
  on.lookUpEachFace = makesTables && chosen.lookUpEachFace == 1 && !on.sharedEdges;
  // Either ratio below 1 rules the cache out: with a borderRatio of 0.5 it stays off even when
  // asked for.
  on.useCache = chosen.useCache == 1 && on.borderRatio >= 1 && on.refinementRatio >= 1;
  return on;
}

// Reads the patch's own entry, whichever patch is loaded.
void dumpPatch(int patch) {
  const MeshPatchRecord& record = run.patches[patch];
  const PatchContext& context = contextOf(patch);
  std::printf("IFJELE = %d\nIFSUIV = %d\nIFMAIL = %d\nIFSSUI = %d\n", record.face, record.next, record.status,
              record.nextSubPatch);
  std::printf("NIU  = %d\nNIV  = %d\nNCU  = %d\nNCV  = %d\n", context.lineCount[kU], context.lineCount[kV],
              context.surfacePatchCount[kU], context.surfacePatchCount[kV]);
  std::printf("IUMIN= %d\nIUMAX= %d\nIVMIN= %d\nIVMAX= %d\n", context.firstSurfacePatch[kU],
              context.lastSurfacePatch[kU], context.firstSurfacePatch[kV], context.lastSurfacePatch[kV]);
  std::printf("UMIN = %g\nUMAX = %g\nVMIN = %g\nVMAX = %g\n", context.boxLow[kU], context.boxHigh[kU],
              context.boxLow[kV], context.boxHigh[kV]);
  std::printf("NBXCON = %d\nNBXARE = %d\nNBXFON = %d\nNBXSOM = %d\nNBXBAR = %d\nNBXMAI = %d\nNBXLOO = %d\n",
              context.loops.size(), context.curves.size(), context.gridLines.size(), context.points.size(),
              context.segments.size(), context.cells.size(), context.contours.size());
}

}  // namespace

int ysyinc() { return ysyt03(); }

int ysyini(int& error) {
  const Report report = Report::icod("YSYINI", error);

  if (options.mode < static_cast<int>(Mode::FacetedElement) || options.mode > static_cast<int>(Mode::Points)) {
    // Only the mode is reset here; the other switches keep what they held before.
    run.switches.mode = Mode::None;
    return report.fail(1, Status::OutOfOrder);
  }
  run.switches = switchesFor(options);
  return report.ok();
}

int ysytol(const Element& element, int& error) {
  const Report report = Report::icod("YSYTOL", error);

  const double* set = &toleranceValue(1);
  if (const int number = platform::jelovl(element); number > 0) {
    std::int64_t offset = 0;
    // An answer of 1 ends in failure and 0 replaces the current set; after any other answer the
    // current set stands.
    const int answer = platform::lecof7(number, offset, error);
    if (answer == 1) return report.fail(1);
    if (answer == 0) set = entryAt<double>(platform::toler, offset + 1);
  }
  run.tolerance = {
      .model = set[0], .length = set[1], .large = set[2], .lengthSquared = set[1] * set[1], .referenceSag = set[5]};
  return report.ok();
}

int ysysio(const int& mode, const int& patch, int& error) {
  const Report report = Report::icod("YSYSIO", error);

  if (!run.patches.has(patch)) return report.fail(1, Status::WrongType);
  switch (mode) {
    case ContextMode::Clear:
      // Goes to 0 first, so that loadedContext() is entry 0 and no stored patch is wiped.
      run.loadedPatch = 0;
      loadedContext() = {};
      break;
    case ContextMode::Store:
      // With entry 0 loaded, storing patch 3 moves the tables to entry 3 and leaves entry 0 blank.
      // A patch that is already loaded has its context in place.
      if (run.loadedPatch != patch) contextOf(patch) = std::exchange(loadedContext(), {});
      run.loadedPatch = patch;
      break;
    case ContextMode::Load: run.loadedPatch = patch; break;
    case ContextMode::Release:
      // Here the context is emptied before loadedPatch goes to 0; the other way round, entry 0
      // would be emptied instead. It is the loaded patch that is released, whatever `patch` says.
      loadedContext() = {};
      run.loadedPatch = 0;
      break;
    case ContextMode::Dump: dumpPatch(patch); break;
    default: return report.fail(2, Status::NoMemory);
  }
  return report.ok();
}

int ysysi2(const int& mode, int& error) {
  const Report report = Report::icod("YSYSI2", error);

  if (mode < SpareMode::Start || mode > SpareMode::Keep) return report.fail(2, Status::NoMemory);
  // Modes 0 to 3 free both tables; Keep leaves them their room.
  if (mode != SpareMode::Keep) {
    run.sparePoints.release();
    run.spareSegments.release();
  }
  return report.ok();
}

// A run's end calls it, so it must end well without memory: the first context is cleared, not made anew.
int ysyt03() {
  run.contexts.resize(std::min<std::size_t>(run.contexts.size(), 1));
  if (!run.contexts.empty()) {
    run.contexts.front() = PatchContext{};
  } else if (!unlessOutOfMemory(false, [] {
               run.contexts.emplace_back();
               return true;
             })) {
    return Status::NoMemory;
  }
  // The patches' entries are gone, and a number above 0 would take loadedContext() past the end of
  // the list.
  run.loadedPatch = 0;
  run.patches.release();
  run.edges.release();
  run.vertices.release();
  run.halfEdges.release();
  run.loops.release();
  run.borders.release();
  run.firstPending = run.lastUntangledPatch = 0;
  run.anyOverrun = false;
  return 0;
}

// Points must stay because half-edges hold them by patch and number, and startPointOf and
// endPointOf look them up in these contexts.
int ysyt04() {
  for (PatchContext& context : run.contexts) {
    context.loops.release();
    context.curves.release();
    context.segments.release();
    context.cells.release();
    context.contours.release();
  }
  return 0;
}

}  // namespace yelt
