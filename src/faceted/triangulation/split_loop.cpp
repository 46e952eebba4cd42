/*
 * Cuts a loop of a packed solid into triangles and puts one record for each in its place, with a
 * last one for corners that could not be cut. A LoopSplitter serves one call: it may fit a mean
 * plane, lets trian3 cut ears into a work table under ever finer tolerances, checks a partial
 * result, makes room in the solid and writes the records. No record moves until makeRoom has
 * passed its checks. The new edges must have their numbers in the solid before writeLoops can name
 * them.
 */
#include "faceted/triangulation/split_loop.h"

#include <algorithm>
#include <cstring>

#include "faceted/loose_array.h"
#include "faceted/run_walk.h"
#include "faceted/runs.h"
#include "faceted/triangulation/ear_clipping.h"
#include "faceted/triangulation/loop_triangles.h"
#include "faceted/walkers.h"
#include "platform/maths.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using namespace TriangulationStatus;
using Unit = std::uint64_t;

constexpr int kLoopTooLong = 62;
constexpr int kTooManyEdges = 63;
constexpr int kNoMeanPlane = 64;
constexpr int kDiagonalMark = 2;
constexpr int kTriangleUnits = PolyLoop::unitsFor(1, 3);
constexpr Fault kNoMemory{7, Status::NoMemory};

// Besides the plane test, the variant decides the tolerances, the projections that trian3 may try,
// and whether a partial result is kept.
enum class Variant { IfWarped, Always, KeepingPartial };

/// Whether the records of the split are written, or the loop is only tried.
enum class Outcome { Written, Tried };

// The solid and the work table may both move when they grow, so the class keeps unit numbers and
// fetches records anew through `solid()`, `loop()` and `table()`. A reference taken before a
// `reserve` must not be used after it.
class LoopSplitter {
 public:
  LoopSplitter(Variant variant, SolidArray array, int loopUnit, int faceUnit, TriangulationTables& tables,
               Outcome outcome = Outcome::Written)
      : variant_(variant),
        outcome_(outcome),
        array_(array),
        loopUnit_(loopUnit),
        faceUnit_(faceUnit),
        tables_(tables),
        result_(platform::data, tables.triangles) {}

  // `count` is set first, so a triangle, a flat loop and a failure before the writing all answer
  // 1, with the other two outputs untouched.
  Fault run(int& lastLoopUnit, int& totalUnits, int& count) {
    count = 1;
    if (loop().units == kTriangleUnits) return {};
    // The proposals for edges and triangles are narrowed to 16 bits in `attempt`. Testing the
    // edges is enough: for n of 2 or more, 2n - 4 is at most 3n - 6, and below that both are
    // raised to 0.
    if (proposedEdgeRoom() > PackedPolySolid::kMaxCount) return {1, kLoopTooLong};

    if (variant_ != Variant::KeepingPartial) {
      double deviation = 0;
      if (const Fault fault = fitPlane(deviation)) return fault;
      if (variant_ == Variant::IfWarped && deviation <= 0.5 * pointTolerance()) {
        loop().normal = planeNormal_;
        return {};
      }
    }

    if (const Fault fault = triangulate()) return fault;
    // `triangulate` also succeeds when it gave up but has ears to keep; `rest_` is then not empty.
    // The fault waits in `giveUp_` and is returned after the writing if more than three corners
    // are left.
    if (!rest_.empty())
      if (const Fault fault = checkTrianglesLieInside()) return fault;
    if (const Fault fault = makeRoom()) return fault;
    if (outcome_ == Outcome::Tried) return rest_.size() > 3 ? giveUp_ : Fault{};
    lastLoopUnit = writeLoops();
    totalUnits = solid().units();
    count = loopCount();
    return rest_.size() > 3 ? giveUp_ : Fault{};
  }

 private:
  PackedPolySolid& solid() const { return array_.solid(); }
  PolyLoop& loop() const { return solid().atUnit<PolyLoop>(loopUnit_); }
  // The corners in `rest_` carry negated vertices, hence the absolute value.
  const Vec3& pointOf(const VertexEdgePair& corner) const { return solid().vertices()[std::abs(corner.vertex)]; }
  LoopTriangleTable& table() const { return *reinterpret_cast<LoopTriangleTable*>(result_.data()); }
  int loopCount() const { return table().triangleCount + !rest_.empty(); }

  /// The words of the loop record that can hold an edge.
  int edgeWords() const { return 4 * (loop().units - PolyLoop::kHeadUnits) - loop().runCount; }
  // A planar triangulation of n points has at most 3n - 6 edges and 2n - 4 triangles. The words
  // that can hold an edge, padding included, serve as n: two units after the head and one run give
  // 4 * 2 - 1 = 7, so 15 edges and, in `attempt`, 10 triangles.
  int proposedEdgeRoom() const { return 3 * edgeWords() - 6; }

  // Sides are taken from a to b, whichever way the run passes them. Edge numbers serve as indexes
  // as they stand, so the run must not hold negated ones.
  template <class Visit>
  void forEachSide(Visit visit) const {
    const Table<const Vec3> vertices = solid().vertices();
    const Table<const PolyEdge> edges = solid().edges();
    for (const PolyRun& run : loop().runs())
      for (int edge : run.edges()) visit(vertices[edges[edge].a], vertices[edges[edge].b]);
  }

  // Both ends of each edge are passed on, so a corner shared by two edges counts twice: a square
  // gives eight points.
  Fault fitPlane(double& deviation) {
    ScratchArray<Vec3, 64> ends;
    const int count = 2 * edgeCountOf(loop());
    if (!ends.obtain(count)) return kNoMemory;
    Vec3* end = ends.data();
    forEachSide([&](const Vec3& a, const Vec3& b) {
      *end++ = a;
      *end++ = b;
    });
    double offset = 0;
    if (platform::plmoyn(&ends.data()->x, 3, count, pointTolerance(), planeNormal_.x, planeNormal_.y, planeNormal_.z,
                         offset, deviation) != 0)
      return {9, kNoMeanPlane};
    // A fitted plane has no preferred side. The normal is turned to the loop's side, since it may
    // replace the loop's own and later decides which triangles are reversed.
    if (dot(planeNormal_, loop().normal) < 0) planeNormal_ = -planeNormal_;
    return {};
  }

  void chooseTolerances() {
    double shortestSquared = largeValue() * largeValue();
    forEachSide(
        [&](const Vec3& a, const Vec3& b) { shortestSquared = std::min(shortestSquared, squaredDistance(a, b)); });
    // The limit stays below the shortest side, or that side itself would count as too short.
    // Projection along an axis can shrink a length in the plane by as much as the normal's
    // component there: with normal (0, 0.6, 0.8), a shortest side of 0.01 and a larger model
    // tolerance, a warped loop gets 0.8 * 0.01 * 0.8 = 0.0064.
    const double side = 0.8 * std::sqrt(shortestSquared);
    const double shrinkage = largestComponent(loop().normal);
    if (variant_ == Variant::IfWarped) {
      shortest_ = {std::min(modelTolerance(), side) * shrinkage};
      flattest_ = {4.5 * pointTolerance() * shrinkage};
    } else {
      shortest_ = {0.8 * shrinkage * std::min(pointTolerance(), side)};
      flattest_ = {pointTolerance() * shrinkage};
    }
  }

  // Only TooCoarse is worth another attempt, and there are at most `kRetries` of those after the
  // first. Giving up comes before a new attempt clears the table, so the ears of the last one are
  // still there to keep.
  Fault triangulate() {
    chooseTolerances();
    for (int retry = 0;; ++retry) {
      const int status = attempt();
      if (status == Status::Ok) return {};
      if (status == Status::NoMemory) return kNoMemory;
      if (status != TooCoarse) return {5, Status::Malformed};
      if (retry == triangulation::kRetries) return giveUp(5);
      if (!triangulation::refine(shortest_, flattest_, 0.9, 1e-12)) return giveUp(4);
    }
  }

  int attempt() {
    const auto edgeRoom = word(std::max(proposedEdgeRoom(), 0));
    const auto triangleRoom = word(std::max(2 * edgeWords() - 4, 0));
    if (!result_.reserve(LoopTriangleTable::unitsFor(edgeRoom, triangleRoom))) return Status::NoMemory;
    table() = {.edgeRoom = edgeRoom, .triangleRoom = triangleRoom};

    const int mode = variant_ == Variant::KeepingPartial ? ProjectionMode::BestOnly : ProjectionMode::AllThree;
    // `status` outlives each round because NeedsRoom must be handed back to trian3, which then
    // goes on instead of starting again.
    for (int status = Status::Ok;;) {
      trian3(solid().vertices().data(), solid().vertexCount, solid().edges().data(), edgeCountOf(loop()), loop(),
             loop(), shortest_, flattest_, platform::data, tables_.runContours, tables_.runIndex, tables_.clipContour,
             table(), result_.capacity(), status, mode);
      if (status != NeedsRoom) return status;
      // The doubling is done in 64 bits, as twice a large capacity could overflow an int.
      if (!result_.reserve(2 * std::int64_t{result_.capacity()})) return Status::NoMemory;
    }
  }

  /// Fails, unless there are ears worth keeping.
  Fault giveUp(int step) {
    giveUp_ = {step, Status::Malformed};
    if (variant_ != Variant::KeepingPartial) return giveUp_;
    if (table().triangleCount == 0) return {5, Status::Malformed};
    // This is a view into the clip area, not a copy, so trian3 must not run on these tables again
    // before the rest is written.
    rest_ = CallerArea<PairList>{platform::data, tables_.clipContour, Origin::OneBelow}.data()->entries();
    return {};
  }

  /// A contour that cannot be finished may cross itself, and then its ears may lie anywhere. Three corners that are
  /// left stand as one more triangle, which the ears could not cut: it must turn the loop's way and lie inside too.
  Fault checkTrianglesLieInside() const {
    ScratchArray<std::int16_t, 128> lists;
    // sofpt1 writes one count for each run and one vertex for each edge: a square with a
    // triangular hole takes 2 + 7 = 9 words.
    if (!lists.obtain(loop().runCount + edgeCountOf(loop()))) return kNoMemory;
    int error = 0;
    if (sofpt1(loop(), solid().edges().data(), lists.data(), error) != 0) return {2, Status::Malformed};
    const auto liesInside = [&](const VertexEdgePair* corners) {
      // The centroid stands for the whole triangle. The tolerance is the one that the last
      // refinement left, and a position other than Inside, such as on the boundary, is refused.
      const Vec3 centroid = (pointOf(corners[0]) + pointOf(corners[1]) + pointOf(corners[2])) / 3;
      int position = 0;
      if (facpoz(centroid, loop().runCount, lists.data(), solid().vertices().data(), nullptr, flattest_.value, position,
                 error) != 0)
        return Fault{3, Status::Malformed};
      return position == platform::PointPosition::Inside ? Fault{} : Fault{6, Status::Malformed};
    };
    for (const auto& [corners, spare] : table().triangles())
      if (const Fault fault = liesInside(corners)) return fault;
    if (rest_.size() != 3) return {};
    const VertexEdgePair* last = rest_.data();
    const Vec3 turn = cross(pointOf(last[1]) - pointOf(last[0]), pointOf(last[2]) - pointOf(last[1]));
    // Written as a negation so that a NaN is refused along with a zero or backward turn.
    if (!(dot(turn, loop().normal) > 0)) return {6, Status::Malformed};
    return liesInside(last);
  }

  /// Shifts what follows the loop to fit the new records, and appends the new edges. A loop that is only tried gets the
  /// same checks, and the solid the same room, but stays as it is.
  Fault makeRoom() {
    const Table<LoopTriangleEdge> edges = table().edges();
    const int oldEdges = solid().edgeCount;
    const int newEdges = static_cast<int>(
        std::count_if(edges.begin(), edges.end(), [](const LoopTriangleEdge& edge) { return edge.solidEdge == 0; }));
    // The number of a new edge is stored in 16 bits, so the total is tested before any is given
    // out.
    if (oldEdges + newEdges > PackedPolySolid::kMaxCount) return {8, kTooManyEdges};

    const int oldUnits = loop().units;
    const int newUnits =
        kTriangleUnits * table().triangleCount + (rest_.empty() ? 0 : PolyLoop::unitsFor(1, rest_.size()));
    const int growth = newUnits - oldUnits;
    if (solid().atUnit<PolyFace>(faceUnit_).units + growth > PackedPolySolid::kMaxCount) return {6, kLoopTooLong};
    // An edge is counted as three 16-bit words, four to a unit, so 10 old edges count as 30 / 4 =
    // 7 units.
    if (!array_.reserve(solid().edgeTableUnit + 3 * oldEdges / 4 + PackedPolySolid::edgeTableUnits(newEdges) + growth))
      return kNoMemory;
    if (outcome_ == Outcome::Tried) return {};

    // The pointer is taken after `reserve`, which may have moved the solid.
    Unit* first = &solid().atUnit<Unit>(loopUnit_);
    // The tail must move while `units()` still gives the old length. With the loop at unit 20, 5
    // units long, in a solid of 100, units 25 to 100 move: 100 + 1 - 20 - 5 = 76.
    solcop(first + oldUnits, (solid().units() + 1 - loopUnit_ - oldUnits) * kUnitBytes, first + newUnits);
    // sofapr also searches the words after a loop's last run, so numbers left over from the old
    // record would be found as uses of an edge.
    std::fill_n(first, newUnits, Unit{0});
    solid().edgeTableUnit += growth;
    PolyFace& face = solid().atUnit<PolyFace>(faceUnit_);
    face.units = word(face.units + growth);
    // One record goes and `loopCount()` come: a square cut in two adds one loop to its face.
    face.loopCount = word(face.loopCount + loopCount() - 1);
    appendEdges();
    return {};
  }

  // Each new number is also stored in the work table, where `writeLoop` looks it up. The count is
  // raised first, so that `back()` is the new slot.
  void appendEdges() {
    for (LoopTriangleEdge& edge : table().edges()) {
      if (edge.solidEdge != 0) continue;
      edge.solidEdge = ++solid().edgeCount;
      solid().edges().back() = {edge.a, edge.b, kDiagonalMark};
    }
    std::fill(reinterpret_cast<std::byte*>(solid().edges().end()), &solid().atUnit<std::byte>(solid().units() + 1),
              std::byte{0});
  }

  /// Returns the unit of the last.
  int writeLoops() {
    // The records lie end to end and fill exactly the units that `makeRoom` counted. The rest
    // comes after the triangles, so its unit is the one returned.
    int next = loopUnit_, last = loopUnit_;
    const auto append = [&](Table<const VertexEdgePair> corners) {
      last = next;
      next += writeLoop(corners, solid().atUnit<PolyLoop>(last));
    };
    for (const LoopTriangle& triangle : table().triangles()) append({triangle.corners, 3});
    if (!rest_.empty()) append(rest_);
    return last;
  }

  /// Returns the record's length.
  int writeLoop(Table<const VertexEdgePair> corners, PolyLoop& record) const {
    record.units = word(PolyLoop::unitsFor(1, corners.size()));
    record.runCount = 1;
    record.normal =
        normalized(cross(pointOf(corners[2]) - pointOf(corners[1]), pointOf(corners[3]) - pointOf(corners[2])));
    PolyRun& run = record.runs().nth(1);
    run.edgeCount = word(corners.size());
    // A corner's `edge` is an index in the work table, not an edge number of the solid, and has to
    // be translated.
    for (int corner : corners.numbers()) run.edges()[corner] = table().edges()[corners[corner].edge].solidEdge;

    // On a warped loop a triangle may face away from the mean plane. Its normal is negated and its
    // travel reversed together, so that they still agree: edges 5, 6, 7 become 7, 6, 5.
    if (variant_ == Variant::IfWarped && dot(record.normal, planeNormal_) < 0) {
      record.normal = -record.normal;
      std::swap(run.edges()[1], run.edges()[3]);
    }
    return record.units;
  }

  Variant variant_;
  Outcome outcome_;
  SolidArray array_;
  int loopUnit_;
  int faceUnit_;
  TriangulationTables& tables_;
  CallerArea<Unit> result_;
  Vec3 planeNormal_;
  RetryTolerance shortest_{0};
  RetryTolerance flattest_{0};
  Table<const VertexEdgePair> rest_;  ///< of a partial result
  Fault giveUp_;
};

}  // namespace

int scatri(void* base, void*, std::int64_t& start, int& handle, int& capacity, int& loopUnit, const int& faceUnit,
           int& totalUnits, int& count, int& error) {
  ScopedTriangulationTables tables;
  LoopSplitter splitter{Variant::IfWarped, {base, start, handle, capacity}, loopUnit, faceUnit, tables};
  return Report::icod("SCATRI", error).finish(splitter.run(loopUnit, totalUnits, count));
}

int scatr0(void* base, void*, std::int64_t& start, int& handle, int& capacity, int& loopUnit, const int& faceUnit,
           int& totalUnits, int& count, int& error) {
  ScopedTriangulationTables tables;
  LoopSplitter splitter{Variant::Always, {base, start, handle, capacity}, loopUnit, faceUnit, tables};
  return Report::icod("SCATR0", error).finish(splitter.run(loopUnit, totalUnits, count));
}

int scatr1(void* base, void*, std::int64_t& start, int& handle, int& capacity, int& loopUnit, const int& faceUnit,
           int& totalUnits, int& count, TriangulationTables& tables, int& error) {
  LoopSplitter splitter{Variant::KeepingPartial, {base, start, handle, capacity}, loopUnit, faceUnit, tables};
  return Report::icod("SCATR1", error).finish(splitter.run(loopUnit, totalUnits, count));
}

// The unit is taken by value and the other outputs are local, so the caller learns just the error
// and any change of the solid's place or capacity.
int trySplittingLoop(void* base, std::int64_t& start, int& handle, int& capacity, int loopUnit, int faceUnit,
                     TriangulationTables& tables, int& error) {
  LoopSplitter splitter{Variant::KeepingPartial, {base, start, handle, capacity}, loopUnit, faceUnit, tables,
                        Outcome::Tried};
  int totalUnits = 0, count = 0;
  return Report::icod("SCATR1", error).finish(splitter.run(loopUnit, totalUnits, count));
}

}  // namespace yelt
