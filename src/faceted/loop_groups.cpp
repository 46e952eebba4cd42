/*
 * Sorts the loops of a solid into shells in two passes. `solmcx` has the platform form first
 * groups, then `flafc1` visits the edges that four loops pass, has `flfc01` measure the loops'
 * angles there, and joins groups through `flafc2`. A merge renumbers the whole list, so a group
 * number has to be looked up afresh after each one. `solpxt` runs all this before it reads the
 * group of the outer shell. `sodri` stands apart: it tells which way two loops fold at an edge.
 */
#include "faceted/loop_groups.h"

#include <algorithm>
#include <array>

#include "faceted/hooks.h"
#include "faceted/projection.h"
#include "faceted/run_walk.h"
#include "faceted/runs.h"
#include "faceted/walkers.h"
#include "platform/maths.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

// The one status for which `flafc1` also calls `solten`.
constexpr int kContradictoryGroups = 257;

// Adds the loop counts of the faces before this one: loop 2 of face 3, after faces with 4 and 1
// loops, is number 7.
int loopNumberOf(const PackedPolySolid& solid, const LoopPlace& place) {
  int number = place.loop;
  for (const PolyFace& face : RecordRange<const PolyFace>{&solid.faces().nth(1), place.face - 1})
    number += face.loopCount;
  return number;
}

bool passesBackward(const PolyLoop& loop, const EdgeUse& use, const PolyEdge* edges) {
  // Both words count from the same base, so their difference is the edge's position in the run;
  // the first edge, right after the count word, has position 1.
  return EdgeChain{*reinterpret_cast<const PolyRun*>(entryAt<std::int16_t>(&loop, use.runWord)), edges}.isBackward(
      use.edgeWord - use.runWord);
}

/// The edge that rises least from the first of the lowest vertices; 0 when all go straight up.
int flattestLowEdge(Table<const Vec3> vertices, Table<const PolyEdge> edges) {
  int lowest = 1;
  for (int vertex : vertices.numbers())
    if (vertices[vertex].z < vertices[lowest].z) lowest = vertex;

  int flattest = 0;
  // The slope is the rise divided by the length, so an edge along (3, 0, 4) has 0.8 and a vertical
  // one 1. Starting at 1 with a strict comparison leaves vertical edges out.
  double leastSlope = 1;
  for (int edge : edges.numbers()) {
    if (!edges[edge].touches(lowest)) continue;
    const Vec3 way = vertices[edges[edge].otherEnd(lowest)] - vertices[lowest];
    if (const double slope = way.z / length(way); slope < leastSlope) {
      leastSlope = slope;
      flattest = edge;
    }
  }
  return flattest;
}

/// Settles the edges that four loops pass.
class FourLoopEdges {
 public:
  FourLoopEdges(const PackedPolySolid& solid, const Vec3* vertices, const PolyEdge* edges, Table<int> groups,
                int& groupCount)
      : solid_(solid), vertices_(vertices), edges_(edges), groups_(groups), groupCount_(groupCount) {}

  // The group numbers are tested before any geometry. Four equal ones, or three, cannot be split
  // into two shells that merely touch here, so what goes on is two pairs, one pair and two
  // singles, or four different groups.
  Fault settle(int edge, const int (&loops)[4]) {
    std::array<int, 4> sorted;
    std::transform(loops, loops + 4, sorted.begin(), [&](int loop) { return groups_[loop]; });
    std::sort(sorted.begin(), sorted.end());
    if (sorted[0] == sorted[3]) return {2, kContradictoryGroups};
    if (sorted[0] == sorted[2] || sorted[1] == sorted[3]) return {3, kContradictoryGroups};
    const auto distinctGroups = std::unique(sorted.begin(), sorted.end()) - sorted.begin();

    std::array<LoopAroundEdge, 4> around;
    int error = 0;
    if (flfc01(AroundEdgeMode::WithAngles, edge, 4, solid_, vertices_, edges_, around.data(), around.data(), error) !=
        0)
      return {1, error};
    std::sort(around.begin(), around.end(), [](const auto& a, const auto& b) { return a.angle < b.angle; });
    for (int i = 1; i < 4; ++i)
      if (around[i - 1].angle == around[i].angle) return {4, Status::BadTopology};

    // The material lies behind a loop's normal: its partner is the next loop on that side.
    if (around[0].side >= 0) std::swap(around[1], around[3]);
    const bool firstAgree = groups_[around[0].loop] == groups_[around[1].loop];
    const bool secondAgree = groups_[around[2].loop] == groups_[around[3].loop];
    // Loops that already share a group must be partners. Two distinct groups need both pairs to
    // agree, three need one, four need none. Groups 2, 5, 2, 5 in order around the edge give no
    // agreement where two are needed, and fail.
    if (firstAgree + secondAgree != 4 - distinctGroups) return {6, kContradictoryGroups};
    merge(around[0].loop, around[1].loop);
    // `merge` reads the groups again, since the first merge may have renumbered them.
    merge(around[2].loop, around[3].loop);
    return {};
  }

 private:
  // Loops already in one group are left alone: calling `flafc2` for them would lower the count and
  // shift the higher numbers for nothing.
  void merge(int loop, int partner) {
    const int kept = std::min(groups_[loop], groups_[partner]), dropped = std::max(groups_[loop], groups_[partner]);
    if (kept != dropped) flafc2(kept, dropped, groups_.size(), groups_.data(), groupCount_);
  }

  const PackedPolySolid& solid_;
  const Vec3* vertices_;
  const PolyEdge* edges_;
  Table<int> groups_;
  int& groupCount_;
};

}  // namespace

int solmcx(PackedPolySolid& solid, PackedPolySolid&, int& error) {
  constexpr int kIntegersPerEdge = sizeof(platform::EdgeLoops) / sizeof(int);
  const Report report = Report::icod("SOLMCX", error);

  int loopCount = 0;
  sonbfc(solid, loopCount);
  // An upper bound for the run words: all units between the vertices and the edge table, less the
  // loop heads, at four words each. Face heads and padding stay in. A tightly packed cube with one
  // loop a face has faces from unit 30 and edges from 78, so 4 * (78 - 30 - 24) = 96 words for the
  // 30 in use.
  const std::int64_t runWords =
      4 * (std::int64_t{solid.edgeTableUnit} - solid.firstFaceUnit() - 4 * std::int64_t{loopCount});
  const std::int64_t listLength = runWords + loopCount;
  WorkArray<int> work;
  if (!work.assign(2 * std::int64_t{loopCount} + listLength + std::int64_t{kIntegersPerEdge} * solid.edgeCount, 0))
    return report.fail(3, Status::NoMemory);
  // One zeroed block holds four tables in turn: list starts and groups with an entry per loop, the
  // edge lists, and the record of loops for each edge.
  int* listStarts = work.data();
  int* groups = listStarts + loopCount;
  int* edgeLists = groups + loopCount;
  auto* edgeLoops = reinterpret_cast<platform::EdgeLoops*>(edgeLists + listLength);

  int groupCount = 0;
  platform::flafc0(&solid, listStarts, edgeLists, edgeLoops);
  if (platform::flafc3(loopCount, listStarts, edgeLists, edgeLoops, groups, groupCount) != 0)
    return report.fail(1, Status::BadTopology);
  if (flafc1(solid, solid, loopCount, edgeLoops, groups, groupCount, solid.vertices().data(), solid.edges().data(),
             error) != 0)
    return report.fail(2);
  // Reached only when both passes succeed; until then the groups exist only in the work array.
  sosmrq(solid, solid, groups);
  return report.ok();
}

int solpxt(const Vec3* vertices, const PolyEdge* edges, PackedPolySolid& solid, int& group, int& error) {
  const Report report = Report::icod("SOLPXT", error);
  // The counts come from the solid, so the tables passed in must be as long as its own.
  const int edge = flattestLowEdge({vertices, solid.vertexCount}, {edges, solid.edgeCount});
  if (edge == 0) return report.fail(1, Status::BadTopology);
  return report.unlessOutOfMemory([&] {
    const EdgeUses found{solid, edge};
    if (found.size() != 2) return report.fail(2, Status::BadTopology);
    if (solmcx(solid, solid, error) != 0) return report.fail(3);

    // Valid only after `solmcx`. Two loops that meet at an edge no other loop passes belong to one
    // shell, so differing groups are an error.
    group = solid.atUnit<PolyLoop>(found.uses()[0].loopUnit).group;
    if (group != solid.atUnit<PolyLoop>(found.uses()[1].loopUnit).group) return report.fail(4, Status::BadTopology);
    return report.ok();
  });
}

int flafc1(const PackedPolySolid& solid, const PackedPolySolid&, const int& loopCount,
           const platform::EdgeLoops* edgeLoops, int* groups, int& groupCount, const Vec3* vertices,
           const PolyEdge* edges, int& error) {
  const Report report = Report::icod("FLAFC1", error);
  FourLoopEdges contacts{solid, vertices, edges, {groups, loopCount}, groupCount};
  // Each merge changes the groups that later edges are tested against. The first fault ends the
  // pass, with earlier merges left in `groups`.
  for (int edge : oneTo(solid.edgeCount)) {
    if (edgeLoops[edge - 1].count != 4) continue;
    if (const Fault fault = contacts.settle(edge, edgeLoops[edge - 1].loops)) {
      if (fault.status == kContradictoryGroups) solten(fault.status, edge, edges, vertices);
      return report.fail(fault);
    }
  }
  return report.ok();
}

// Needs `kept` below `dropped`. Keeping 2 and dropping 4 turns 1, 2, 4, 5, 3 into 1, 2, 2, 4, 3.
// The other way round, entries renamed to 4 would part from the old 4s, which move down to 3.
void flafc2(const int& kept, const int& dropped, const int& count, int* groups, int& groupCount) {
  const int to = kept, from = dropped;  // either may be an entry of the list
  for (int& group : Table<int>{groups, count}) group = group == from ? to : group - (group > from);
  --groupCount;
}

int flfc01(const int& mode, const int& edge, const int& expected, const PackedPolySolid& solid, const Vec3* vertices,
           const PolyEdge* edges, LoopAroundEdge* loops, LoopAroundEdge*, int& error) {
  const Report report = Report::icod("FLFC01", error);
  const bool withAngles = mode == AroundEdgeMode::WithAngles;
  if (!withAngles && mode != AroundEdgeMode::SidesOnly) return report.fail(3, Status::BadTopology);
  const Vec3 along = vertices[edges[edge - 1].b - 1] - vertices[edges[edge - 1].a - 1];
  // Without angles the sign stays 1, which makes the sides those seen from a to b.
  AxisProjection view{.sign = 1};
  if (withAngles && phaxis(along, view.u, view.v, view.dropped, view.sign, error) != 0) return report.fail(4);

  return report.unlessOutOfMemory([&] {
    const EdgeUses found{solid, edge};
    if (found.size() != expected) return report.fail(1, Status::BadTopology);
    if (!found.isComplete()) return report.fail(0, Status::NoMemory);
    if (std::any_of(found.uses().begin(), found.uses().end(), [](EdgeUse use) { return use.runWord == 0; }))
      return report.fail(1, Status::BadTopology);
    for (int i = 0; i < expected; ++i) {
      const PolyLoop& loop = solid.atUnit<PolyLoop>(found.uses()[i].loopUnit);
      const int sense = passesBackward(loop, found.uses()[i], edges) ? -1 : 1;
      loops[i] = {loopNumberOf(solid, found.places()[i]), sense * view.sign, 0};
      if (!withAngles) continue;

      // The vector into the loop keeps the edge's length, as the tolerance does.
      const double tolerance = 0.5 * pointTolerance() * largestComponent(along);
      int failed = 0;
      // The normal crossed with the direction of travel points into the loop: normal (0, 0, 1) and
      // travel along (1, 0, 0) give (0, 1, 0). A backward pass flips both this vector and the
      // side.
      platform::ftheta({}, sense * cross(loop.normal, along), view.u, view.v, tolerance, loops[i].angle, failed);
      if (failed) return report.fail(2, Status::BadTopology);
    }
    return report.ok();
  });
}

int sodri(const int& edge, const LoopOccurrence* loops, const PackedPolySolid& solid, std::uint8_t& convex,
          int& error) {
  Vec3 inwards, normals;
  for (const LoopOccurrence& loop : {loops[0], loops[1]}) {
    Vec3 inward;
    if (sovmat(edge, solid, solid, loop.loopUnit, inward, error) != 0) return 1;
    inwards += inward;
    normals += solid.atUnit<PolyLoop>(loop.loopUnit).normal;
  }
  // Each inward vector is square to its own loop's normal, so only the cross terms count. At a
  // cube edge with normals (1, 0, 0) and (0, 0, 1), unit inward vectors sum to (-1, 0, -1), and
  // the product with (1, 0, 1) is -2: convex. Coplanar loops on opposite sides of the edge give 0,
  // which is not.
  convex = dot(inwards, normals) < 0 ? 0xFF : 0;
  return 0;
}

}  // namespace yelt
