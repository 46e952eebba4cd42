#include "faceted/triangulation/loop_triangles.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

#include "faceted/run_walk.h"
#include "faceted/runs.h"
#include "faceted/triangulation/ear_clipping.h"
#include "faceted/triangulation/hole_bridges.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using namespace triangulation;
using namespace TriangulationStatus;

constexpr int kMaxCount = PackedPolySolid::kMaxCount;

/// Whether the last call ended for lack of room. Resuming needs no more: the same work gives the same triangles.
bool stoppedForRoom = false;

/// Numbers the edges of a contour and of its ears, and notes which triangles lie along each. The records are laid out
/// in tables sized once for the most that a contour and its ears can make.
class TriangleRecorder {
 public:
  /// The contour's edge numbers become indexes of records. The two passes of a bridge share one.
  explicit TriangleRecorder(PairList& contour)
      : contour_(contour.entries()),
        edges_(2 * std::size_t(contour_.size()) + 1),
        nextInBucket_(edges_.size()),
        firstInBucket_(std::bit_ceil(edges_.size())) {
    for (int corner : contour_.numbers()) {
      VertexEdgePair& entry = contour_[corner];
      const int end = contour_[corner < contour_.size() ? corner + 1 : 1].vertex;
      entry.edge = word(entry.edge > 0 ? add(entry.edge, entry.vertex, end) : findOrAdd(entry.vertex, end));
    }
  }

  /// Returns 0, Impossible when an edge would get a triangle too many, or 36 when the records cannot be numbered.
  /// What was recorded up to an edge that proved full stays, to be written as it stands: the ear that found it is
  /// counted, its triangle in the slots of the sides before that edge.
  int record(const std::vector<Ear>& ears) {
    if (edgeCount_ + std::ssize(ears) > kMaxCount) return Status::NoMemory;
    // Each ear adds at most its closing side.
    if (const std::size_t most = std::size_t(edgeCount_) + ears.size(); most > edges_.size()) {
      edges_.resize(most);
      nextInBucket_.resize(most);
    }
    triangles_.resize(std::size_t(triangleCount_) + ears.size());
    for (const Ear& ear : ears) {
      VertexEdgePair& before = contour_[ear.before];
      const VertexEdgePair& after = contour_[ear.after];
      // The last ear closes on the contour's own third side. Along a slit, the first record with the same ends may be
      // that of the other side, which already borders a triangle.
      const bool isLast = triangleCount_ + 3 == contour_.size();
      // Written in place: a record put together beside the table and copied in whole makes the copy wait.
      LoopTriangle& triangle = triangles_[triangleCount_++];
      triangle.corners[0] = before;
      triangle.corners[1] = contour_[ear.tip];
      triangle.corners[2] = {after.vertex, 0};
      // The closing side is looked for, or made, once both contour sides have taken the triangle.
      for (const VertexEdgePair& corner : {triangle.corners[0], triangle.corners[1]})
        if (!attach(edges_[corner.edge - 1], word(triangleCount_))) return Impossible;
      const std::int16_t closing = isLast ? after.edge : word(findOrAdd(before.vertex, after.vertex));
      triangle.corners[2].edge = closing;
      if (!attach(edges_[closing - 1], word(triangleCount_))) return Impossible;
      before.edge = closing;
    }
    return Status::Ok;
  }

  int triangleCount() const { return triangleCount_; }

  /// False when the table, of `room` units, is too short. The room for triangles is the caller's and stays as it is;
  /// the table must still hold every triangle, should there be more.
  bool write(LoopTriangleTable& table, int room) const {
    int edgeRoom = std::max<int>(table.edgeRoom, 1);
    while (edgeRoom < edgeCount_) edgeRoom = std::min(2 * edgeRoom, kMaxCount);
    const std::int16_t triangleRoom = table.triangleRoom;
    if (LoopTriangleTable::unitsFor(edgeRoom, std::max<int>(triangleRoom, triangleCount_)) > room) return false;

    table = {.edgeUnit = LoopTriangleTable::kHeadUnits + 1,
             .triangleUnit = LoopTriangleTable::unitsFor(edgeRoom, 0) + 1,
             .edgeCount = word(edgeCount_),
             .edgeRoom = word(edgeRoom),
             .triangleCount = word(triangleCount_),
             .triangleRoom = triangleRoom};
    std::copy_n(edges_.begin(), edgeCount_, table.edges().begin());
    std::copy_n(triangles_.begin(), triangleCount_, table.triangles().begin());
    return true;
  }

 private:
  static bool attach(LoopTriangleEdge& edge, std::int16_t triangle) {
    const int used = (edge.triangles[0] != 0) + (edge.triangles[1] != 0);
    if (used == (edge.solidEdge != 0 ? 1 : 2)) return false;
    edge.triangles[used] = triangle;
    return true;
  }

  // Every edge with the same two ends falls in one bucket, so the number of buckets does not change which of them a
  // search finds.
  int& bucketOf(int a, int b) {
    const auto hash = static_cast<std::uint32_t>(std::min(a, b)) * 2654435761u + static_cast<std::uint32_t>(a ^ b);
    return firstInBucket_[hash & static_cast<std::uint32_t>(firstInBucket_.size() - 1)];
  }

  int add(int solidEdge, int a, int b) {
    const int index = ++edgeCount_;
    edges_[index - 1] = {word(index), word(solidEdge), word(a), word(b), {}, {}};
    nextInBucket_[index - 1] = std::exchange(bucketOf(a, b), index);
    return index;
  }

  /// Of several edges with these two ends, as a contour that runs along one side more than once has them, the first
  /// in record order. A bucket lists the latest first.
  int findOrAdd(int a, int b) {
    int first = 0;
    for (int index = bucketOf(a, b); index != 0; index = nextInBucket_[index - 1]) {
      const LoopTriangleEdge& edge = edges_[index - 1];
      if ((edge.a == a && edge.b == b) || (edge.a == b && edge.b == a)) first = index;
    }
    return first != 0 ? first : add(0, a, b);
  }

  Table<VertexEdgePair> contour_;
  std::vector<LoopTriangleEdge> edges_;  ///< the first `edgeCount_` are in use
  std::vector<int> nextInBucket_;
  std::vector<int> firstInBucket_;  ///< the edges hashed by their ends, as chains of indexes; a power of 2 of them
  std::vector<LoopTriangle> triangles_;
  int edgeCount_ = 0;
  int triangleCount_ = 0;
};

/// Returns 0, or the status with which the attempt in this plane ends.
int mergeRuns(const Vec3* vertices, const PolyLoop& loop, const RunSlot* slots, const PairList& runContours,
              const AxisProjection& view, RetryTolerance& shortest, PairList& clip) {
  clip.count = loop.runs().nth(1).edgeCount;
  clip.unitsUsed = word(PairList::unitsFor(clip.count));
  std::copy_n(runContours.entries().begin(), clip.count, clip.entries().begin());
  if (loop.runCount == 1) return Status::Ok;

  const double tolerance = std::max(1e-15, 0.5 * shortest.value * view.shrinkage(loop.normal));
  int error = 0;
  crecomo(vertices, nullptr, loop, slots, runContours, clip, shortest, tolerance, view.sign, view.u, view.v, error);
  if (error == Status::Ok || error == TooCoarse) return error;
  return error == Impossible || error == DegenerateEdge ? Impossible : Status::NoMemory;
}

/// Cuts the ears of the merged contour in one plane and records them.
int clipAndRecord(const Vec3* vertices, const AxisProjection& view, RetryTolerance& shortest, RetryTolerance& flattest,
                  PairList& clip, LoopTriangleTable& result, int room) {
  const RetryTolerance shortestBefore = shortest, flattestBefore = flattest;
  const Clipping clipping = clipEars(clip, vertices, view, {shortest, flattest, flattest.value});
  TriangleRecorder recorder{clip};
  // An edge with a triangle too many ends the triangulation at the ear that found it. The table shows how far it got,
  // and the tolerances and the contour are as that ear found them: the ears the clipping met after it are undone by
  // clipping again up to it, which only a failure pays for.
  if (const int status = recorder.record(clipping.ears); status != Status::Ok) {
    if (status != Impossible) return status;
    shortest = shortestBefore;
    flattest = flattestBefore;
    keepRest(clip, clipEars(clip, vertices, view, {shortest, flattest, flattest.value}, recorder.triangleCount()));
    clip.unitsUsed = word(PairList::unitsFor(clip.count));
    return recorder.write(result, room) ? Impossible : NeedsRoom;
  }
  if (!recorder.write(result, room)) return NeedsRoom;
  keepRest(clip, clipping);
  clip.unitsUsed = word(PairList::unitsFor(clip.count));
  return clipping.isComplete() ? Status::Ok : TooCoarse;
}

/// The three work areas, each a list of units behind a head.
class RunTables {
 public:
  RunTables(const void* base, WorkAreaDescriptor& contours, WorkAreaDescriptor& index, WorkAreaDescriptor& clip)
      : contours_(base, contours, Origin::OneBelow),
        index_(base, index, Origin::OneBelow),
        clip_(base, clip, Origin::OneBelow) {}

  PairList& contours() { return *contours_.data(); }
  RunSlot* index() { return index_.data(); }
  PairList& clip() { return *clip_.data(); }

  /// Lists the runs of a loop; returns 0 or the status of the triangulation.
  int fill(const PolyLoop& loop, const PolyEdge* edges) {
    const int pairs = edgeCountOf(loop);
    const int clipUnits = PairList::unitsFor(pairs) + loop.runCount - 1;
    if (loop.runCount < 1) return Impossible;
    if (loop.runCount >= kMaxCount || 2 * pairs > kMaxCount || clipUnits > kMaxCount) return Status::NoMemory;
    if (!provide(index_, loop.runCount + 1) || !provide(contours_, PairList::unitsFor(pairs)) ||
        !provide(clip_, clipUnits))
      return Status::NoMemory;

    RunSlot* slot = index();
    *slot = {{word(std::min(index_.capacity(), kMaxCount)), 1, 0}, 0};
    contours() = {};
    clip() = {};
    clip().capacity = word(std::min(clip_.capacity(), kMaxCount));
    PairListRoom room{contours_.capacity(), 1};
    for (const PolyRun& run : loop.runs()) {
      *++slot = {{2, 0, 0}, word(2 * contours().count)};
      int error = 0;
      if (phcont(run.edges().data(), run.edgeCount, edges, nullptr, contours(), room, error) != 0)
        return error == kBrokenChain ? Impossible : TooCoarse;
    }
    return Status::Ok;
  }

 private:
  template <class Unit>
  static bool provide(CallerArea<Unit>& area, int units) {
    constexpr int kFirstCapacity = 512;
    return area.capacity() >= units || area.reserve(std::max(units, kFirstCapacity));
  }

  CallerArea<PairList> contours_;
  CallerArea<RunSlot> index_;
  CallerArea<PairList> clip_;
};

}  // namespace

void trian3(const Vec3* vertices, const int& vertexCount, const PolyEdge* edges, const int& loopEdgeCount,
            const PolyLoop& loop, const PolyLoop&, RetryTolerance& shortest, RetryTolerance& flattest, const void* base,
            WorkAreaDescriptor& runContours, WorkAreaDescriptor& runIndex, WorkAreaDescriptor& clip,
            LoopTriangleTable& result, const int& room, int& status, const int& mode) {
  RunTables tables{base, runContours, runIndex, clip};
  const bool resumes = status == NeedsRoom && stoppedForRoom;
  if (!resumes) {
    stoppedForRoom = false;
    status = status == Status::Ok ? tables.fill(loop, edges) : TooCoarse;
    if (status != Status::Ok) return;
  }
  trian0(vertices, vertexCount, edges, loopEdgeCount, loop, loop, tables.index(), tables.contours(), shortest, flattest,
         tables.clip(), status, mode, result, room);
}

void trian0(const Vec3* vertices, const int&, const PolyEdge*, const int&, const PolyLoop& loop, const PolyLoop&,
            const RunSlot* runIndex, const PairList& runContours, RetryTolerance& shortest, RetryTolerance& flattest,
            PairList& clip, int& status, const int& mode, LoopTriangleTable& result, const int& room) {
  const auto triangulate = [&] {
    if (status == NeedsRoom && !stoppedForRoom) return TooCoarse;
    int outcome = 0;
    const ProjectionChoice views{loop.normal, mode == ProjectionMode::AllThree, outcome};
    if (outcome != 0) return Impossible;

    for (const AxisProjection& view : views) {
      outcome = mergeRuns(vertices, loop, runIndex + 1, runContours, view, shortest, clip);
      if (outcome == Impossible && views.isFallback(view)) outcome = TooCoarse;
      if (outcome == Status::Ok) outcome = clipAndRecord(vertices, view, shortest, flattest, clip, result, room);
      if (outcome != TooCoarse) break;
    }
    return outcome;
  };
  try {
    status = triangulate();
  } catch (const std::bad_alloc&) {
    status = Status::NoMemory;
  }
  stoppedForRoom = status == NeedsRoom;
}

}  // namespace yelt
