/*
 * Splits an edge at a new vertex and enters the second half in the loops that use the edge. The
 * five entries differ only in the Variant they fill in and share one path: splitEdge checks the
 * input, extends the vertex and edge tables and shortens the old edge, enterNewEdge finds the
 * uses, and plcb2f puts the new number into each run. The uses are looked up after the tables have
 * grown, because that growth moves the loops. A failure while the runs are being edited leaves the
 * tables already extended.
 */
#include "faceted/cut/split_edge.h"

#include <algorithm>
#include <climits>
#include <span>

#include "faceted/addresses.h"
#include "faceted/cut/record_edits.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {
namespace {

constexpr int kLooseEdge = 1;
constexpr int kEdgeWithoutLength = 101;
constexpr int kOffTheLine = 102;
constexpr int kBeyondTheEnds = 103;
constexpr int kBrokenRun = 401;

constexpr int kLoopsPerEdge = 2;

/// What the entries differ in.
struct Variant {
  const Vec3* point = nullptr;  ///< none: the caller supplies the vertex
  bool testsPoint = false;
  // An entry sets one of these two: foundLoops receives the places where the edge was found,
  // givenLoops names the places to edit.
  LoopPlace* foundLoops = nullptr;
  const LoopPlace* givenLoops = nullptr;
  std::uint64_t* edgeValues = nullptr;
};

// The length is tested first, as it is the divisor of t. For an edge from (0, 0, 0) to (10, 0, 0),
// the point (4, 0, 0) gives t = 40 / 100 = 0.4 and passes, while (12, 0, 0) gives 1.2 and lies
// beyond the ends.
int checkPointInside(const Vec3& point, const Vec3& a, const Vec3& b) {
  if (squaredDistance(a, b) <= squaredTolerance()) return kEdgeWithoutLength;
  const double t = dot(point - a, b - a) / squaredDistance(a, b);
  if (squaredDistance(between(a, b, t), point) > squaredTolerance()) return kOffTheLine;
  return t > 0 && t < 1 ? Status::Ok : kBeyondTheEnds;
}

// The vertices end where the faces begin, so the room is made there, and every face, loop and edge
// record moves up. The count is raised only after that, so that back() is the new entry.
void appendVertex(PackedPolySolid& solid, const Vec3& point) {
  cut::insertUnits(solid, solid.firstFaceUnit(), sizeof(Vec3) / kUnitBytes);
  ++solid.vertexCount;
  solid.vertices().back() = point;
}

/// The uses of an edge that are to take the new edge, at most one a loop place.
struct ChosenUses {
  EdgeUse uses[kLoopsPerEdge];
  int count = 0;
};

/// Picks the uses that lie in the given loops, in record order. A loop that is named twice uses the edge twice.
int selectUses(const PackedPolySolid& solid, const LoopPlace* loops, std::span<const EdgeUse> uses,
               ChosenUses& chosen) {
  // Indices of the uses already picked, so that a loop named twice gets its second use and not the
  // first again.
  std::size_t taken[kLoopsPerEdge];
  for (const LoopPlace& place : Table<const LoopPlace>{loops, kLoopsPerEdge}) {
    // A face number of 0 marks an unused place, as enterNewEdge writes it when an edge has fewer
    // than two uses.
    if (place.face == 0) continue;
    int loopUnit = 0, faceUnit = 0, error = 0;
    if (pladfa(solid, place.face, place.loop, loopUnit, faceUnit, error) != 0) return error;
    std::size_t use = 0;
    while (use < uses.size() &&
           (uses[use].loopUnit != loopUnit || std::find(taken, taken + chosen.count, use) != taken + chosen.count))
      ++use;
    if (use == uses.size()) return kBrokenRun;
    // Keeps the two uses in ascending order whatever the order of the places, which the backward
    // walk in enterNewEdge relies on.
    const bool first = chosen.count > 0 && loopUnit < chosen.uses[0].loopUnit;
    if (first) chosen.uses[1] = chosen.uses[0];
    chosen.uses[first ? 0 : chosen.count] = uses[use];
    taken[chosen.count++] = use;
  }
  return Status::Ok;
}

int enterNewEdge(PackedPolySolid& solid, int oldEdge, const EdgeSplit& split, const Variant& variant) {
  // The search stops at the second use; the loops that are given may hold the edge at any of them.
  const EdgeUses found{solid, oldEdge, variant.foundLoops ? kLoopsPerEdge : INT_MAX};
  if (!found.isComplete()) return Status::NoMemory;
  ChosenUses chosen;
  if (variant.foundLoops) {
    chosen.count = static_cast<int>(found.uses().size());
    std::copy(found.uses().begin(), found.uses().end(), chosen.uses);
    std::fill_n(variant.foundLoops, kLoopsPerEdge, LoopPlace{0, 0});
    std::copy(found.places().begin(), found.places().end(), variant.foundLoops);
  } else if (const int status = selectUses(solid, variant.givenLoops, found.uses(), chosen)) {
    return status;
  }

  // The later use first, so that the earlier one stays where it was found.
  for (int n = chosen.count - 1; n >= 0; --n) {
    const EdgeUse& use = chosen.uses[n];
    int error = 0;
    if (plcb2f(solid, solid, use.faceUnit, use.loopUnit, use.runWord, use.edgeWord, split, error) != 0)
      return error == cut::kNoRoom ? error : kBrokenRun;
  }
  return Status::Ok;
}

int splitEdge(PackedPolySolid& solid, int& edge, const Variant& variant) {
  if (!solid.edges().has(edge)) return Status::BadTopology;
  // A copy, because the table moves and the entry's second end is overwritten before the old
  // values are last used.
  const PolyEdge old = solid.edges()[edge];
  if (variant.testsPoint) {
    const Vec3 &a = solid.vertices()[old.a], &b = solid.vertices()[old.b];
    // A point at either end needs no split: the call succeeds, and the unchanged edge number shows
    // that nothing was added.
    if (std::min(squaredDistance(*variant.point, a), squaredDistance(*variant.point, b)) <= squaredTolerance())
      return Status::Ok;
    if (const int status = checkPointInside(*variant.point, a, b)) return status;
  }
  // Vertex and edge numbers are kept in 16 bits. The test comes before the first change, so a full
  // solid is left as it was.
  if (std::max(solid.vertexCount, solid.edgeCount) == PackedPolySolid::kMaxCount) return cut::kNoRoom;

  const int vertex = solid.vertexCount + 1;
  // If edge 7 runs from 3 to 9 in a solid of 12 vertices and 20 edges, it becomes 3 to 13, and the
  // new edge 21 runs from 13 to 9 with the same mark.
  const EdgeSplit split{old.a, old.b, old.mark, vertex, {old.a, vertex}, {vertex, old.b}, solid.edgeCount + 1};
  // The point is copied first, as it may itself lie in the memory that appendVertex shifts.
  if (variant.point) appendVertex(solid, Vec3{*variant.point});
  cut::setEdgeCount(solid, split.newEdge);
  solid.edges()[edge].b = word(vertex);
  solid.edges().back() = {word(vertex), old.b, old.mark};
  // The caller's array needs room for one more value; the new half inherits that of the old edge.
  if (variant.edgeValues) variant.edgeValues[split.newEdge - 1] = variant.edgeValues[edge - 1];

  const int status = enterNewEdge(solid, edge, split, variant);
  // Set even after a failure, since the edge table holds the new edge by then.
  edge = split.newEdge;
  return status;
}

int splitAndReport(PackedPolySolid& solid, int& edge, const Variant& variant, int& error) {
  const Report report = Report::icod("PLYAPT", error);
  return report.unlessOutOfMemory([&] {
    // No room to list the uses of the edge is told at step 0, as any lack of memory here is.
    const int status = splitEdge(solid, edge, variant);
    if (status == Status::NoMemory) return report.fail(0, status);
    return status == Status::Ok ? report.ok() : report.fail(1, status);
  });
}

}  // namespace

int plyapt(PackedPolySolid& solid, PackedPolySolid&, int& edge, const Vec3& point, LoopPlace* loops, int& error) {
  return splitAndReport(solid, edge, {.point = &point, .testsPoint = true, .foundLoops = loops}, error);
}

int plyap1(PackedPolySolid& solid, PackedPolySolid&, int& edge, const Vec3& point, const LoopPlace* loops, int& error) {
  return splitAndReport(solid, edge, {.point = &point, .testsPoint = true, .givenLoops = loops}, error);
}

// The point is taken as it is, without a test that it lies on the edge.
int plyap2(PackedPolySolid& solid, PackedPolySolid&, int& edge, const Vec3& point, const LoopPlace* loops,
           std::uint64_t* edgeValues, int& error) {
  return splitAndReport(solid, edge, {.point = &point, .givenLoops = loops, .edgeValues = edgeValues}, error);
}

// No vertex is stored here: both halves refer to number vertexCount + 1, which the caller has to
// fill and count.
int plyap3(PackedPolySolid& solid, PackedPolySolid&, int& edge, const void*, const void*, const LoopPlace* loops,
           int& error) {
  return splitAndReport(solid, edge, {.givenLoops = loops}, error);
}

int plyap4(PackedPolySolid& solid, PackedPolySolid&, int& edge, const void*, const void*, const Vec3& point,
           const LoopPlace* loops, int& error) {
  return splitAndReport(solid, edge, {.point = &point, .givenLoops = loops}, error);
}

// Decides on which side of the old edge the new one belongs. The run is followed from a to b if
// the previous edge touches a or, when that edge touches neither end, if the next one touches b.
// With edge 7 from 3 to 9 split into 7 and 21, a run that arrives at 3 reads 7, 21, and one that
// arrives at 9 reads 21, 7.
int plcb2f(PackedPolySolid& solid, PackedPolySolid&, const int& faceUnit, const int& loopUnit, const int& runWord,
           const int& edgeWord, const EdgeSplit& split, int& error) {
  error = kLooseEdge;
  if (runWord == 0) return 1;

  const EdgeUse use{faceUnit, loopUnit, runWord, edgeWord};
  const cut::RunNeighbours around = cut::neighboursOf(solid, use);
  const PolyEdge &previous = solid.edges()[around.previous], &next = solid.edges()[around.next];
  const bool previousTells = previous.touches(split.a) || previous.touches(split.b);
  if (!previousTells && !next.touches(split.a) && !next.touches(split.b)) return 1;

  // Settled before the insertion, which may move the edge table that previous and next refer to.
  const bool fromA = previousTells ? previous.touches(split.a) : next.touches(split.b);
  error = cut::insertIntoRun(solid, use, fromA ? edgeWord + 1 : edgeWord, split.newEdge) ? Status::Ok : cut::kNoRoom;
  return error != Status::Ok;
}

}  // namespace yelt
