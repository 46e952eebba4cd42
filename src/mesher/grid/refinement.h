// Refines a triangulated result of a patch surface by bisection, until its triangles keep close to the surface.
//
// Each pass reads one result and writes another. A triangle that strays is split on the bar that the host's measure
// names, together with its neighbour there, so that no T-junction arises. While the passes run, a triangle's loop
// count is -1 once it has been found good, and its bar count is -3 once the current pass has dealt with it.
#pragma once

#include <cstdint>

#include "mesher/grid/result_view.h"
#include "support/export.h"

namespace yelt {
namespace mesher {

/// The triangles on a bar, and their patch records, as units of their tables; 0 for none. Once a pass has copied a
/// triangle whole, its entry is the negated unit of the copy.
struct BarTriangles {
  std::int64_t triangles[2];
  std::int64_t patches[2];
};

struct RefinementCounts {
  int adjacencyRecords;
  int cellRoom;  ///< a pass that would write more triangles is given up
};

struct RefinementPass {
  ResultView old;
  ResultView fresh;
  const double* patchData = nullptr;
  double threshold = 0;
  Table<BarTriangles> adjacency;
  int cellRoom = 0;
  bool anyFlagged = false;
  bool outOfRoom = false;
};

}  // namespace mesher

/// Refines the result of a surface of type 5, or of a face on one, to a deviation of `step`, in at most 52 passes.
/// `refined` stays 0 when nothing needs refining, and for any other element. Every triangle keeps its winding and has
/// its normal; the table of point normals covers only the old points.
///
/// Running out of passes or of room is no failure: the last complete pass is handed back, and may still stray. That
/// takes a step of some thousandth of the grid's sag. A caller that has to know refines the result once more, which
/// gives no new table exactly when the step has been reached.
YELT_ROUTINE int yszraf(const Element& element, const double& step, const int& table, int& refined, int& error);

/// Copies the result and estimates the counts of its refinement; `copy` is 0 when no triangle strays.
YELT_ROUTINE int yszrfi(const int& table, const double* patchData, const double& threshold, int& copy,
                        mesher::RefinementCounts& counts, int& error);

/// One pass, given cleared `adjacency` records. The logical `goOn` is cleared when no triangle strayed, and `stop` is
/// set when the room ran out, which leaves `fresh` unfinished. `nextAdjacencyRecords` serves the next pass.
YELT_ROUTINE int yszrf1(const int& table, const double* patchData, const double& threshold,
                        mesher::BarTriangles* adjacency, const mesher::RefinementCounts& counts, int& fresh, int& goOn,
                        int& stop, int& nextAdjacencyRecords, int& error);

/// Copies or splits one triangle of the old result.
YELT_ROUTINE int yszrf2(mesher::RefinementPass& pass, const mesher::TessNode& patch, mesher::TessCell& triangle,
                        int& error);

/// Removes the marks of the passes.
YELT_ROUTINE int yszrf0(const int& table, int& error);

}  // namespace yelt
