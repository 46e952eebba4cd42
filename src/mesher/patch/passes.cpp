#include "mesher/patch/passes.h"

#include <numbers>

#include "mesher/patch/boundary.h"
#include "mesher/patch/boundary_marks.h"
#include "mesher/patch/clipping.h"
#include "mesher/patch/contours.h"
#include "mesher/patch/crossings.h"
#include "mesher/patch/grid_nodes.h"
#include "mesher/patch/junctions.h"
#include "mesher/patch/regions.h"
#include "mesher/patch/subdivision.h"
#include "mesher/patch/surface.h"
#include "mesher/run.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kFirstLoop = 1;

/// The four parts of a patch's grid table.
struct GridArrays {
  explicit GridArrays(PatchContext& context)
      : columnLines(context.firstLines(kU).data()),
        rowLines(context.firstLines(kV).data()),
        uSides(context.sideLengths(kU).data()),
        vSides(context.sideLengths(kV).data()) {}

  int* columnLines;
  int* rowLines;
  double* uSides;
  double* vSides;
};

/// Starts a table afresh in the large array that the last patch left.
template <class Record>
void borrow(WorkArray<Record>& table, WorkArray<Record>& spare) {
  table.swap(spare);
  table.clear();
}

/// Leaves the table as a copy without slack, and its large array as the spare one.
template <class Record>
bool giveBack(WorkArray<Record>& table, WorkArray<Record>& spare) {
  spare.release();
  if (!spare.appendAll(table.table())) return false;
  table.swap(spare);
  return true;
}

Fault listCurves(int patch, PatchContext& context) {
  const bool hasElements = run.patches[patch].face > 0;
  for (int number : edgesOf(patch)) {
    const MeshEdgeRecord& edge = run.edges[number];
    PatchCurveRecord curve;
    curve.element = hasElements ? elementOf(edge.curve) : 0;
    curve.sense = edge.sense;
    curve.edge = number;
    if (hasElements && curve.element == 0) return {1, Status::WrongType};
    if (!context.curves.append(curve)) return {10, Status::NoMemory};

    const int added = context.curves.size();
    const int loop = context.loops.size();
    if (loop > 0 && edge.loop == loop) {
      context.curves[added - 1].nextCurve = added;
      continue;
    }
    if (!context.loops.append({.firstCurve = added})) return {8, Status::NoMemory};
    if (loop > 0) context.loops[loop].nextLoop = loop + 1;
  }
  return {};
}

Fault meshBoundary(int patch, PatchContext& context, WorkAreaDescriptor& buffer, int& error) {
  const MeshPatchRecord& record = run.patches[patch];
  const bool isFace = record.face > 0;

  const Element surface = elementOf(record.surface());
  if (surface == 0) return {1, Status::WrongType};
  const int type = typeOf(surface);
  const BlockView geometry = type == ElementType::Surface ? patchGridOf(surface) : blockOf(surface, Block::Header);
  if (!geometry || (type == ElementType::Plane && geometry.units() < kPlaneUnits)) return {4, Status::WrongType};

  const auto grid = geometry.read<platform::PatchGridHead>(0);
  for (int direction : {kU, kV}) {
    const int stored = direction == kU ? grid.columns : grid.rows;
    context.surfacePatchCount[direction] = type == ElementType::Surface ? stored : 1;
    if (!isFace) continue;
    context.firstSurfacePatch[direction] = context.surfacePatchCount[direction] + 1;
    context.lastSurfacePatch[direction] = 0;
  }

  if (record.face >= 0)
    if (const Fault fault = listCurves(patch, context)) return fault;
  const double sags[] = {run.sag, run.borderSag};
  const int boundaryMode = isFace ? BoundaryMode::Build : BoundaryMode::BoxOnly;
  if (ysyfa2(boundaryMode, patch, kFirstLoop, geometry.data(), type, sags, run.step, buffer, error)) return {11, error};

  if (!context.gridTable.assign(context.gridTableSize(), 0)) return {14, Status::NoMemory};
  const auto [columnLines, rowLines, uSides, vSides] = GridArrays{context};
  const int gridMode = !run.switches.repeatPasses ? GridMode::Full : isFace ? GridMode::Coarse : GridMode::SubPatch;
  // It is a cell's diagonal that must stay within the step.
  const double cellStep = run.step / std::numbers::sqrt2;
  const double bound = run.mergeDistance;
  if (ysyfa3(gridMode, record.face, surface, type, run.sag, cellStep, bound, columnLines, rowLines, uSides, vSides,
             error))
    return {12, error};

  if (ysyfa5(kFirstLoop, error)) return {13, error};
  if (ysyfa7(kFirstLoop, columnLines, rowLines, uSides, vSides, bound, error)) return {15, error};
  if (ysyf99(patch, record.surface(), surface, type, record.sense(), columnLines, rowLines, kFirstLoop, error))
    return {18, error};
  return {};
}

}  // namespace

int ysyf21(const int& patch, WorkAreaDescriptor& buffer, int& error) {
  const Report report = Report::icod("YSYF21", error);

  PatchContext& context = loadedContext();
  if (run.patches[patch].face >= 0) {
    borrow(context.points, run.sparePoints);
    borrow(context.segments, run.spareSegments);
  }
  const int result = report.finish(meshBoundary(patch, context, buffer, error));
  if (!giveBack(context.segments, run.spareSegments) || !giveBack(context.points, run.sparePoints))
    return report.failSilently(Status::NoMemory);
  return result;
}

int ysyf22(const int& patch, WorkAreaDescriptor& work, int& error) {
  const Report report = Report::icod("YSYF22", error);

  const MeshPatchRecord& record = run.patches[patch];
  const Element surface = elementOf(record.surface());
  if (surface == 0) return report.fail(1, Status::WrongType);
  const auto [columnLines, rowLines, uSides, vSides] = GridArrays{loadedContext()};

  if (ysyfa4(error)) return report.fail(9);
  if (ysyfa8(error)) return report.fail(17);
  if (ysyft1(error)) return report.fail(18);
  if (ysyft2(columnLines, rowLines, uSides, vSides, run.mergeDistance, error)) return report.fail(19);
  ysyft3(record.sense());
  if (ysyf98(patch, record.surface(), surface, typeOf(surface), columnLines, rowLines, kFirstLoop, error))
    return report.fail(15);
  if (ysydel(work, run.mergeDistance, error)) return report.fail(26);
  if (ysyfr1(error)) return report.fail(20);
  if (ysyfr3(error)) return report.fail(21);
  if (ysyf15(patch, kFirstLoop, error)) return report.fail(22);
  return report.ok();
}

void ysyfd1() {}
void ysyfd3() {}
void ysyfd4() {}
int ysyfd5() { return 0; }
void ysyfd6() {}
int ysyfd7() { return 0; }
int ysyfd9() { return 0; }
int ysyfda() { return 0; }

}  // namespace yelt
