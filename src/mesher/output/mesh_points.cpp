// The vertices of the mesh as bare points.
#include "mesher/assembly/half_edges.h"
#include "mesher/output/caller_arrays.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

/// Collects the points in two of the run's scratch areas, then hands each collection to its caller's array.
class PointSorter {
 public:
  PointSorter(MesherRunArrays& arrays) : interior_{arrays.areas[0]}, border_{arrays.areas[1]} {}

  /// Lists the start of a half-edge, unless it has been met from this patch or another.
  void addStartOf(int halfEdge) {
    const PatchPointRecord& start = startPointOf(run.halfEdges[halfEdge]);
    // The walk over the half-edges cannot be stopped from here, so after a fault the remaining
    // calls return at once and the first fault is kept.
    if (fault || start.seen) return;

    // A vertex is interior when each half-edge around it has a twin; a single one without a twin
    // makes it a border vertex. The visit also marks the copies of the point in neighbouring
    // patches, so that the vertex is listed once.
    bool surrounded = true;
    const auto visit = [&](int spoke, int point) {
      pointOf(run.halfEdges[spoke].patch, point).seen = true;
      surrounded &= run.halfEdges[spoke].twin != 0;
    };
    if (int error = 0; !forEachAround(halfEdge, At::Start, error, visit))
      fault = {1, error};
    else if (!(surrounded ? interior_ : border_).add(start.position))
      fault = {2, Status::NoMemory};
  }

  Fault handOver(CallerArray<Vec3> interior, CallerArray<Vec3> border) const {
    if (!interior_.handTo(interior) || !border_.handTo(border)) return {3, Status::NoMemory};
    return {};
  }

  Fault fault;

 private:
  struct Collection {
    WorkAreaDescriptor& area;
    int count = 0;

    // Grows the area by one point at a time and relies on `claim` to keep the earlier ones. The
    // count goes up only after the room is there.
    bool add(const Vec3& point) {
      Vec3* points = claim<Vec3>(area, count + 1);
      if (!points) return false;
      points[count++] = point;
      return true;
    }
    bool handTo(CallerArray<Vec3> out) const {
      // An empty collection succeeds without reading the area, which may never have been claimed.
      return count == 0 || out.appendAll(Table<const Vec3>{contentsOf<Vec3>(area), count});
    }
  };

  Collection interior_;
  Collection border_;
};

}  // namespace

// The marks in all patches are cleared before the first vertex is visited, since a visit reaches
// across patch borders. Both of the caller's arrays are emptied at the start and filled only after
// the whole walk has succeeded.
int ysympt(MesherRunArrays& arrays, const void* interiorBase, WorkArrayDescriptor& interior, const void* borderBase,
           WorkArrayDescriptor& border, int& error) {
  const Report report = Report::icod("YSYMPT", error);

  const CallerArray<Vec3> interiorPoints = emptyArray<Vec3>(interiorBase, interior);
  const CallerArray<Vec3> borderPoints = emptyArray<Vec3>(borderBase, border);
  PointSorter sorter{arrays};
  for (PatchContext& context : run.contexts)
    for (PatchPointRecord& point : context.points) point.seen = false;

  for (int patch : patchesInOrder())
    if (run.patches[patch].status == PatchStatus::Meshed)
      forEachHalfEdgeOfPatch(patch, [&](int halfEdge) { sorter.addStartOf(halfEdge); });
  if (sorter.fault) return report.fail(sorter.fault);
  return report.finish(sorter.handOver(interiorPoints, borderPoints));
}

}  // namespace yelt
