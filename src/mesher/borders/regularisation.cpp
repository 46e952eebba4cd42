/*
 * Rewrites the boundary chains of patches so that both sides of a shared edge run through one
 * common list of points. `ysyrg0` claims scratch sized by the longest chain and visits the
 * patches. For each edge `ysyrg1` lists the chains, has the common list built and lets `ysyrg3`
 * replace the segments of each side; points gained on the way go to `ysyrg4`. The new chains lead
 * nowhere at their end, so `closeRings` must run once the edges of a patch are done.
 */
#include "mesher/borders/regularisation.h"

#include <algorithm>

#include "mesher/failures.h"
#include "mesher/patch/grid_lines.h"
#include "mesher/patch/links.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

/// Whether an edge has a chain of segments: it has not collapsed, and its patch has been through the boundary pass.
bool hasChain(int edge) {
  const MeshEdgeRecord& record = run.edges[edge];
  return record.loop != 0 && record.patch != 0 && run.patches[record.patch].status >= PatchStatus::BoundaryDone;
}

template <class Visit>
void forEachSegment(const MeshEdgeRecord& edge, Visit visit) {
  PatchContext& context = contextOf(edge.patch);
  for (int segment : segmentsFrom(context, edge.firstSegment)) {
    visit(context.segments[segment]);
    // The chains of a loop are linked into a ring, so without this stop the walk would run on into
    // the next edge.
    if (segment == edge.lastSegment) break;
  }
}

/// Writes the points of an edge's chain, whose two ends become vertices. Returns their count.
int listChain(const MeshEdgeRecord& edge, int side, SideListRow* rows) {
  // A chain of n segments gives n + 1 rows, the start of the first and then each end: segments 1-2
  // and 2-3 give points 1, 2, 3.
  int count = 0;
  forEachSegment(edge, [&](const PatchSegmentRecord& segment) {
    if (count == 0) rows[count++].of(side).point = segment.start;
    rows[count++].of(side).point = segment.end;
  });
  if (count == 0) return 0;

  PatchPoints& points = contextOf(edge.patch).points;
  points[rows[0].of(side).point].mark = points[rows[count - 1].of(side).point].mark = PointMark::Vertex;
  for (SideListRow& row : Table<SideListRow>{rows, count}) row.of(side).mark = points[row.of(side).point].mark;
  return count;
}

/// Forgets what earlier stages left in the edges and points. Returns the most points that a chain can have: a chain
/// passes each segment of its patch once at most, so its patch's count of segments bounds it without a walk.
int prepareEdges() {
  int longest = 2;
  for (int edge : run.edges.numbers()) {
    run.edges[edge].regularised = 0;
    if (hasChain(edge)) longest = std::max(longest, contextOf(run.edges[edge].patch).segments.size() + 1);
  }
  for (int patch : run.patches.numbers())
    for (PatchPointRecord& point : contextOf(patch).points) point.lock = kUnlocked;
  return longest;
}

/// Links the chains of a patch's edges into one ring for each of its loops.
void closeRings(int patch) {
  // Each last segment first leads back to the start of its ring, and the next edge of the same
  // loop overwrites that link. With edges that start at segments 4 and 9, the first ends up
  // leading to 9 and the second to 4. The edges of one loop must therefore follow one another in
  // `edgesOf`.
  const MeshEdgeRecord* previous = nullptr;
  int ringStart = 0;
  for (int edge : edgesOf(patch)) {
    const MeshEdgeRecord& record = run.edges[edge];
    if (record.loop == 0) continue;
    if (previous && previous->loop == record.loop)
      contextOf(patch).segments[previous->lastSegment].next = record.firstSegment;
    else
      ringStart = record.firstSegment;
    contextOf(patch).segments[record.lastSegment].next = ringStart;
    previous = &record;
  }
}

/// The scratch of `ysyrg1`, with room for the longest edge.
struct EdgeScratch {
  SideListRow* sideList;
  CommonPoint* common;
  double* parameters;
  double* spacings;
};

/// False for a lack of memory.
bool regularisePatch(int patch, const EdgeScratch& scratch) {
  for (int edge : edgesOf(patch)) {
    // An edge whose twin was handled earlier, from the other patch, was done along with it.
    if (!hasChain(edge) || run.edges[edge].regularised != 0) continue;
    const int twin = run.edges[edge].twin;
    const int pair[] = {edge, twin != 0 && hasChain(twin) ? twin : 0};
    int counts[2] = {}, commonCount = 0, error = 0;
    if (ysyrg1(pair, counts, scratch.sideList, commonCount, scratch.common, run.mergeDistance, scratch.parameters,
               scratch.spacings, error) == 0)
      continue;
    if (error == Status::NoMemory) return false;
    ysyges(Drop::Edge, edge, patch, 0, error);
  }
  closeRings(patch);
  return true;
}

}  // namespace

int ysyrg0(const double&, MesherRunArrays& arrays, int& error) {
  const Report report = Report::icod("YSYRG0", error);

  // Held in 64 bits so that the products below cannot overflow an int.
  const std::int64_t longest = prepareEdges();
  SideListRow* sideList = claim<SideListRow>(arrays.areas[0], longest);
  CommonPoint* common = claim<CommonPoint>(arrays.areas[1], 2 * longest);
  double* measures = claim<double>(arrays.areas[2], 4 * longest);
  if (!sideList || !common || !measures) return report.fail(2, Status::NoMemory);
  const EdgeScratch scratch{sideList, common, measures, measures + 2 * longest};

  // The points that the planes lock first stay on them.
  for (bool planes : {true, false})
    for (int patch : patchesInOrder()) {
      const MeshPatchRecord& record = run.patches[patch];
      // The class puts a patch into just one of the two rounds. An edge between a plane and
      // another patch is met from the plane's side first.
      if (record.status < PatchStatus::BoundaryDone || (record.surfaceClass == SurfaceClass::Plane) != planes) continue;
      if (!regularisePatch(patch, scratch)) return report.fail(3, Status::NoMemory);
    }
  return report.ok();
}

int ysyrg1(const int* edges, int* counts, SideListRow* sideList, int& commonCount, CommonPoint* common,
           const double& bound, double* parameters, double* spacings, int& error) {
  const Report report = Report::icod("YSYRG1", error);

  const bool shared = edges[1] != 0 && edges[1] != edges[0];
  const Numbers sides = oneTo(shared ? 2 : 1);
  const auto edgeOf = [&](int side) -> MeshEdgeRecord& { return run.edges[edges[side - 1]]; };
  const auto classOf = [&](int side) { return run.patches[edgeOf(side).patch].surfaceClass; };
  const auto pointsOf = [&](int side) -> PatchPoints& { return contextOf(edgeOf(side).patch).points; };
  int patches[2] = {}, pointCounts[2] = {};
  for (int side : sides) {
    patches[side - 1] = edgeOf(side).patch;
    // Taken before the common list is built, since `ysyrg4` treats the points numbered above this
    // count as the new ones.
    pointCounts[side - 1] = pointsOf(side).size();
    counts[side - 1] = listChain(edgeOf(side), side, sideList);
  }

  // The side with the higher surface class leads, and a tie goes to the first. `ysyrg3` reads the
  // common list forwards for the master and backwards for the other.
  const int master = shared && classOf(2) > classOf(1) ? 2 : 1;
  const int other = shared && master == 1 ? 2 : 1;
  const int roles[] = {master, other};
  if ((shared ? ysyrg2(counts, sideList, roles, pointsOf(master), pointsOf(other), bound, commonCount, common,
                       parameters, spacings, error)
              : ysyr12(counts[0], sideList, pointsOf(master), bound, commonCount, common, parameters, error)) != 0)
    return report.fail(1);
  ysyr11(bound, master, other, pointsOf(master), pointsOf(other), commonCount, common, error);

  for (int side : sides) {
    MeshEdgeRecord& edge = edgeOf(side);
    PatchContext& context = contextOf(edge.patch);
    if (ysyrg3(side, master, commonCount, common, edge.firstSegment, edge.lastSegment, context.segments, context.curves,
               error) != 0)
      return report.fail(2);
  }
  // `ysyrg4` takes a tenth of this once more, so a length tolerance of 0.01 gives a reach of
  // 0.0001.
  if (shared && ysyrg4(patches, pointCounts, 0.1 * run.tolerance.length, error) != 0) return report.fail(3);

  for (int side : sides) edgeOf(side).regularised = 1;
  return report.ok();
}

int ysyrg3(const int& side, const int& master, const int& commonCount, const CommonPoint* common, int& firstSegment,
           int& lastSegment, WorkArray<PatchSegmentRecord>& segments, WorkArray<PatchCurveRecord>& curves, int& error) {
  const Report report = Report::icodUnnamed(error);

  const int curve = segments[firstSegment].curve;
  const Table<PatchSegmentRecord> chain = segments.table();
  // `left` caps the walk at the number of segments, so a broken chain cannot hold it. The old
  // records stay, marked as deleted, and the new ones follow them.
  for (int old = firstSegment, left = chain.size(); old != 0 && left > 0; --left) {
    chain[old].kind = SegmentKind::Deleted;
    old = old == lastSegment ? 0 : chain[old].next;
  }

  const int before = segments.size();
  const int added = commonCount - 1;
  if (added < 1) return report.fail(1, Status::OutOfOrder);
  if (!segments.resize(std::int64_t{before} + added)) return report.fail(1, Status::NoMemory);

  const Table<const CommonPoint> places{common, commonCount};
  const Table<PatchSegmentRecord> replacement = segments.table().slice(before + 1, added);
  const bool forward = side == master;
  for (int n : oneTo(added)) {
    // A place describes the stretch up to the next place. With 4 places the reversed side gets the
    // segments 4-3, 3-2 and 2-1, described by places 3, 2 and 1.
    const int place = forward ? n : commonCount - n;
    if (places[place].segment == CommonPoint::Segment::None) return report.fail(1, Status::OutOfOrder);
    PatchSegmentRecord& segment = replacement[n];
    segment.kind =
        places[place].segment == CommonPoint::Segment::Normal ? SegmentKind::Boundary : SegmentKind::Collapsed;
    segment.curve = curve;
    segment.start = places[forward ? place : place + 1].pointOf(side);
    segment.end = places[forward ? place + 1 : place].pointOf(side);
    // With 10 old segments and 3 new ones, 11 leads to 12, 12 to 13, and 13 to 0 until
    // `closeRings` links it.
    segment.next = n < added ? before + n + 1 : 0;
  }
  curves[curve].firstSegment = firstSegment = before + 1;
  lastSegment = before + added;
  return report.ok();
}

int ysyrg4(const int* patches, const int* pointCounts, const double& distance, int& error) {
  const Report report = Report::icod("YSYRG4", error);

  for (int side : {0, 1}) {
    const int patch = patches[side];
    // Where both sides lie in one patch, the first turn has covered its new points, and a second
    // would register them again.
    if (side == 1 && (patch == 0 || patch == patches[0])) break;
    if (ysysio(ContextMode::Load, patch, error) != 0) return report.fail(2);

    PatchPoints& points = loadedContext().points;
    for (int added : Numbers{pointCounts[side] + 1, points.size()}) {
      // `survivor` goes in by reference and may come back as another point. That one then gets the
      // agreed position, so that the patches still match there.
      const Vec3 position = points[added].position;
      int survivor = added;
      if (ysyf13(survivor, 0.1 * distance, error) != 0) return report.fail(1);
      points[survivor].position = position;
      points[survivor].evaluated = true;
    }
    if (ysysio(ContextMode::Store, patch, error) != 0) return report.fail(2);
  }
  return report.ok();
}

}  // namespace yelt
