#include "mesher/patch/passes.h"

#include <cmath>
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
#include "mesher/patch/tangles.h"
#include "mesher/run.h"
#include "platform/maths.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kFirstLoop = 1;

/// A plane record holds orthonormal axes. Any other frame lays the face's boundary out in a plane that it need not lie
/// in, where its loops may cross each other at every point: nothing that could be meshed in good time.
bool isPlaneRecord(const BlockView& block) {
  constexpr double kSlack = 1e-6;
  if (block.units() < kPlaneUnits) return false;
  const auto plane = block.read<platform::PlaneData>(0);
  const Vec3 u = plane.u(), v = plane.v();
  return std::abs(dot(u, u) - 1) <= kSlack && std::abs(dot(v, v) - 1) <= kSlack && std::abs(dot(u, v)) <= kSlack;
}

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

/// Starts a table afresh in the large array that the last patch left. The first patch of a run finds none, and starts
/// with room for a simple face, so that its table does not grow step by step from nothing. That room is only asked
/// for: a table that cannot have it grows, or fails, as it fills.
template <class Record>
void borrow(WorkArray<Record>& table, WorkArray<Record>& spare) {
  constexpr int kFirstRoom = 128;
  table.swap(spare);
  table.clear();
  static_cast<void>(table.reserve(kFirstRoom));
}

/// Leaves the table as a copy with room for `slack` more records, and its large array as the spare one.
template <class Record>
bool giveBack(WorkArray<Record>& table, WorkArray<Record>& spare, int slack) {
  spare.release();
  if (!spare.reserve(std::int64_t{table.size()} + slack) || !spare.appendAll(table.table())) return false;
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

/// The boundary pass of one patch, up to the tidying of its tables.
class BoundaryPass {
 public:
  BoundaryPass(int patch, WorkAreaDescriptor& buffer)
      : patch_(patch), record_(run.patches[patch]), context_(loadedContext()), buffer_(buffer) {}

  Fault perform() {
    if (const Fault fault = readSurface()) return fault;
    if (record_.face >= 0)
      if (const Fault fault = listCurves(patch_, context_)) return fault;
    if (const Fault fault = layOverGrid(run.mergeDistance)) return fault;
    if (isFace())
      if (const Fault fault = undoTangles()) return fault;

    const GridArrays grid{context_};
    if (ysyf99(patch_, record_.surface(), surface_, type_, record_.sense(), grid.columnLines, grid.rowLines, kFirstLoop,
               error_))
      return {18, error_};
    return {};
  }

 private:
  bool isFace() const { return record_.face > 0; }

  Fault readSurface() {
    surface_ = elementOf(record_.surface());
    if (surface_ == 0) return {1, Status::WrongType};
    type_ = typeOf(surface_);
    geometry_ = type_ == ElementType::Surface ? patchGridOf(surface_) : blockOf(surface_, Block::Header);
    if (!geometry_ || (type_ == ElementType::Plane && !isPlaneRecord(geometry_))) return {4, Status::WrongType};

    const auto grid = geometry_.read<platform::PatchGridHead>(0);
    for (int direction : {kU, kV}) {
      const int stored = direction == kU ? grid.columns : grid.rows;
      context_.surfacePatchCount[direction] = type_ == ElementType::Surface ? stored : 1;
      if (!isFace()) continue;
      context_.firstSurfacePatch[direction] = context_.surfacePatchCount[direction] + 1;
      context_.lastSurfacePatch[direction] = 0;
    }
    return {};
  }

  /// Samples the boundary, builds the grid and cuts the one at the other, moving no point by more than about `bound`.
  Fault layOverGrid(double bound) {
    context_.snapDistance = bound;
    if (isFace()) {
      context_.points.clear();
      context_.segments.clear();
    }
    const double sags[] = {run.sag, run.borderSag};
    const int boundaryMode = isFace() ? BoundaryMode::Build : BoundaryMode::BoxOnly;
    if (ysyfa2(boundaryMode, patch_, kFirstLoop, geometry_.data(), type_, sags, run.step, buffer_, error_))
      return {11, error_};

    if (!context_.gridTable.assign(context_.gridTableSize(), 0)) return {14, Status::NoMemory};
    const auto [columnLines, rowLines, uSides, vSides] = GridArrays{context_};
    const int gridMode = !run.switches.repeatPasses ? GridMode::Full : isFace() ? GridMode::Coarse : GridMode::SubPatch;
    // It is a cell's diagonal that must stay within the step.
    const double cellStep = run.step / std::numbers::sqrt2;
    if (ysyfa3(gridMode, record_.face, surface_, type_, run.sag, cellStep, bound, columnLines, rowLines, uSides, vSides,
               error_))
      return {12, error_};

    if (ysyfa5(kFirstLoop, error_)) return {13, error_};
    if (ysyfa7(kFirstLoop, columnLines, rowLines, uSides, vSides, bound, error_)) return {15, error_};
    return {};
  }

  /// Where a wall, a slot or a cell is narrower than the merge distance, moving points onto the grid can press it shut
  /// or turn it over. Such a boundary is laid again with a smaller bound; the largest of those that do best is kept.
  Fault undoTangles() {
    constexpr double kFinerShares[] = {1.0 / 8, 1.0 / 64};
    double bestBound = context_.snapDistance;
    std::int64_t fewest = countTangles(context_);
    for (double share : kFinerShares) {
      if (fewest == 0) return {};
      if (const Fault fault = layOverGrid(share * run.mergeDistance)) return fault;
      if (const std::int64_t tangles = countTangles(context_); tangles < fewest) {
        fewest = tangles;
        bestBound = context_.snapDistance;
      }
    }
    return bestBound == context_.snapDistance ? Fault{} : layOverGrid(bestBound);
  }

  int patch_;
  const MeshPatchRecord& record_;
  PatchContext& context_;
  WorkAreaDescriptor& buffer_;
  Element surface_ = 0;
  int type_ = 0;
  BlockView geometry_;
  int error_ = 0;
};

}  // namespace

int ysyf21(const int& patch, WorkAreaDescriptor& buffer, int& error) {
  const Report report = Report::icod("YSYF21", error);

  PatchContext& context = loadedContext();
  if (run.patches[patch].face >= 0) {
    borrow(context.points, run.sparePoints);
    borrow(context.segments, run.spareSegments);
  }
  // Undoing tangles sorts the patch's pieces in containers of our own.
  const int result = report.unlessOutOfMemory([&] { return report.finish(BoundaryPass{patch, buffer}.perform()); });
  // Regularising the borders replaces their segments and registers points on the grid, which splits a few more.
  const int segmentSlack = run.switches.regulariseBorders ? context.segments.size() / 2 : 0;
  if (!giveBack(context.segments, run.spareSegments, segmentSlack) || !giveBack(context.points, run.sparePoints, 0))
    return report.failSilently(Status::NoMemory);
  return result;
}

int ysyf22(const int& patch, WorkAreaDescriptor& work, int& error) {
  const Report report = Report::icod("YSYF22", error);

  const MeshPatchRecord& record = run.patches[patch];
  const Element surface = elementOf(record.surface());
  if (surface == 0) return report.fail(1, Status::WrongType);
  const auto [columnLines, rowLines, uSides, vSides] = GridArrays{loadedContext()};
  const double bound = loadedContext().snapDistance;

  if (ysyfa4(error)) return report.fail(9);
  if (ysyfa8(error)) return report.fail(17);
  if (ysyft1(error)) return report.fail(18);
  if (ysyft2(columnLines, rowLines, uSides, vSides, bound, error)) return report.fail(19);
  ysyft3(record.sense());
  if (ysyf98(patch, record.surface(), surface, typeOf(surface), columnLines, rowLines, kFirstLoop, error))
    return report.fail(15);
  if (ysydel(work, bound, error)) return report.fail(26);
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
