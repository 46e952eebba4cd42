#include "faceted/cut/crossings.h"

#include <algorithm>
#include <cmath>

#include "faceted/cut/record_edits.h"
#include "faceted/cut/split_edge.h"
#include "faceted/cut/subsets.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

/// The host takes a line for parallel by the model tolerance. Ours is known to cross, however flatly.
bool intersectFinely(const Vec3& a, const Vec3& b, const platform::PlaneData& plane, Vec3& point) {
  const double usual = modelTolerance();
  toleranceValue(1) = 1e-7 * usual;
  int error = 0;
  platform::xlnpln({normalized(b - a), a}, plane, point, error);
  toleranceValue(1) = usual;
  return error == 0;
}

void removeUse(PackedPolySolid& solid, const EdgeUse& use) {
  soelbr(use.faceUnit, use.loopUnit, use.runWord, use.edgeWord, solid, solid, solid);
}

/// Merges one group of coincident vertices into its first member. Its lists of edges at a member are the member
/// table of the group: when one cannot grow, the merge fails as the group's growth does (step 5, 36).
class VertexMerger {
 public:
  VertexMerger(PackedPolySolid& solid, int keeper) : solid_(solid), keeper_(keeper) {}

  /// Lists the first member's edges.
  Fault start() { return listEdgesAt(keeper_, keeperEdges_); }

  /// Collapses the edges of `member` that run to a neighbour of the first member. Without one nothing changes.
  Fault absorb(int member, bool& merged) {
    if (const Fault fault = listEdgesAt(member, memberEdges_)) return fault;
    distinct_.clear();
    for (int edge : memberEdges_) {
      const int twin = keeperEdgeTo(solid_.edges()[edge].otherEnd(member));
      if (twin == 0) {
        if (!distinct_.append(edge)) return kNoRoom;
      } else if (const Fault fault = collapse(twin, edge)) {
        return fault;
      }
    }
    merged = distinct_.size() != memberEdges_.size();
    if (!merged) return {};

    for (int number : memberEdges_) {
      PolyEdge& edge = solid_.edges()[number];
      (edge.a == member ? edge.a : edge.b) = word(keeper_);
    }
    for (int edge : distinct_)
      if (!keeperEdges_.append(edge)) return kNoRoom;
    return {};
  }

 private:
  static constexpr Fault kNoRoom{5, Status::NoMemory};

  Fault listEdgesAt(int vertex, WorkArray<int>& found) const {
    found.clear();
    for (int edge : solid_.edges().numbers())
      if (solid_.edges()[edge].touches(vertex) && !found.append(edge)) return kNoRoom;
    return {};
  }

  int keeperEdgeTo(int neighbour) const {
    for (int edge : keeperEdges_)
      if (solid_.edges()[edge].otherEnd(keeper_) == neighbour) return edge;
    return 0;
  }

  /// `kept` takes the place of `dropped`. The loop between the two loses the spike that they form.
  Fault collapse(int kept, int dropped) {
    const EdgeUses keptUses{solid_, kept}, droppedUses{solid_, dropped};
    if (keptUses.size() != 2) return {2, Status::BadTopology};
    if (droppedUses.size() != 2) return {3, Status::BadTopology};

    for (const EdgeUse& use : droppedUses.uses())
      cut::wordsOf(solid_.atUnit<PolyLoop>(use.loopUnit))[use.edgeWord] = word(kept);
    for (const EdgeUse& use : droppedUses.uses()) {
      const EdgeUse* other = keptUses.inLoop(use.loopUnit);
      if (!other) continue;
      const bool otherIsLater = other->edgeWord > use.edgeWord;
      removeUse(solid_, otherIsLater ? *other : use);
      removeUse(solid_, otherIsLater ? use : *other);
      break;
    }
    return {};
  }

  PackedPolySolid& solid_;
  int keeper_;
  WorkArray<int> keeperEdges_, memberEdges_, distinct_;
};

bool coincide(const Vec3& p, const Vec3& q) {
  const Vec3 gap = p - q;
  return std::max({std::abs(gap.x), std::abs(gap.y), std::abs(gap.z)}) <= pointTolerance() &&
         squaredLength(gap) <= squaredTolerance();
}

/// What the repair of T-junctions works on.
struct JunctionRepair {
  PackedPolySolid& solid;
  Table<const Vec3> vertices;
  Table<CrossingRecord> crossings;
  Table<const std::int16_t> candidates;
  Table<SideFlag> edgeSides;
  Table<const SideFlag> vertexSides;
  Table<SideFlag> faceSides;

  /// Looks for edges that leave the far end of `stub` and pass through the new vertex at its other end.
  Fault mendAlong(int stub, int vertex) {
    if (!solid.edges()[stub].touches(vertex)) return {7, Status::BadTopology};
    const int root = solid.edges()[stub].otherEnd(vertex);
    if (vertexSides[root] == PlaneSide::OnPlane) return {6, Status::BadTopology};

    for (int candidate : candidates) {
      const PolyEdge& edge = solid.edges()[candidate];
      if (!edge.touches(root) || edge.otherEnd(root) == vertex) continue;
      const int tip = edge.otherEnd(root);
      std::uint8_t inside = 0;
      double squaredGap = 0;
      int error = 0;
      if (soprg3(vertices[vertex], vertices[root], vertices[tip], squaredTolerance(), inside, squaredGap, error) != 0)
        return {3, error};
      if (!inside || squaredGap > squaredTolerance()) continue;
      if (const Fault fault = shorten(candidate, vertex, tip, stub)) return fault;
    }
    return {};
  }

  Fault shorten(int edge, int vertex, int tip, int stub) {
    const EdgeUses sides{solid, edge};
    if (sides.size() != 2) return {2, Status::BadTopology};
    solid.edges()[edge] = {word(vertex), word(tip), 0};
    if (const Fault fault = moveAcross(stub, sides.uses()[0], sides.uses()[1])) return fault;

    if (edgeSides[edge] != PlaneSide::OnPlane && vertexSides[tip] == PlaneSide::OnPlane)
      for (const LoopPlace& place : sides.places()) faceSides[place.face] = PlaneSide::OnPlane;
    edgeSides[edge] = vertexSides[tip];
    if (const int crossing = tip - (vertices.size() - crossings.size()); crossings.has(crossing))
      crossings[crossing].markHandled();
    return {};
  }

  /// Takes `stub` out of whichever of two loops has it and puts it into the other. The later loop is changed first, so
  /// that the earlier one stays where it is.
  Fault moveAcross(int stub, const EdgeUse& first, const EdgeUse& second) {
    const EdgeUses stubUses{solid, stub};
    if (!stubUses.isComplete()) return {0, Status::NoMemory};
    int error = 0;
    if (const EdgeUse* use = stubUses.inLoop(first.loopUnit)) {
      if (soprg4(second, stub, solid, solid, solid, error) != 0) return {5, error};
      removeUse(solid, *use);
    } else if (const EdgeUse* later = stubUses.inLoop(second.loopUnit)) {
      removeUse(solid, *later);
      if (soprg4(first, stub, solid, solid, solid, error) != 0) return {5, error};
    } else {
      return {4, Status::BadTopology};
    }
    return {};
  }
};

}  // namespace

int soprg0(const CuttingPlane& plane, const int& vertexCount, const SideFlag* vertexSides, Vec3* vertices, int& error) {
  for (Vec3& vertex : Table<Vec3>{vertices, vertexCount})
    if (*vertexSides++ == PlaneSide::OnPlane) vertex -= (dot(plane.normal, vertex) + plane.offset) * plane.normal;
  error = Status::Ok;
  return 0;
}

int soajpt(PackedPolySolid& solid, PackedPolySolid&, PackedPolySolid&, const platform::PlaneData& plane,
           CrossingRecord* crossings, SideFlag* edgeSides, SideFlag* vertexSides, int& error) {
  const Report report = Report::icod("SOAJPT", error);
  const auto sideOfEdge = Table<SideFlag>::unbounded(edgeSides), sideOfVertex = Table<SideFlag>::unbounded(vertexSides);

  for (int number : solid.edges().numbers()) {
    const PolyEdge edge = solid.edges()[number];
    if (sideOfEdge[number] != PlaneSide::OnPlane) continue;
    if (sideOfVertex[edge.a] == PlaneSide::OnPlane && sideOfVertex[edge.b] == PlaneSide::OnPlane) continue;

    Vec3 point;
    if (!intersectFinely(solid.vertices()[edge.a], solid.vertices()[edge.b], plane, point))
      return report.fail(2, Status::BadTopology);
    int newEdge = number;
    LoopPlace loops[2];
    // With tolerances that disagree, the point may be taken for an end of the edge, which then still crosses. A lack of
    // memory stays one: a caller may do without a solid that cannot be cut, but must not lose a sound one.
    if (plyapt(solid, solid, newEdge, point, loops, error) != 0 || newEdge == number)
      return report.fail(1, error == Status::NoMemory ? Status::NoMemory : Status::BadTopology);

    sideOfVertex[solid.vertexCount] = PlaneSide::OnPlane;
    sideOfEdge[number] = sideOfVertex[edge.a];
    sideOfEdge[newEdge] = sideOfVertex[edge.b];
    *crossings++ = {solid.vertexCount, word(number), word(newEdge)};
  }
  return report.ok();
}

int soprg1(const int& oldVertexCount, PackedPolySolid& solid, PackedPolySolid&, Vec3* vertices,
           CrossingRecord* crossings, int& error) {
  const Report report = Report::icod("SOPRG1", error);
  const Table<Vec3> points{vertices + oldVertexCount, solid.vertexCount - oldVertexCount};
  const Table<CrossingRecord> records{crossings, points.size()};

  WorkArray<bool> merged;
  WorkArray<int> companions;
  if (!merged.assign(points.size(), false)) return report.fail(36, Status::NoMemory);

  for (int first : points.numbers()) {
    if (merged[first]) continue;
    companions.clear();
    Vec3 sum = points[first];
    for (int other : Numbers{first + 1, points.size()}) {
      if (merged[other] || !coincide(points[first], points[other])) continue;
      if (!companions.append(other)) return report.fail(5, Status::NoMemory);
      sum += points[other];
    }
    if (companions.empty()) continue;

    points[first] = sum / (companions.size() + 1);
    records[first].markHandled();
    // Each merge brings the first member new neighbours, which may let it take a companion that it could not before.
    VertexMerger merger{solid, oldVertexCount + first};
    if (const Fault fault = merger.start()) return report.fail(fault);
    for (bool grown = true; grown;) {
      grown = false;
      for (int other : companions) {
        if (merged[other]) continue;
        if (const Fault fault = merger.absorb(oldVertexCount + other, merged[other])) return report.fail(fault);
        if (merged[other]) records[other].markHandled();
        grown |= merged[other];
      }
    }
  }
  return report.ok();
}

int soprg2(const int& oldVertexCount, PackedPolySolid& solid, PackedPolySolid&, const Vec3* vertices,
           CrossingRecord* crossings, std::int16_t* candidates, SideFlag* edgeSides, const SideFlag* vertexSides,
           const SideFlag* loopSides, SideFlag* faceSides, int& error) {
  const Report report = Report::icod("SOPRG2", error);

  int candidateCount = 0;
  soprg5(loopSides, faceSides, solid, solid.edges().data(), candidates, candidateCount);
  JunctionRepair repair{solid,
                        {vertices, solid.vertexCount},
                        {crossings, solid.vertexCount - oldVertexCount},
                        {candidates, candidateCount},
                        {edgeSides, solid.edgeCount},
                        {vertexSides, solid.vertexCount},
                        {faceSides, solid.faceCount}};
  for (const CrossingRecord crossing : repair.crossings) {
    if (crossing.vertex < 0) continue;
    for (int stub : {crossing.oldEdge, crossing.newEdge})
      if (const Fault fault = repair.mendAlong(stub, crossing.vertex)) return report.fail(fault);
  }
  return report.ok();
}

int soprg3(const Vec3& point, const Vec3& p, const Vec3& q, const double& tolerance, std::uint8_t& inside,
           double& squaredGap, int& error) {
  const Report report = Report::icod("SOPRG3", error);

  inside = 0;
  const double along = dot(q - p, point - p);
  if (along <= 0) return report.ok();
  const double whole = squaredDistance(p, q);
  if (whole < tolerance) return report.fail(1, Status::BadTopology);
  if (along < whole) {
    inside = 0xFF;
    squaredGap = squaredDistance(point, between(p, q, along / whole));
  }
  return report.ok();
}

int soprg4(const EdgeUse& use, const int& edge, PackedPolySolid& solid, PackedPolySolid&, PackedPolySolid&,
           int& error) {
  const Report report = Report::icod("SOPRG4", error);

  const cut::RunNeighbours around = cut::neighboursOf(solid, use);
  if (around.previous == edge) return report.fail(2, Status::BadTopology);
  if (around.next == edge) return report.fail(3, Status::BadTopology);

  const auto chainsWith = [ends = solid.edges()[edge], &solid](int neighbour) {
    return solid.edges()[neighbour].touches(ends.a) || solid.edges()[neighbour].touches(ends.b);
  };
  if (!chainsWith(around.previous) && !chainsWith(around.next)) return report.fail(1, Status::BadTopology);
  const int after = chainsWith(around.previous) ? around.previousWord : use.edgeWord;
  return cut::insertIntoRun(solid, use, after + 1, edge) ? report.ok() : report.fail(1, Status::TooLarge);
}

int soprg5(const SideFlag* loopSides, const SideFlag* faceSides, const PackedPolySolid& solid, PolyEdge* edges,
           std::int16_t* list, int& count) {
  // An edge is marked as seen by flipping the bits of its vertex a, which is never negative otherwise: the display
  // marks of the edges that are not listed stay as they are.
  const Table<PolyEdge> table{edges, solid.edgeCount};
  for (const PolyFace& face : solid.faces()) {
    const bool faceMeetsPlane = *faceSides++ == PlaneSide::OnPlane;
    for (const PolyLoop& loop : face.loops()) {
      if (*loopSides++ != PlaneSide::OnPlane || !faceMeetsPlane) continue;
      for (const PolyRun& run : loop.runs())
        for (int edge : run.edges())
          if (table[edge].a >= 0) table[edge].a = word(~table[edge].a);
    }
  }

  count = 0;
  for (int edge : table.numbers()) {
    if (table[edge].a >= 0) continue;
    table[edge].a = word(~table[edge].a);
    somrbr(0, 0, -1, &table[edge]);
    list[count++] = word(edge);
  }
  return 0;
}

}  // namespace yelt
