/*
 * Works on runs, the chains of edge numbers that bound a loop: it lists their points or vertices,
 * finds and adds edges, fits loop normals and places points against boundaries. The walking itself
 * is left to EdgeChain. A loop's normal is made in layers: phmoy obtains room for the points,
 * solpmf fills it run by run through ordfac, and fitNormal derives the normal, which is stored in
 * the loop.
 */
#include "faceted/runs.h"

#include <algorithm>

#include "faceted/run_walk.h"
#include "platform/maths.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

constexpr int kBrokenRun = 1;
constexpr int kEdgeNotInLoop = 5;

Fault fitNormal(Table<const Vec3> points, const Vec3& reference, Vec3& normal) {
  int isTriangle = points.size() == 3;
  int status = 0;
  // A degenerate set is still accepted if the call leaves isTriangle at 1; the first three points
  // then give the normal.
  if (!isTriangle && platform::ynlalh(points.size(), points.data(), isTriangle, status) != 0) {
    // The offset keeps the status of this call apart from that of the plane fit below: status 12
    // becomes 700012 here and 500012 there.
    if (status != platform::MathsStatus::DegenerateSet) return {700000 + status, Status::Malformed};
    if (isTriangle != 1) return {6, kNoUsablePlane};
  }
  if (isTriangle) {
    // The reference is not consulted here: the normal follows the order of the points.
    normal = normalized(cross(points[2] - points[1], points[3] - points[1]));
    return {};
  }

  Vec3 u, v;
  int flat = 0;
  if (platform::yngcoa(points.size(), points.data(), 0.5 * pointTolerance(), u, v, flat, status) != 0)
    return {500000 + status, Status::Malformed};
  const double side = dot(cross(u, v), reference);
  if (side == 0) return {4, Status::Malformed};
  // The reference may be the same object as normal, as it is when phmoy calls, so it must be read
  // before this assignment. The normal is set even when the points then prove not flat.
  normal = side < 0 ? cross(v, u) : cross(u, v);
  return flat ? Fault{} : Fault{3, kNoUsablePlane};
}

}  // namespace

int ordfac(const PolyRun& run, const PolyEdge* edges, const Vec3* vertices, Vec3* points, int& error) {
  const Report report = Report::icod("ORDFAC", error);
  // An empty run has no first or last edge for closedStart to read.
  if (run.edgeCount < 1) return report.ok();

  const EdgeChain chain{run, edges};
  const auto write = [&](int position, int from, int) { points[position - 1] = vertices[from - 1]; };
  // Edges (1,2), (2,3), (3,1) start at 1, the end of the last edge that the first touches, and
  // give the points of 1, 2 and 3. A break leaves the points before it written.
  return chain.walk(chain.closedStart(), write) ? report.ok() : report.fail(1, kBrokenRun);
}

int phcont(const std::int16_t* run, const int& count, const PolyEdge* edges, const void*, PairList& pairs,
           PairListRoom& room, int& error) {
  const Report report = Report::icod("PHCONT", error);
  const EdgeChain chain{{run, count}, edges};
  const int total = pairs.count + chain.size();
  if (PairList::unitsFor(total) > room.capacity) return report.fail(1, Status::BadMode);
  if (total > PackedPolySolid::kMaxCount) return report.fail(1, Status::TooLarge);

  const Table<VertexEdgePair> added{pairs.entries().end(), count};
  // Each pair holds the vertex where an edge is entered and the edge number with its sign, which
  // the chain itself ignores. The far end of an open chain is therefore not listed.
  const auto write = [&](int position, int from, int) { added[position] = {word(from), run[position - 1]}; };
  if (count > 0 && !chain.walk(chain.openStart(), write)) return report.fail(2, kBrokenChain);

  // The count grows only after a complete walk, so a broken chain leaves the list at its old
  // length.
  pairs.count = word(total);
  room.used = PairList::unitsFor(total);
  return report.ok();
}

int verif5(const PolyEdge* edges, const int& edgeCount, const std::int16_t* pair, int& edge) {
  for (int number : oneTo(edgeCount)) {
    const PolyEdge& candidate = edges[number - 1];
    // Either direction matches. When nothing does, edge keeps its value.
    if (candidate.touches(pair[0]) && candidate.otherEnd(pair[0]) == pair[1]) {
      edge = number;
      return 0;
    }
  }
  return 1;
}

int phcreb(PolyEdge* edges, int& edgeCount, const int& first, const int& second, int& edge, int& error) {
  const Report report = Report::icod("PHCREB", error);
  if (first == second) return report.fail(1, Status::OutOfOrder);

  const std::int16_t pair[] = {word(first), word(second)};
  if (verif5(edges, edgeCount, pair, edge) == 0) return report.ok();
  // Tested after the search, so that a full table still yields the edges it has. The caller
  // provides the room for a new one.
  if (edgeCount >= PackedPolySolid::kMaxCount) return report.fail(2, Status::TooLarge);
  // With five edges the new one goes to index 5 and gets number 6.
  edges[edgeCount] = {pair[0], pair[1], 0};
  edge = ++edgeCount;
  return report.ok();
}

int solpmf(PolyLoop& loop, PolyLoop&, const Vec3& reference, Vec3* work, const Vec3* vertices, const PolyEdge* edges,
           int& error) {
  const Report report = Report::icod("SOLPMF", error);
  int count = 0;
  for (const PolyRun& run : loop.runs()) {
    // The runs lie one behind another in work, which needs a point for each edge of the loop.
    if (ordfac(run, edges, vertices, work + count, error) != 0) return report.fail(1, Status::BadTopology);
    count += run.edgeCount;
  }
  return report.finish(fitNormal({work, count}, reference, loop.normal));
}

int phmoy(const Vec3* vertices, const int&, const PolyEdge* edges, const int&, PolyLoop& loop, PolyLoop&, double& nx,
          double& ny, double& nz, const void*, int& error) {
  const Report report = Report::icod("PHMOYL", error);
  // A point for each word of the runs but their counts: padding included, a loop with eight or more takes a work array.
  ScratchArray<Vec3, 7> points;
  const int edgeWords = kWordsPerUnit * (loop.units - PolyLoop::kHeadUnits) - loop.runCount;
  // Taking the larger count covers each point that solpmf writes, even if the loop's units allow
  // for fewer.
  if (!points.obtain(std::max(edgeWords, edgeCountOf(loop)))) return report.fail(1, Status::NoMemory);

  solpmf(loop, loop, loop.normal, points.data(), vertices, edges, error);
  // A positive error stops here and leaves nx, ny and nz alone; a negative one still hands over
  // the loop's normal before the failure is returned.
  if (error > 0) return report.fail(2);
  nx = loop.normal.x;
  ny = loop.normal.y;
  nz = loop.normal.z;
  return error < 0 ? report.failSilently(kNoUsablePlane) : report.ok();
}

int facpoz(const Vec3& point, const int& runCount, const std::int16_t* vertexLists, const Vec3* vertices, void* scratch,
           const double& tolerance, int& position, int& error) {
  using namespace platform::PointPosition;
  position = Inside;
  for (int run = 1; run <= runCount && position == Inside; ++run) {
    // Each list is a count followed by its vertex numbers: 4 1 2 3 4 3 5 6 7 is an outer ring of
    // four and a hole of three.
    const int count = *vertexLists++;
    const int found = platform::plcopt(&point.x, vertexLists, count, 3, &vertices->x, scratch, tolerance);
    if (found == OnBoundary) position = OnBoundary;
    // The first list is the outer boundary and the others are holes, so being inside one of those
    // means outside the face.
    if (found == (run == 1 ? Outside : Inside)) position = Outside;
    vertexLists += count;
  }
  error = Status::Ok;
  return 0;
}

int sovmat(const int& edge, const PackedPolySolid& solid, const PackedPolySolid&, const int& loopUnit, Vec3& inward,
           int& error) {
  const Report report = Report::errorOnly("SOVMAT", error);
  const PolyLoop& loop = solid.atUnit<PolyLoop>(loopUnit);
  for (const PolyRun& run : loop.runs()) {
    const EdgeChain chain{run, solid.edges().data()};
    for (int position : chain.positions()) {
      // The run's numbers are compared without sign, so edge must be positive. The first
      // occurrence in the loop decides.
      if (chain.number(position) != edge) continue;
      const Vec3 along = solid.vertices()[chain.edge(position).b] - solid.vertices()[chain.edge(position).a];
      // The normal crossed with the direction of travel points to the left of the edge: (0, 0, 1)
      // and (1, 0, 0) give (0, 1, 0). The result is not scaled to unit length.
      inward = cross(loop.normal, chain.isBackward(position) ? -along : along);
      return report.ok();
    }
  }
  return report.fail(0, kEdgeNotInLoop);
}

}  // namespace yelt
