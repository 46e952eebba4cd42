/*
 * Turns one surface into a result table, and releases such tables again. The surface is resolved,
 * its type and the fineness are checked, and then a plain surface goes through a chain of grid
 * steps while a spline surface goes to one routine of its own; both ways meet where the header
 * receives the caller's tag. A failure travels back as a step number with a status, and the entry
 * discards the table before it reports one.
 */
#include "mesher/grid/tessellator.h"

#include "mesher/grid/boxes.h"
#include "mesher/grid/merging.h"
#include "mesher/grid/patch_grid.h"
#include "mesher/grid/point_normals.h"
#include "mesher/grid/result_view.h"
#include "mesher/grid/spline_grid.h"
#include "platform/entities.h"
#include "support/elements.h"
#include "support/scope_exit.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

Fault tessellatePatchwork(Element surface, const GridFineness& fineness, bool withNormals, int& table) {
  constexpr int kSkipNoKind = -1;
  int error = 0, divisions = 0, merged = 0;
  // The divisions serve only while the grid is built, so each way out discards them. `table` is
  // left to the caller even on failure.
  const ScopeExit releaseDivisions{[&] { discardTable(divisions); }};

  GridWindow window;
  if (yszpav(surface, window, window, error) != 0) return {9, error};
  if (yszfon(surface, window, fineness, divisions, table, error) != 0) return {10, error};
  if (yszbar(table, kSkipNoKind, merged, error) != 0 || yszblv(table, error) != 0) return {11, error};
  if (!withNormals) return {};

  // Making the normal table may move the header, which is therefore found again to take its handle.
  const TessResultTable* before = locateResult(table, error);
  if (!before) return {12, error};
  const int pointCount = before->pointCount, parameters = before->parameters;
  int normals = 0;
  if (ysznor(surface, pointCount, parameters, 1, normals, error) != 0) {
    discardTable(normals);
    return {13, error};
  }
  TessResultTable* header = locateResult(table, error);
  if (!header) {
    // Until the header holds it, the new normal table belongs to this function alone.
    discardTable(normals);
    return {14, error};
  }
  header->normals = normals;
  header->normalCount = pointCount;
  return {};
}

Fault tessellate(Element surface, int tag, const GridFineness& fineness, int withNormals, int& table) {
  int error = 0;
  Element element = 0;
  if (platform::giucnz(surface, element, error) != 0) return {5, error};
  const int type = typeOf(element);
  if (type != ElementType::Surface && type != ElementType::SplineSurface) return {6, GridStatus::WrongInput};
  // Put as a negated comparison, the test also refuses a sag that is not a number. With a
  // tolerance of 0.01 a sag of 0.005 passes and 0.004 fails, while the step must reach the full
  // 0.01.
  if (!(fineness.sag >= 0.5 * pointTolerance())) return {2, GridStatus::SagTooSmall};
  if (!(fineness.step >= pointTolerance())) return {4775, Status::Inconsistent};

  if (type == ElementType::Surface) {
    // Only a value of 1 asks for normals here, while the spline routine gets the number as it
    // came.
    if (const Fault fault = tessellatePatchwork(surface, fineness, withNormals == 1, table)) return fault;
  } else if (yszsnu(surface, fineness.sag, fineness.step, withNormals, table, error) != 0) {
    return {15, error};
  }

  TessResultTable* header = locateResult(table, error);
  if (!header) return {8, error};
  header->element = tag;
  return {};
}

}  // namespace

int yszbcv(const Element& surface, const int& tag, const double& sag, const double& step, const double&, const double&,
           const int& withNormals, int& table, int& error) {
  table = 0;
  const Fault fault = tessellate(surface, tag, {sag, step}, withNormals, table);
  if (fault) discardResult(table);
  return Report::icod("YSZBCV", error).finish(fault);
}

int yszend(int& table, int& error) {
  using Header = TessResultTable;
  const Report report = Report::icod("YSZEND", error);
  if (table == 0) return report.ok();
  if (!locateResult(table, error)) return report.fail(1, error != 0 ? error : GridStatus::Unreadable);

  // Deleting a table may move the header, which is therefore found again after each.
  constexpr int kUnreadable = GridStatus::Unreadable;
  // The reported step names the sub-table that failed: points are 2, parameters 3, bars 4, so
  // normals are 5.
  int step = 2;
  for (int Header::*field : {&Header::points, &Header::parameters, &Header::bars, &Header::normals, &Header::contours,
                             &Header::cells, &Header::extra}) {
    Header* header = locateResult(table, error);
    if (!header) return report.fail(1, error != 0 ? error : kUnreadable);
    // The handle is released through a local, since the header may move meanwhile, and is then
    // written back into the header as it is found afterwards.
    int handle = header->*field;
    if (platform::yutend(handle, error) != 0) return report.fail(step);
    if (!(header = locateResult(table, error))) return report.fail(1, error != 0 ? error : kUnreadable);
    header->*field = handle;
    ++step;
  }
  Header* header = locateResult(table, error);
  if (!header) return report.fail(1, error != 0 ? error : kUnreadable);
  header->groups = header->patches = 0;
  table = 0;
  return report.ok();
}

}  // namespace yelt
