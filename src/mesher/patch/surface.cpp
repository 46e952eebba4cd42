/*
 * Finds the records of a patch surface and turns grid coordinates back into parameters and
 * positions, undoing the mapping made when the grid was built. A surface with patches is evaluated
 * from its stored records, any other through the platform by its designation. The context must
 * already hold finished grid lines, since both ways read them.
 */
#include "mesher/patch/surface.h"

#include <cmath>

#include "mesher/run.h"
#include "support/elements.h"
#include "support/status.h"

namespace yelt::mesher {

using platform::PatchHead;

// Records vary in length, so each is reached only by stepping over those before it. The first that
// is cut short or inconsistent makes the result empty.
BlockView patchGridOf(Element surface) {
  const BlockView block = blockOf(surface, Block::Header);
  const auto grid = block.read<platform::PatchGridHead>(0);
  if (grid.columns < 1 || grid.rows < 1) return {};

  std::int64_t offset = sizeof grid;
  for (int left = grid.columns * grid.rows; left > 0; --left) {
    const PatchHead* patch = block.record<PatchHead>(offset);
    if (!patch || patch->orderU < 1 || patch->orderV < 1) return {};
    // Three coordinates for each coefficient: orders 4 and 4 need 48 units beyond the head.
    const std::int64_t needed = PatchHead::kUnits + std::int64_t{3} * patch->orderU * patch->orderV;
    if (patch->units < needed || !block.holds(offset, std::int64_t{patch->units} * kUnitBytes)) return {};
    offset += std::int64_t{patch->units} * kUnitBytes;
  }
  return block;
}

const PatchHead* surfacePatchAt(const void* grid, int column, int row) {
  int unit = 0;
  if (platform::adrcar(grid, column, row, unit) != 0) return nullptr;
  // The offset counts doubles, not bytes.
  return reinterpret_cast<const PatchHead*>(entryAt<double>(grid, unit));
}

SurfacePlace surfacePlaceOf(PatchContext& context, const PatchPointRecord& point) {
  const PatchGridLineRecord& left = context.gridLine(kU, point.cell[kU]);
  const PatchGridLineRecord& below = context.gridLine(kV, point.cell[kV]);
  return {left.surfacePatch,
          below.surfacePatch,
          {point.fraction[kU] / context.intervals(kU, left.surfacePatch) + left.fraction,
           point.fraction[kV] / context.intervals(kV, below.surfacePatch) + below.fraction}};
}

Vec2 planeParametersOf(PatchContext& context, const PatchPointRecord& point) {
  Vec2 parameters;
  for (int direction : {kU, kV}) {
    const int patch = context.gridLine(direction, point.cell[direction]).surfacePatch;
    const double share =
        (point.coordinate(direction) - context.firstLines(direction)[patch]) / context.intervals(direction, patch);
    // The span is worked out from the box again, without the builder's widening, so a box of no
    // width gives `low` for every share.
    const double low = context.boxLow[direction] - context.firstSurfacePatch[direction];
    const double high = context.boxHigh[direction] - context.lastSurfacePatch[direction];
    parameters[direction] = low + share * (high - low);
  }
  return parameters;
}

SurfaceEvaluator::SurfaceEvaluator(PatchContext& context, Element designation, Element element, int type)
    : context_(context),
      designation_(designation),
      hasPatches_(type == ElementType::Surface),
      grid_(hasPatches_ ? patchGridOf(element) : BlockView{}) {}

// A failure clears the point's mark and leaves its old position in place.
int SurfaceEvaluator::evaluate(PatchPointRecord& point) {
  const int status = hasPatches_ ? evaluateOnPatches(point) : evaluateOnPlane(point);
  point.evaluated = status == Status::Ok;
  return status;
}

int SurfaceEvaluator::evaluateOnPatches(PatchPointRecord& point) {
  const SurfacePlace place = surfacePlaceOf(context_, point);
  // Columns count from 1, so the initial 0 forces a search for the first point. A failed search is
  // remembered as well, and further points of that patch fail without another.
  if (grid_ && (place.column != column_ || place.row != row_)) {
    column_ = place.column;
    row_ = place.row;
    record_ = surfacePatchAt(grid_.data(), column_, row_);
  }
  if (!record_) return Status::MissingBlock;

  double position[3];
  platform::coltpt(record_, place.parameters[kU], place.parameters[kV], position);
  point.position = Vec3::from(position);
  return Status::Ok;
}

int SurfaceEvaluator::evaluateOnPlane(PatchPointRecord& point) {
  const Vec2 at = planeParametersOf(context_, point);
  const double parameters[] = {at[kU], at[kV]};
  double position[3];
  int error = 0;
  if (platform::ypreva(designation_, 1, 1, parameters, platform::Evaluation::Point, position, error) != 0) return error;
  point.position = Vec3::from(position);
  return Status::Ok;
}

}  // namespace yelt::mesher
