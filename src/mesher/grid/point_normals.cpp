/*
 * Fills a table with one normal for each point of a grid. A plane has a single normal, copied to
 * all points; any other surface is taken as a patch surface, whose normals are asked for one by
 * one at the parameter records. The table is settled first, then the designation is resolved to an
 * element, and a reversal comes last, whichever branch filled the values.
 */
#include "mesher/grid/point_normals.h"

#include <algorithm>

#include "mesher/grid/patchwork.h"
#include "mesher/output/surface_normal.h"
#include "mesher/result_table.h"
#include "platform/entities.h"
#include "platform/maths.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

Fault planeNormals(Element plane, Table<Vec3> normals) {
  const SurfaceNormal surface{plane, 1};
  Vec3 normal;
  if (!surface.isPlane() || !surface.at(1, 1, {}, normal) || normal == Vec3{}) return {10, Status::WrongType};
  std::fill(normals.begin(), normals.end(), normal);
  return {};
}

Fault patchNormals(Element surface, int parameterTable, Table<Vec3> normals) {
  int error = 0;
  const Table<TessParameter> parameters = locateTable(parameterTable, error).as<TessParameter>();
  if (error != 0) return {5, error};
  // Point k reads record k, so a shorter parameter table cannot serve, while a longer one can.
  if (parameters.size() < normals.size()) return {5, Status::Inconsistent};
  const double* patchData = patchDataOf(surface);
  if (!patchData) return {10, Status::WrongType};

  for (int point : normals.numbers()) {
    const TessParameter& where = parameters[point];
    if (platform::poupac(patchData, where.column, where.row, &where.fraction.x, &normals[point].x, error) != 0)
      return {8, platform::MathsStatus::ZeroVector};
  }
  return {};
}

}  // namespace

int ysznor(const Element& surface, const int& pointCount, const int& parameters, const int& sign, int& normals,
           int& error) {
  const Report report = Report::icod("YSZNOR", error);

  BlockView table;
  if (normals != 0) {
    if (!(table = locateTable(normals, error))) return report.fail(1);
    if (table.as<Vec3>().size() < pointCount && platform::yutend(normals, error) != 0) return report.fail(2);
  }
  // Keeps 3 * pointCount, the number of doubles asked for below, within an int.
  if (pointCount < 0 || pointCount > INT_MAX / 3) return report.fail(3, Status::NoMemory);
  // Only a zero handle gets a new table, so remaking a small one rests on `yutend` leaving 0 in
  // `normals`.
  if (normals == 0 && !(table = makeTable(sizeof(double), 3 * pointCount, normals, error))) return report.fail(3);

  Element element = 0;
  if (platform::giucnz(surface, element, error) != 0) return report.fail(9, Status::WrongType);
  // Just the first `pointCount` records: a longer table keeps its tail as it was.
  const Table<Vec3> values = table.table<Vec3>(0, pointCount);
  if (const Fault fault = typeOf(element) == ElementType::Plane ? planeNormals(element, values)
                                                                : patchNormals(element, parameters, values))
    return report.fail(fault);
  if (sign == -1)
    for (Vec3& normal : values) normal = -normal;
  return report.ok();
}

}  // namespace yelt
