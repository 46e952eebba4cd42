/*
 * Brings a triangulated mesh of a single patch closer to the surface and curves it was made from.
 * Points on input edges are first pulled onto their curves. Then the sides of the triangles are
 * tested against a target distance, and each verdict leaves a side as it is, moves one of its ends
 * or splits it at a new point. A split updates the shared run tables in place: the triangle on
 * each side of the new point is parted by a diagonal, and the added half-edges are marked for
 * examination again. A run with no meshed surface under its patch succeeds with nothing changed.
 */
#include "mesher/borders/refinement.h"

#include <initializer_list>

#include "mesher/assembly/half_edges.h"
#include "mesher/triangulation.h"
#include "platform/chords.h"
#include "platform/entities.h"
#include "platform/geometry.h"
#include "support/elements.h"

namespace yelt {

using namespace mesher;

namespace {

// Patch numbers start at 1. ysyraf and ysyra2 refuse a run that has not exactly one patch, so this
// number can stand for it throughout.
constexpr int kOnlyPatch = 1;

/// Values of a half-edge's `check`, and of a point's `lock`.
constexpr int kToExamine = 1;
constexpr int kExamined = 2;

/// The patch surface under the run's patch; 0 when it is on any other, or not meshed.
Fault findSurface(Element& surface) {
  // Zero without a fault means there is nothing to refine, and both callers then finish
  // successfully. A fault is kept for the failed lookup.
  surface = 0;
  if (run.patches[kOnlyPatch].status != PatchStatus::Meshed) return {};
  if (int error = 0; platform::giucnz(run.patches[kOnlyPatch].surface(), surface, error) != 0) return {2, error};
  if (typeOf(surface) != ElementType::Surface) surface = 0;
  return {};
}

/// The point of a curve that is nearest to a point of the mesh.
struct Foot {
  double distance = 0;
  int arc = 0;
  double parameter = 0;

  // Returns false on failure, with the reason in `error`; the three fields are to be read only
  // after true.
  bool find(const PatchPointRecord& point, Element curve, int& error) {
    return platform::wsddow(point.position, curve, distance, arc, parameter, error) == 0;
  }
};

// Position, cell and fraction describe the same place, so they are replaced together.
void place(PatchPointRecord& point, const Vec3& position, const int* cell, const Vec2& fraction) {
  point.position = position;
  point.cell[kU] = cell[kU];
  point.cell[kV] = cell[kV];
  point.fraction = fraction;
}

// Moves the start point of a side onto the curve of its input edge if it lies further away than
// `target`. The point stays where it is if the curve's nearest arc runs over another surface patch
// than that of the side's loop, since its cell would then no longer match the loop.
Fault pullOntoCurve(const MeshHalfEdgeRecord& side, const void* surface, double target) {
  PatchPointRecord& point = startPointOf(side);
  const Element curve = run.edges[side.inputEdge()].curve;
  int error = 0;
  Foot foot;
  if (!foot.find(point, curve, error)) return {4, error};
  if (foot.distance <= target) return {};

  int cell[2] = {};
  if (platform::yprsup(curve, foot.arc, surface, cell, error) != 0) return {5, error};
  if (run.loops[side.loop].surfacePatch != SurfacePatchIndex{cell[kU], cell[kV]}) return {};

  double position[3] = {}, fraction[2] = {};
  if (platform::ypreva(curve, foot.arc, 1, &foot.parameter, platform::Evaluation::Point, position, error) != 0 ||
      platform::ypreva(curve, foot.arc, 1, &foot.parameter, platform::Evaluation::Fractions, fraction, error) != 0)
    return {5, error};
  place(point, Vec3::from(position), cell, {fraction[kU], fraction[kV]});
  return {};
}

/// A point's fraction in a patch of the surface; one that is counted in a neighbouring patch lies on their border.
double fractionIn(int surfacePatch, const PatchPointRecord& point, int direction) {
  // For a point counted in cell 5, a loop in patch 4 gets 1, its upper border, and a loop in patch
  // 6 gets 0, its lower one.
  if (point.cell[direction] == surfacePatch) return point.fraction[direction];
  return surfacePatch < point.cell[direction] ? 1 : 0;
}

/// Examines the sides of the triangles in three sweeps.
class Refiner {
 public:
  // The limits come from the size of the mesh before any split: 4 loops with 12 half-edges allow
  // 40 loops and 24 steps. The loop limit is computed in 64 bits, as ten times the count may
  // exceed an int.
  explicit Refiner(double target)
      : target_(target), mostLoops_(std::int64_t{10} * run.loops.size()), mostSteps_(2 * run.halfEdges.size()) {}

  Fault refine() {
    // The last sweep takes every side still to be examined, which includes those that splits in
    // the earlier sweeps added and left unexamined.
    for (Sweep sweep : {Sweep::Diagonals, Sweep::Borders, Sweep::Others})
      for (int loop : groupsOf(kOnlyPatch))
        if (isLoneTriangle(loop))
          if (const Fault fault = refineTriangle(loop, sweep)) return fault;
    return {};
  }

 private:
  enum class Sweep { Diagonals, Borders, Others };

  // Starts as a side that holds, so a test may return early without judging. The other fields
  // count only when the action says otherwise.
  struct Verdict {
    int action = platform::Chord::Holds;
    Vec3 position;
    int cell[2] = {};
    Vec2 fraction;
  };

  static bool isDue(const MeshHalfEdgeRecord& side, Sweep sweep) {
    if (side.check != kToExamine) return false;
    if (sweep == Sweep::Diagonals) return side.kind == SegmentKind::Diagonal;
    return sweep == Sweep::Others || side.onInputEdge();
  }

  /// The loop goes on as the part of the triangle that keeps the first half of a split side. The walk limit counts
  /// every step since the last ring that closed, splits and restarts included, so a side that keeps splitting is
  /// stopped by it; a ring broken by a 0 link hands its count on to the next one.
  Fault refineTriangle(int loop, Sweep sweep) {
    constexpr int kMostSplits = 100;
    int splits = 0;
    for (int halfEdge = run.loops[loop].firstHalfEdge; halfEdge != 0;) {
      if (++steps_ > mostSteps_) return {13, Status::OutOfOrder};
      bool split = false;
      if (isDue(run.halfEdges[halfEdge], sweep))
        if (const Fault fault = examine(halfEdge, sweep, split)) return fault;

      if (split) {
        if (run.loops.size() > mostLoops_) return {12, Status::OutOfOrder};
        if (++splits > kMostSplits) return {11, Status::OutOfOrder};
        // The half-edge now ends at the new point and is still to be examined, so the next step
        // tests it again. Making it the first one means that the walk ends only after a full round
        // of the smaller triangle.
        run.loops[loop].firstHalfEdge = halfEdge;
      } else {
        halfEdge = run.halfEdges[halfEdge].next;
        if (halfEdge == run.loops[loop].firstHalfEdge) {
          steps_ = 0;
          break;
        }
      }
    }
    return {};
  }

  Fault examine(int halfEdge, Sweep sweep, bool& split) {
    const MeshHalfEdgeRecord side = run.halfEdges[halfEdge];
    const SurfacePatchIndex& own = run.loops[side.loop].surfacePatch;
    // Copied out of the loop record, because a split appends loops and may move the table while
    // ysyra1 still reads the cell.
    const int cell[] = {own.column, own.row};
    Verdict verdict;
    if (const Fault fault = sweep == Sweep::Borders ? testOnCurve(side, verdict) : testOnSurface(side, cell, verdict))
      return fault;

    int error = 0;
    split = verdict.action == platform::Chord::Split;
    // A new point is counted in the loop's own surface patch, whereas a moved end takes the cell
    // from the verdict.
    if (split)
      return ysyra1(kOnlyPatch, halfEdge, verdict.position, cell, verdict.fraction, error) != 0 ? Fault{5, error}
                                                                                                : Fault{};
    if (verdict.action != platform::Chord::Holds)
      place(verdict.action == platform::Chord::MoveStart ? startPointOf(side) : endPointOf(side), verdict.position,
            verdict.cell, verdict.fraction);
    // The twin is the same side seen from the neighbour, so one verdict settles both. Moving an
    // end does not reopen the other sides that meet there.
    run.halfEdges[halfEdge].check = kExamined;
    if (side.twin != 0) run.halfEdges[side.twin].check = kExamined;
    return {};
  }

  // Tests a side against the curve of its input edge. If either end is further from the curve than
  // the target, the chord is not judged and the side counts as holding; this is why the points are
  // pulled onto the curves first.
  Fault testOnCurve(const MeshHalfEdgeRecord& side, Verdict& verdict) const {
    const Element curve = run.edges[side.inputEdge()].curve;
    int error = 0;
    Foot start, end;
    if (!start.find(startPointOf(side), curve, error) || !end.find(endPointOf(side), curve, error)) return {9, error};
    if (start.distance > target_ || end.distance > target_) return {};
    return testChord(side, curve, {start.arc, end.arc, 0, 0}, {start.parameter, end.parameter, 0, 0}, verdict);
  }

  Fault testOnSurface(const MeshHalfEdgeRecord& side, const int* cell, Verdict& verdict) const {
    const PatchPointRecord &start = startPointOf(side), &end = endPointOf(side);
    // Both arrays run in the order start and end along U, then start and end along V. The ends are
    // expressed in the loop's patch even if they are counted in a neighbouring one.
    return testChord(side, run.patches[kOnlyPatch].surface(), {cell[kU], cell[kU], cell[kV], cell[kV]},
                     {fractionIn(cell[kU], start, kU), fractionIn(cell[kU], end, kU), fractionIn(cell[kV], start, kV),
                      fractionIn(cell[kV], end, kV)},
                     verdict);
  }

  /// A side that the host cannot judge is taken to hold.
  Fault testChord(const MeshHalfEdgeRecord& side, Element element, const int (&indices)[4],
                  const double (&parameters)[4], Verdict& verdict) const {
    const Vec3 ends[] = {startPointOf(side).position, endPointOf(side).position};
    double deviation = 0, work[2][3] = {};
    int error = 0;
    platform::wsdifa(platform::kTestChord, ends, element, indices, parameters, target_, verdict.action, deviation,
                     work[0], work[1], verdict.fraction, verdict.cell, verdict.position, error);
    if (error != 0) verdict.action = platform::Chord::Holds;
    // Running out of memory is the one error that stops the refinement.
    return error == Status::NoMemory ? Fault{10, error} : Fault{};
  }

  double target_;
  std::int64_t mostLoops_;
  int mostSteps_;
  int steps_ = 0;
};

bool updateNormal(int loop, int& error) {
  const MeshHalfEdgeRecord& side = run.halfEdges[run.loops[loop].firstHalfEdge];
  return ysytr3(startPointOf(side).position, endPointOf(side).position, endPointOf(run.halfEdges[side.next]).position,
                run.loops[loop].normal, error) == 0;
}

/// Parts a triangle that has gained a fourth point, at the end of `arriving`, by a diagonal from there. The part that
/// holds the half-edge `staying` keeps the loop; the other becomes the next group.
Fault addDiagonal(int arriving, int staying) {
  // The ring must have exactly four half-edges here. All numbers are read before any link changes.
  // With S to M arriving, M to E leaving and A as the apex, the parts become S, M, A and M, E, A.
  const int leaving = run.halfEdges[arriving].next;
  const int toApex = run.halfEdges[leaving].next, fromApex = run.halfEdges[toApex].next;
  const int middle = run.halfEdges[arriving].end, apex = run.halfEdges[toApex].end;
  const int loop = run.halfEdges[arriving].loop;

  MeshLoopRecord part = run.loops[loop];
  // The negative of the part's own number, as it will be once appended: it is alone in its group.
  part.nextInGroup = -(run.loops.size() + 1);
  part.shape = LoopShape::Convex;
  part.state = LoopState::Done;
  part.nextPending = 0;
  if (!run.halfEdges.reserve(std::int64_t{run.halfEdges.size()} + 2) || !run.loops.append(part))
    return {1, Status::NoMemory};
  // The copied record still names the old successor, so the part slips in between the loop and the
  // group that followed it.
  run.loops[loop].nextGroup = run.loops.size();

  const int outward = appendHalfEdgeLike(arriving, middle, apex), inward = appendHalfEdgeLike(arriving, apex, middle);
  makeTwins(outward, inward);
  linkHalfEdges(arriving, outward);
  linkHalfEdges(outward, fromApex);
  linkHalfEdges(toApex, inward);
  linkHalfEdges(inward, leaving);
  giveRing(loop, staying == arriving ? outward : inward);
  giveRing(run.loops.size(), staying == arriving ? inward : outward);
  for (int halfEdge : {outward, inward}) run.halfEdges[halfEdge].kind = SegmentKind::Diagonal;

  int error = 0;
  return updateNormal(run.loops.size(), error) && updateNormal(loop, error) ? Fault{} : Fault{2, error};
}

}  // namespace

int ysyraf(const double& target, int& error) {
  const Report report = Report::icod("YSYRAF", error);

  if (run.patches.size() != 1) return report.fail(7, Status::OutOfOrder);
  forEachHalfEdgeOfPatch(kOnlyPatch, [](int halfEdge) {
    MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
    // One assignment marks both the side for the Refiner and its start point for ysyra2, which
    // passes over points not marked this way.
    side.check = startPointOf(side).lock = kToExamine;
  });
  if (ysyra2(target, error) != 0) return report.fail(8, Status::OutOfOrder);

  Element surface = 0;
  if (const Fault fault = findSurface(surface)) return report.fail(fault);
  return surface == 0 ? report.ok() : report.finish(Refiner{target}.refine());
}

int ysyra2(const double& target, int& error) {
  const Report report = Report::icod("YSYRA2", error);

  if (run.patches.size() != 1) return report.fail(1, Status::OutOfOrder);
  Element surface = 0;
  Fault fault = findSurface(surface);
  if (fault || surface == 0) return report.finish(fault);
  const BlockView patches = blockOf(surface, Block::Header);
  if (!patches) return report.fail(3, Status::OutOfOrder);

  forEachHalfEdgeOfPatch(kOnlyPatch, [&](int halfEdge) {
    const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
    // The walk cannot be broken off, so after a fault the remaining half-edges are skipped.
    // Changing the lock makes sure that a point shared by several sides is pulled once.
    if (fault || !side.onInputEdge() || startPointOf(side).lock != kToExamine) return;
    startPointOf(side).lock = kExamined;
    fault = pullOntoCurve(side, patches.data(), target);
  });
  return report.finish(fault);
}

// Splits a side at a given point. The half-edge must belong to a triangle, as addDiagonal() relies
// on it; the far side may be missing, a triangle or a larger polygon.
int ysyra1(const int& patch, const int& halfEdge, const Vec3& position, const int* cell, const Vec2& fraction,
           int& error) {
  const Report report = Report::icod("YSYRA1", error);

  PatchPointRecord point;
  point.evaluated = true;
  point.mark = PointMark::Boundary;
  place(point, position, cell, fraction);
  WorkArray<PatchPointRecord>& points = contextOf(patch).points;
  if (!points.append(point)) return report.fail(1, Status::NoMemory);

  // A polygon on the far side only gains a corner.
  const int twin = run.halfEdges[halfEdge].twin;
  const bool partsTwin = twin != 0 && isLoneTriangle(run.halfEdges[twin].loop);
  // Each parted triangle needs the second half of the side and two half-edges for the diagonal: 3
  // for one, 6 for both. A polygon across needs just the second half, hence 4.
  const int halfEdgesAdded = twin == 0 ? 3 : partsTwin ? 6 : 4;
  // Room is made before any link changes, so that a shortage of memory cannot leave a ring half
  // relinked.
  if (!run.halfEdges.reserve(std::int64_t{run.halfEdges.size()} + halfEdgesAdded) ||
      !run.loops.reserve(std::int64_t{run.loops.size()} + (partsTwin ? 2 : 1)))
    return report.fail(1, Status::NoMemory);
  // The half-edges that are added take this over.
  run.halfEdges[halfEdge].check = kToExamine;
  if (twin != 0) run.halfEdges[twin].check = kToExamine;

  // Callers see the numbers: the near side's three half-edges come first, then the far side's.
  const int middle = points.size();
  // The order matters: the old end is read before it is overwritten, and the old successor before
  // the half-edge is linked to its second half. With 12 half-edges before, the near side gets 13
  // to 15 and a triangle across 16 to 18.
  const int rest = appendHalfEdgeLike(halfEdge, middle, run.halfEdges[halfEdge].end);
  run.halfEdges[halfEdge].end = middle;
  linkHalfEdges(rest, run.halfEdges[halfEdge].next);
  linkHalfEdges(halfEdge, rest);
  if (const Fault fault = addDiagonal(halfEdge, halfEdge)) return report.fail(fault);
  if (twin == 0) return report.ok();

  // The twin runs the other way, so its new half comes before it: the twin keeps the stretch it
  // shares with `halfEdge`, and those two remain twins.
  const int restTwin = appendHalfEdgeLike(twin, run.halfEdges[twin].start, middle);
  run.halfEdges[twin].start = middle;
  linkHalfEdges(run.halfEdges[twin].previous, restTwin);
  linkHalfEdges(restTwin, twin);
  makeTwins(rest, restTwin);
  if (!partsTwin) {
    run.loops[groupOf(run.halfEdges[twin].loop)].shape = LoopShape::General;
    return report.ok();
  }
  // Here the half-edge that stays is the one leaving the new point, so the twin keeps its loop and
  // the new half goes to the added one.
  return report.finish(addDiagonal(restTwin, twin));
}

}  // namespace yelt
