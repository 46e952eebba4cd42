/*
 * Computes unit normals in two ways: from a surface at given parameters, and from the outer loop
 * of a result cell. For a surface, the constructor settles once whether it is a plane, whose
 * single normal is then reused, or a patched surface that is evaluated point by point. Where the
 * tangents give no direction there is a fallback, so that tips and poles still get a normal. The
 * normals of cells need no surface, only the chain of bars.
 */
#include "mesher/output/normals.h"

#include <algorithm>
#include <cstring>

#include "mesher/grid/bar_chains.h"
#include "mesher/grid/result_view.h"
#include "mesher/output/surface_normal.h"
#include "mesher/result_table.h"
#include "platform/entities.h"
#include "platform/geometry.h"
#include "platform/maths.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {

using namespace mesher;

namespace {

/// The canonical data of a cone: two points of its axis, and its radii there.
struct ConeData {
  static constexpr int kKind = 9;

  std::int16_t kind;
  Vec3 first, second;
  double firstRadius, secondRadius;
};

}  // namespace

// A sense other than -1 counts as 1. When neither query recognises the surface, the object stays
// without a plane or patches, and callers must test it before asking for normals.
SurfaceNormal::SurfaceNormal(Element surface, int sense) : surface_(surface), sense_(sense == -1 ? -1 : 1) {
  int units = 0;
  std::int64_t address = 0;
  if (platform::adrpln(surface, units, address) == 1) {
    // A plane whose axes are parallel has no normal.
    if (units >= unitsFor(sizeof(platform::PlaneData)))
      planeNormal_ = sense_ * normalized(atDataAddress<platform::PlaneData>(address)->normal());
    isPlane_ = planeNormal_ != Vec3{};
  } else if (platform::adrsur(surface, columns_, rows_, units, address) == 1) {
    patches_ = atDataAddress<double>(address);
  }
}

bool SurfaceNormal::at(int column, int row, Vec2 fraction, Vec3& normal) const {
  if (isPlane_) {
    normal = planeNormal_;
    return true;
  }
  // An index outside the surface falls back to the first column or row, each on its own: on a
  // surface of 4 columns, column 7 becomes 1 and the row stays. The fraction is kept.
  if (column < 1 || column > columns_) column = 1;
  if (row < 1 || row > rows_) row = 1;
  int unit = 0;
  Vec3 values[3];
  // `unit` counts from 1, hence the offset. The call fills three vectors, of which the last two
  // are the first derivatives.
  if (platform::adrcar(patches_, column, row, unit) == 0)
    platform::colt(patches_ + unit - 1, fraction.x, fraction.y, 1, &values->x);

  normal = cross(values[1], values[2]);
  // Squares are compared, which spares a root. A shorter product means that the tangents are
  // nearly parallel or vanish, and dividing by its length would give a direction made of rounding
  // errors.
  if (squaredLength(normal) > pointTolerance() * pointTolerance())
    normal = normalized(normal);
  else if (!atSingularPoint(column, row, fraction, normal))
    return false;
  // The fallback returns its normal without the sense, which is applied here for both cases. A
  // plane's normal had it applied in the constructor.
  normal = sense_ * normal;
  return true;
}

bool SurfaceNormal::atSingularPoint(int column, int row, Vec2 fraction, Vec3& normal) const {
  constexpr double kLeastSquaredAxis = 1e-6;
  const ConeData cone = blockOf(surface_, Block::CanonicalKind).read<ConeData>(0);
  if (cone.kind == ConeData::kKind && squaredDistance(cone.first, cone.second) > kLeastSquaredAxis) {
    const Vec3 axis = normalized(cone.first - cone.second);
    // The normal follows the axis towards the narrower end. With radii 5 at `first` and 0 at
    // `second`, `axis` points from `second` to `first`, and its reverse points to the tip.
    normal = cone.firstRadius > cone.secondRadius ? -axis : axis;
    return true;
  }
  int error = 0;
  // A failure here still gives a normal, the x direction, so that one bad point does not spoil the
  // table. Only a lack of memory is passed on.
  if (platform::poupac(patches_, column, row, &fraction.x, &normal.x, error) != 0) normal = {1, 0, 0};
  return error != Status::NoMemory;
}

int ysynor(const Element& surface, const int& pointCount, const int& parameterTable, const int& orientation,
           int& normalTable, int& error) {
  const Report report = Report::icod("YSYNOR", error);

  // The limit keeps `3 * pointCount` below from overflowing an `int`.
  if (pointCount < 0 || pointCount > INT_MAX / 3) return report.fail(3, Status::NoMemory);
  BlockView normals;
  if (normalTable != 0 && !(normals = locateTable(normalTable, error))) return report.fail(1);
  // A table that is large enough is used again, and entries beyond `pointCount` stay as they were.
  // Otherwise `normalTable` receives the handle of a new, cleared one.
  if (normalTable == 0 || normals.as<Vec3>().size() < pointCount) {
    if (platform::yutinis(sizeof(double), 3 * pointCount, normalTable, error) != 0) return report.fail(3);
    if (!(normals = locateTable(normalTable, error))) return report.fail(4);
    std::memset(normals.data(), 0, normals.bytes());
  }

  Element element = 0;
  if (platform::giucnz(surface, element, error) != 0) return report.fail(9, Status::WrongType);
  const SurfaceNormal normal{element, orientation};
  if (!normal) return report.fail(10, Status::WrongType);

  Table<const TessParameter> parameters;
  // A plane has the same normal everywhere, so its parameter table is not looked up and may be
  // missing.
  if (!normal.isPlane()) {
    const BlockView table = locateTable(parameterTable, error);
    if (!table) return report.fail(5);
    parameters = table.as<const TessParameter>();
    if (parameters.size() < pointCount) return report.fail(5, Status::Inconsistent);
  }
  for (int point : oneTo(pointCount)) {
    const TessParameter where = normal.isPlane() ? TessParameter{} : parameters[point];
    if (!normal.at(where.column, where.row, where.fraction, normals.as<Vec3>()[point]))
      return report.fail(8, platform::MathsStatus::ZeroVector);
  }
  return report.ok();
}

int ysynrm(const int& table, int& error) {
  const Report report = Report::icodUnnamed(error);

  const TessResultTable* header = locateResult(table, error);
  if (!header) return report.fail(1);
  // Each table is looked up by itself first, so that a missing one is reported under its own step
  // number.
  const std::pair<int, int> stepsOfTables[] = {
      {header->groups, 4}, {header->patches, 5}, {header->cells, 6}, {header->bars, 6}, {header->points, 6}};
  for (const auto& [handle, step] : stepsOfTables)
    if (!locateTable(handle, error)) return report.fail(step);
  ResultView result;
  if (const Fault fault = result.open(table)) return report.fail(3, fault.status);

  // Room for a corner at each bar and the normal after them; a table of fewer than 100 bars needs no host array.
  constexpr int kBuiltInCorners = 100;
  ScratchArray<Vec3, kBuiltInCorners> corners;
  // A negative bar count is treated as 0, and the extra place is for the normal. A chain longer
  // than the bar count makes the room grow below.
  int room = std::max(header->barCount, 0) + 1;
  if (!corners.obtain(room)) return report.fail(7, Status::NoMemory);
  return report.finish(result.tryEachCell([&](const TessNode&, TessCell& cell) -> Fault {
    const Table<int> chain = cell.loopCount >= 1 ? cell.outerBars() : Table<int>{};
    if (chain.size() + 1 > room && !corners.obtain(room = chain.size() + 1)) return {7, Status::NoMemory};
    if (yszmas(ChainOutput::Coordinates + ChainOutput::UnitNormal, chain.size(), chain.data(), result.bars.data(),
               result.points.data(), nullptr, corners.data(), error) != 0)
      return {3, error};
    // The normal comes right after the corners: for a chain of 4 bars these take places 0 to 3,
    // and the normal is at 4.
    cell.normal = corners.data()[chain.size()];
    return {};
  }));
}

}  // namespace yelt
