/*
 * Joins the meshed patches into one half-edge mesh, held in the shared `run`. ysymm4 leads: it
 * reserves room, loads each meshed patch and turns its regions into loops through ysymm3, pairs
 * half-edges across input edges with ysymm5, brings the vertex copies of neighbouring patches
 * together with ysym55, and then settles the pending groups. The order is binding, since pairing
 * needs the half-edges of all patches and moving vertices needs the twins. Loops, half-edges and
 * segments are linked by numbers from 1; 0 means none, and a negative link closes a ring by naming
 * its first member.
 */
#include "mesher/assembly/assembly.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "mesher/assembly/half_edges.h"
#include "mesher/assembly/untangling.h"
#include "mesher/failures.h"

namespace yelt {

using namespace mesher;

namespace {

/// Turns the regions of one patch into loop groups.
class PatchAssembler {
 public:
  explicit PatchAssembler(int patch) : patch_(patch), context_(contextOf(patch)) {}

  Fault addRegions() {
    // Cleared for the whole patch before any loop is built, because addHalfEdge takes a 0 here to
    // mean that it is the first on the segment, and twinPartners takes a 0 to mean no partner.
    for (PatchSegmentRecord& piece : context_.segments)
      piece.halfEdge = piece.partnerSegment() = piece.partnerPatch() = 0;
    for (int cell : context_.cells.numbers()) {
      const PatchCellRecord& region = context_.cells[cell];
      if (region.kind == CellKind::None || region.kind == CellKind::Pooled || region.firstSegment == 0) continue;
      if (const Fault fault = addGroup(cell)) return fault;
    }
    return {};
  }

 private:
  // Builds the outer loop of a region and then its holes. A group is known by the number of its
  // first loop: an outer loop 5 with two holes is linked 5, 6, 7, and loop 7 holds -5.
  Fault addGroup(int cell) {
    const int group = run.loops.size() + 1;
    if (const Fault fault = addLoop(cell, context_.cells[cell].firstSegment)) return fault;

    // Counts down the contours that may still be visited, so a chain of holes that runs in a
    // circle ends with step 3 and not in an endless loop.
    int left = context_.contours.size();
    for (int hole = context_.cells[cell].firstContour; hole != 0; hole = context_.contours[hole].next) {
      if (!context_.contours.has(hole) || left-- == 0) return {3, Status::WrongType};
      if (context_.contours[hole].firstSegment == 0) continue;
      // Set before the hole is added, while back() is still the loop before it. If addLoop then
      // fails, the link leads nowhere, but ysymm3 cuts the loops away.
      run.loops.back().nextInGroup = run.loops.size() + 1;
      if (const Fault fault = addLoop(cell, context_.contours[hole].firstSegment)) return fault;
    }
    run.loops.back().nextInGroup = -group;

    // Groups of the patch are chained twice. With groups 5 and 8, `nextGroup` runs 5, 8, -5 as a
    // ring over the patch, while `nextPending` runs 5, 8, 0 and is later carried on by the next
    // patch.
    if (lastGroup_ == 0)
      run.patches[patch_].firstLoop = group;
    else
      run.loops[lastGroup_].nextGroup = run.loops[lastGroup_].nextPending = group;
    run.loops[group].nextGroup = -run.patches[patch_].firstLoop;
    lastGroup_ = group;
    return {};
  }

  // Follows a contour from segment to segment until it is back at the first. The loop record is
  // appended before its half-edges, which take their loop number from the size of the table.
  Fault addLoop(int cell, int firstSegment) {
    const int first = run.halfEdges.size() + 1;
    const int* surfacePatch = context_.cells[cell].surfacePatch;
    const auto loop = [&] {
      return MeshLoopRecord{.firstHalfEdge = first,
                            .patch = patch_,
                            .nextPending = 0,
                            .surfacePatch = {surfacePatch[kU], surfacePatch[kV]},
                            .shape = LoopShape::General,
                            .state = LoopState::Pending,
                            .normal = {0, 0, 1}};
    };
    if (!run.loops.appendMade(loop)) return {1, Status::NoMemory};

    int segment = firstSegment;
    do {
      // The second test bounds the walk, for a damaged chain may never return to its first
      // segment.
      if (!context_.segments.has(segment) || run.halfEdges.size() - first >= context_.segments.size())
        return {3, Status::WrongType};
      const PatchSegmentRecord& piece = context_.segments[segment];
      // The side on which the cell lies decides both the direction of the half-edge and which of
      // the two next links to follow. A segment that has the cell on neither side does not belong
      // to this contour.
      const int side = std::abs(piece.cell[0]) == cell ? 0 : 1;
      if (side == 1 && std::abs(piece.cell[1]) != cell) return {2, Status::WrongType};
      if (!addHalfEdge(segment, side)) return {1, Status::NoMemory};
      segment = piece.nextInContour[side];
    } while (segment != firstSegment);
    // Each half-edge was linked to the numbers just before and after its own. For 10 to 12 that
    // leaves 10 pointing back to 9 and 12 on to 13; this joins 12 and 10.
    linkHalfEdges(run.halfEdges.size(), first);
    return {};
  }

  bool addHalfEdge(int segment, int side) {
    PatchSegmentRecord& piece = context_.segments[segment];
    const int number = run.halfEdges.size() + 1;
    const auto halfEdge = [&] {
      return MeshHalfEdgeRecord{.kind = piece.kind,
                                .segment = segment,
                                .patch = patch_,
                                .start = side == 0 ? piece.start : piece.end,
                                .end = side == 0 ? piece.end : piece.start,
                                .previous = number - 1,
                                .next = number + 1,
                                .loop = run.loops.size(),
                                .border = run.loops.size()};
    };
    if (!run.halfEdges.appendMade(halfEdge)) return false;
    // The first half-edge on a segment is noted there, and the second becomes its twin. An edge
    // shared by two regions of one patch is thus paired at once, without ysymm5.
    if (piece.halfEdge == 0)
      piece.halfEdge = number;
    else
      makeTwins(piece.halfEdge, number);
    return true;
  }

  int patch_;
  PatchContext& context_;
  int lastGroup_ = 0;
};

/// How an input edge's segments were listed.
enum class Listing { Whole, Abandoned, NoMemory };

/// Lists the segments of an input edge in their order, and marks their half-edges as lying on it. An edge one of whose
/// segments has no half-edge is abandoned.
Listing markInputEdge(int edge, WorkArray<int>& segments) {
  const MeshEdgeRecord& record = run.edges[edge];
  const WorkArray<PatchSegmentRecord>& pieces = contextOf(record.patch).segments;
  segments.clear();
  if (run.patches[record.patch].firstLoop == 0) return Listing::Abandoned;
  // The size test ends a chain of segments that misses `lastSegment` and runs in a circle; such an
  // edge counts as abandoned.
  for (int segment = record.firstSegment; pieces.has(segment) && segments.size() < pieces.size();
       segment = pieces[segment].next) {
    if (pieces[segment].halfEdge == 0) return Listing::Abandoned;
    // A negative kind names the input edge, so edge 7 is written as -7.
    run.halfEdges[pieces[segment].halfEdge].kind = -edge;
    if (!segments.append(segment)) return Listing::NoMemory;
    if (segment == record.lastSegment) return Listing::Whole;
  }
  return Listing::Abandoned;
}

/// Tells each segment of an edge which segment of the twin edge lies across it: the two run against each other.
void setPartners(int edge, const WorkArray<int>& segments, const WorkArray<int>& across) {
  const MeshEdgeRecord& record = run.edges[edge];
  // Needs lists of equal length, which pairInputEdges checks. Segments 4, 5, 6 against 11, 12, 13
  // are matched as 4 with 13, 5 with 12 and 6 with 11.
  int partner = across.size();
  for (int segment : segments) {
    PatchSegmentRecord& piece = contextOf(record.patch).segments[segment];
    piece.partnerSegment() = across[partner--];
    piece.partnerPatch() = run.edges[record.twin].patch;
  }
}

// Marks the half-edges on input edges and notes for their segments what lies across. Nothing is
// twinned yet; that is left to twinPartners, which reads these notes.
Fault pairInputEdges() {
  // Room for the segments of a usual edge on either side; the lists grow for longer ones.
  constexpr int kListRoom = 20;
  constexpr Fault kNoRoom{1, Status::NoMemory};
  WorkArray<int> segments, across;
  if (!segments.reserve(kListRoom) || !across.reserve(kListRoom)) return kNoRoom;

  for (int edge : run.edges.numbers()) {
    const MeshEdgeRecord& record = run.edges[edge];
    if (record.patch == 0 || record.loop == 0) continue;
    if (record.twin == 0) {
      if (markInputEdge(edge, segments) == Listing::NoMemory) return kNoRoom;
      continue;
    }
    // A pair is treated once, at its lower number: edges 3 and 7 are handled at 3 and passed by at
    // 7. An edge whose twin has no loop is left unpaired.
    if (record.twin < edge || run.edges[record.twin].loop == 0) continue;
    const Listing listed = markInputEdge(edge, segments);
    const Listing listedAcross = listed == Listing::Whole ? markInputEdge(record.twin, across) : Listing::Abandoned;
    if (listed == Listing::NoMemory || listedAcross == Listing::NoMemory) return kNoRoom;
    if (listedAcross != Listing::Whole) continue;
    // Without the same number of segments on both sides there is no one-to-one match, so the curve
    // is recorded as failed. An abandoned side, in contrast, was passed over without an error.
    if (segments.size() != across.size()) {
      recordFailure(FailureKind::Edge, record.curve);
      return {2, Status::Inconsistent};
    }
    setPartners(edge, segments, across);
    setPartners(record.twin, across, segments);
  }
  return {};
}

Fault twinPartners() {
  // No half-edge is added here, so the table is read once.
  const Table<const MeshHalfEdgeRecord> halfEdges = run.halfEdges.table();
  for (int halfEdge : halfEdges.numbers()) {
    const MeshHalfEdgeRecord& side = halfEdges[halfEdge];
    // Twins made within a patch are passed by, and so is the second half of each pair that this
    // loop has just joined.
    if (side.twin != 0 || side.kind == SegmentKind::Deleted) continue;
    if (side.segment < 1) {
      recordFailure(FailureKind::Edge, side.onInputEdge() ? run.edges[side.inputEdge()].curve : 0);
      return {4, Status::Inconsistent};
    }
    PatchSegmentRecord& piece = contextOf(side.patch).segments[side.segment];
    // The partner's half-edge is there, since markInputEdge lists only segments that have one.
    if (piece.partnerSegment() != 0)
      makeTwins(halfEdge, contextOf(piece.partnerPatch()).segments[piece.partnerSegment()].halfEdge);
  }
  return {};
}

/// Whether the twin's copy of the vertex at one end of a half-edge lies within the tolerance of this patch's point.
bool endsMeet(const MeshHalfEdgeRecord& side, int end) {
  const MeshHalfEdgeRecord& twin = run.halfEdges[side.twin];
  const Vec3& position = (end == At::Start ? startPointOf(side) : endPointOf(side)).position;
  const Vec3& across = (end == At::Start ? endPointOf(twin) : startPointOf(twin)).position;
  return squaredDistance(position, across) <= run.tolerance.lengthSquared;
}

/// Moves all copies of the vertex at one end of a half-edge to this patch's point.
bool imposeEnd(int halfEdge, int end, int& error) {
  const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
  // Taken as a copy, because the walk writes to the points of the patches it meets and may reach
  // this one too.
  const Vec3 position = (end == At::Start ? startPointOf(side) : endPointOf(side)).position;
  return forEachAround(halfEdge, end, error,
                       [&](int met, int point) { pointOf(run.halfEdges[met].patch, point).position = position; });
}

Fault failedPatch(int patch, int step) {
  recordFailure(FailureKind::Interior, run.patches[patch].face);
  return {step, Status::Inconsistent};
}

/// Takes room for the mesh with its triangles.
Fault reserveMesh() {
  // Counted in 64 bits, so that the sums cannot overflow before reserve sees them. A grid segment
  // has a region on either side and gives two half-edges, any other gives one. Every cell and
  // contour counts as a loop, though addRegions may skip some.
  std::int64_t halfEdges = 0, loops = 0;
  for (int patch : patchesInOrder()) {
    const int status = run.patches[patch].status;
    if (!run.switches.tolerateFailures && status != PatchStatus::Fresh && status != PatchStatus::Meshed)
      return failedPatch(patch, 1);

    const PatchContext& context = contextOf(patch);
    for (const PatchSegmentRecord& piece : context.segments)
      if (piece.kind != SegmentKind::Deleted) halfEdges += SegmentKind::isGrid(piece.kind) ? 2 : 1;
    for (const PatchCellRecord& cell : context.cells) loops += cell.kind != CellKind::None;
    for (const PatchContourRecord& contour : context.contours) loops += contour.kind != ContourKind::None;
  }

  if (run.switches.triangulate) {
    const int extraPerLoop = run.switches.triangulateAll ? 3 : 2;
    // Must come before the next line, which changes `loops`. With 100 loops and 2 extra for each,
    // 200 half-edges are added, and the loops grow to 300.
    halfEdges += extraPerLoop * loops;
    loops += extraPerLoop * loops;
  }
  constexpr int kSpare = 100;
  if (!run.halfEdges.reserve(halfEdges + kSpare) || !run.loops.reserve(loops + kSpare)) return {14, Status::NoMemory};
  return {};
}

// Each patch is loaded before ysymm3 reads its context. A lack of memory ends the run in any case,
// while a patch that cannot be assembled is dropped when failures are tolerated. If no loop is
// left at the end, step 10 is reported.
Fault addPatches() {
  int error = 0;
  for (int patch : patchesInOrder()) {
    if (run.patches[patch].status != PatchStatus::Meshed) continue;
    if (ysysio(ContextMode::Load, patch, error) != 0)
      return error == Status::NoMemory ? Fault{2, error} : failedPatch(patch, 2);
    if (ysymm3(patch, error) == 0) continue;
    if (error == Status::NoMemory) return {3, error};
    if (!run.switches.tolerateFailures) return failedPatch(patch, 3);
    if (ysyges(Drop::Patch, 0, patch, 0, error) != 0) return {3, error};
  }
  return run.loops.empty() ? Fault{10, Status::Inconsistent} : Fault{};
}

Fault assemble() {
  run.borders.release();
  if (const Fault fault = reserveMesh()) return fault;
  if (const Fault fault = addPatches()) return fault;

  int error = 0;
  if (ysymm5(error) != 0 && (error == Status::NoMemory || !run.switches.tolerateFailures)) return {4, error};
  ysyt04();
  ysysi2(SpareMode::Release, error);
  return ysym55(error) != 0 ? Fault{4, error} : Fault{};
}

// Walks by the address of each link, so the head of the list needs no case of its own. If group 5
// is deleted in 2, 5, 9, the link of 2 is set to 9.
void dropDeletedFromPending() {
  for (int* link = &run.firstPending; *link != 0;) {
    MeshLoopRecord& group = run.loops[*link];
    if (group.state == LoopState::Deleted)
      *link = group.nextPending;
    else
      link = &group.nextPending;
  }
}

}  // namespace

int ysymm4(MesherRunArrays& arrays, const double& bound, int& error) {
  const Report report = Report::icod("YSYMM4", error);

  Fault fault = assemble();
  // The passes that reach every vertex of a group build their indexes in containers of their own.
  if (!fault) {
    try {
      fault = settlePendingGroups(arrays, bound);
    } catch (const std::bad_alloc&) {
      fault = {0, Status::NoMemory};
    }
  }
  // A failure of the mesh is laid to the patch of the first group still pending. Deleted groups
  // are taken out first, so that the patch named belongs to a live one. Lack of memory is nobody's
  // fault and is passed on as it is.
  if (fault && fault.status != Status::NoMemory) {
    dropDeletedFromPending();
    if (run.firstPending != 0) fault = failedPatch(run.loops[run.firstPending].patch, fault.step);
  }
  return report.finish(fault);
}

// Works wholly or not at all on the tables: after a failure loops and half-edges are cut back to
// their former sizes. Marks left on the segments do no harm, since addRegions clears them at the
// next attempt.
int ysymm3(const int& patch, int& error) {
  const Report report = Report::icod("YSYMM3", error);

  const int loopsBefore = run.loops.size(), halfEdgesBefore = run.halfEdges.size();
  MeshPatchRecord& record = run.patches[patch];
  record.firstLoop = 0;
  if (const Fault fault = PatchAssembler{patch}.addRegions()) {
    run.loops.truncate(loopsBefore);
    run.halfEdges.truncate(halfEdgesBefore);
    record.firstLoop = 0;
    return report.fail(fault);
  }

  if (record.firstLoop == 0)
    record.status = PatchStatus::NoLoop;
  else if (loopsBefore == 0)
    run.firstPending = record.firstLoop;
  else
    run.loops[groupOf(loopsBefore)].nextPending = record.firstLoop;
  return report.ok();
}

int ysymm5(int& error) {
  const Report report = Report::icod("YSYMM5", error);
  if (const Fault fault = pairInputEdges()) return report.fail(fault);
  return report.finish(twinPartners());
}

// Makes neighbouring patches agree on the vertices along their common input edges. Patches are
// ranked by surface class, then by number, highest first. Classes 1, 0, 1 for patches 4, 2, 3 give
// the order 4, 3, 2; patch 2 writes last, so its points stand.
int ysym55(int& error) {
  const Report report = Report::icod("YSYM55", error);

  const auto rankOf = [](int patch) { return std::pair{run.patches[patch].surfaceClass, patch}; };
  WorkArray<int> order;
  if (!order.resizeUncleared(run.patches.size())) return report.fail(1, Status::NoMemory);
  for (int patch : order.numbers()) order[patch] = patch;
  // The patch that is to prevail comes last.
  std::sort(order.begin(), order.end(), [&](int one, int other) { return rankOf(one) > rankOf(other); });

  // Mostly every vertex already meets its copy across: then the walk would move none, and is left out. Every half-edge
  // of the table is looked at, in its order, which is quicker than walking the loops and takes in all that the walk
  // would meet, whatever patch each names; a twin outside the table is left to the walk.
  const int halfEdgeCount = run.halfEdges.size();
  const bool nothingToMove =
      std::all_of(run.halfEdges.begin(), run.halfEdges.end(), [&](const MeshHalfEdgeRecord& side) {
        if (!side.onInputEdge() || side.twin == 0) return true;
        return side.twin > 0 && side.twin <= halfEdgeCount && endsMeet(side, At::Start) && endsMeet(side, At::End);
      });
  if (nothingToMove) return report.ok();

  // No patch outranks the first, whose half-edges are therefore left as they are.
  bool walked = true;
  for (int n = 2; n <= order.size(); ++n) {
    const int patch = order[n];
    forEachHalfEdgeOfPatch(patch, [&](int halfEdge) {
      const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
      // A patch writes only across edges to a patch of higher rank, which had its turn earlier.
      // Once a walk has failed, `walked` keeps the remaining half-edges from being touched.
      if (walked && side.onInputEdge() && side.twin != 0 && rankOf(run.halfEdges[side.twin].patch) > rankOf(patch))
        for (int end : {At::Start, At::End})
          walked = walked && (endsMeet(side, end) || imposeEnd(halfEdge, end, error));
    });
  }
  // After a failed walk the error set by forEachAround is returned as it stands.
  return walked ? report.ok() : 1;
}

}  // namespace yelt
