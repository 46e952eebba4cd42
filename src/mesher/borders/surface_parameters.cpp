/*
 * Rewrites the cell and fraction of the boundary points of meshed patches in the surface's own
 * terms. The result overwrites the grid place it is computed from, so a second run over the same
 * points would misread them.
 */
#include "mesher/borders/surface_parameters.h"

#include <algorithm>

#include "mesher/patch/surface.h"
#include "mesher/run.h"
#include "platform/entities.h"
#include "support/elements.h"
#include "support/report.h"

namespace yelt {

using namespace mesher;

namespace {

/// A boundary point may lie just outside the grid: it is then counted from the nearest line.
void clampCell(const PatchContext& context, PatchPointRecord& point) {
  for (int direction : {kU, kV}) {
    const int cell = std::clamp(point.cell[direction], 1, context.lineCount[direction]);
    // The fraction takes up the shift, so the place stays the same: with 5 lines, cell 7 and
    // fraction 0.25 become 5 and 2.25, while cell 0 becomes 1 with -0.75.
    point.fraction[direction] += point.cell[direction] - cell;
    point.cell[direction] = cell;
  }
}

}  // namespace

int ysyruv(int& error) {
  const Report report = Report::icod("YSYRUV", error);

  for (int patch : patchesInOrder()) {
    if (run.patches[patch].status != PatchStatus::Meshed) continue;
    Element surface = 0;
    if (platform::giucnz(run.patches[patch].surface(), surface, error) != 0) return report.fail(1);
    const int type = typeOf(surface);
    // Patches on other types of entity keep their grid cells.
    if (type != ElementType::Surface && type != ElementType::Plane) continue;

    PatchContext& context = contextOf(patch);
    for (PatchPointRecord& point : context.points) {
      if (point.mark <= PointMark::Interior) continue;
      clampCell(context, point);
      const SurfacePlace place = type == ElementType::Plane ? SurfacePlace{1, 1, planeParametersOf(context, point)}
                                                            : surfacePlaceOf(context, point);
      point.cell[kU] = place.column;
      point.cell[kV] = place.row;
      point.fraction = place.parameters;
    }
  }
  return report.ok();
}

}  // namespace yelt
