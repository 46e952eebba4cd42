// The vertices of the mesh as bare points.
#include "mesher/assembly/half_edges.h"
#include "mesher/output/caller_arrays.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

class PointSorter {
 public:
  PointSorter(CallerArray<Vec3> interior, CallerArray<Vec3> border) : interior_(interior), border_(border) {}

  /// Lists the start of a half-edge, unless it has been met from this patch or another.
  void addStartOf(int halfEdge) {
    const PatchPointRecord& start = startPointOf(run.halfEdges[halfEdge]);
    if (fault || start.seen) return;

    bool surrounded = true;
    const auto visit = [&](int spoke, int point) {
      pointOf(run.halfEdges[spoke].patch, point).seen = true;
      surrounded &= run.halfEdges[spoke].twin != 0;
    };
    if (int error = 0; !forEachAround(halfEdge, At::Start, error, visit))
      fault = {1, error};
    else if (!(surrounded ? interior_ : border_).append(start.position))
      fault = {2, Status::NoMemory};
  }

  Fault fault;

 private:
  CallerArray<Vec3> interior_;
  CallerArray<Vec3> border_;
};

}  // namespace

int ysympt(MesherRunArrays&, const void* interiorBase, WorkArrayDescriptor& interior, const void* borderBase,
           WorkArrayDescriptor& border, int& error) {
  const Report report = Report::icod("YSYMPT", error);

  PointSorter sorter{emptyArray<Vec3>(interiorBase, interior), emptyArray<Vec3>(borderBase, border)};
  for (PatchContext& context : run.contexts)
    for (PatchPointRecord& point : context.points) point.seen = false;

  for (int patch : patchesInOrder())
    if (run.patches[patch].status == PatchStatus::Meshed)
      forEachHalfEdgeOfPatch(patch, [&](int halfEdge) { sorter.addStartOf(halfEdge); });
  return report.finish(sorter.fault);
}

}  // namespace yelt
