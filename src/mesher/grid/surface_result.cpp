/*
 * Builds the triangle table of a whole surface in a working table and copies it out only after the
 * steps before have succeeded. Tessellation comes first, then triangulation and, for a positive
 * `refinement`, a refined successor; each successor replaces the working table and has the old one
 * discarded. A scope guard discards the last working table, so a return before the copy leaves
 * `table` at 0.
 */
#include "mesher/grid/surface_result.h"

#include <utility>

#include "mesher/grid/cell_triangles.h"
#include "mesher/grid/point_normals.h"
#include "mesher/grid/refinement.h"
#include "mesher/grid/result_view.h"
#include "mesher/grid/tessellator.h"
#include "mesher/output/normals.h"
#include "mesher/run.h"
#include "support/scope_exit.h"

namespace yelt {

using namespace mesher;

namespace {

/// Refinement leaves its new points without normals, yet readers take one for each point.
bool completeNormals(Element surface, int table, int& error) {
  TessResultTable* header = locateResult(table, error);
  if (!header) return false;
  if (header->normals == 0) return true;
  const int pointCount = header->pointCount, parameters = header->parameters;
  // The header gives up its handle for the call, so until it is stored back only this local holds
  // it.
  int normals = std::exchange(header->normals, 0);
  const int made = ysznor(surface, pointCount, parameters, 1, normals, error);
  // Remaking the normal table may have moved the header.
  int located = 0;
  if (!(header = locateResult(table, located))) {
    discardTable(normals);
    // A failure to locate the header is reported only when the remaking itself did not fail.
    if (made == 0) error = located;
    return false;
  }
  // Stored after a failed remaking too, or the handle would be lost with the local.
  header->normals = normals;
  header->normalCount = pointCount;
  return made == 0;
}

}  // namespace

int ysymis(const Element& surface, const double& refinement, int& table, int& error) {
  const Report report = Report::icod("YSYMIS", error);
  table = 0;
  int working = 0;
  const ScopeExit releaseWorking{[&] { discardResult(working); }};
  const auto goOnWith = [&](int successor) {
    // A step that yields no table leaves the present one in use.
    if (successor == 0) return;
    discardResult(working);
    working = successor;
  };

  if (yszbcv(surface, 0, run.sag, run.step, run.sag, run.step, run.switches.normals, working, error) != 0)
    return report.fail(1);
  // Four-sided cells are better than none.
  if (int triangulated = 0; yszetr(working, triangulated, error) == 0) goOnWith(triangulated);
  TessResultTable* header = locateResult(working, error);
  if (!header) return report.fail(1);
  header->complete = 1;
  if (ysynrm(working, error) != 0) return report.fail(2);

  if (refinement > 0) {
    int refined = 0;
    if (yszraf(surface, refinement, working, refined, error) != 0) {
      // The guard knows only `working`, so a half-made successor is discarded here.
      discardResult(refined);
      return report.fail(3);
    }
    goOnWith(refined);
    if (refined != 0 && !completeNormals(surface, working, error)) return report.fail(3);
  }

  if (!(header = locateResult(working, error))) return report.fail(4);
  if (const Fault fault = copyResult(*header, {}, table)) return report.fail(4, fault.status);
  return report.ok();
}

}  // namespace yelt
