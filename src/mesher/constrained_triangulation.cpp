// The triangulation of a loop group of any shape, through the triangulator of faceted solids.
#include <algorithm>
#include <vector>

#include "faceted/checks/validity.h"
#include "faceted/packed_solid.h"
#include "faceted/triangulation/split_loop.h"
#include "mesher/failures.h"
#include "mesher/loop_division.h"
#include "mesher/triangulation.h"
#include "platform/maths.h"
#include "support/class_report.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kLeftForLater = -1;
constexpr int kLoopTooLong = 62;

/// A group as a faceted solid of one face and one loop record, laid flat in its mean plane. Vertex k and edge k stand
/// for the k-th half-edge of the group and its start; a point that is passed twice is known by its last number.
class FlatGroup {
 public:
  FlatGroup(int group, WorkAreaDescriptor& area) : group_(group), area_(area), normal_(run.loops[group].normal) {}

  PackedPolySolid& solid() const { return *contentsOf<PackedPolySolid>(area_); }
  PolyFace& face() const { return solid().faces().nth(1); }
  bool wasSplit() const { return face().loopCount > 1; }
  /// Whether a polygon that assignHalfEdges() met faces against the group, its far corner lying more than twice the
  /// length tolerance behind its longest side.
  bool foldsOver() const { return foldsOver_; }

  Fault build(int pointCount) {
    sides_.reserve(pointCount);
    for (int loop : loopsOf(group_))
      if (const Fault fault = addRing(loop)) return fault;

    const int count = static_cast<int>(sides_.size());
    const int loopUnits = PolyLoop::unitsFor(static_cast<int>(ringSizes_.size()), count);
    if (count > PackedPolySolid::kMaxCount) return {2, Status::TooLarge};
    const int edgeUnit = PackedPolySolid::kHeadUnits + 3 * count + PolyFace::kHeadUnits + loopUnits + 1;
    const int units = edgeUnit + PackedPolySolid::edgeTableUnits(count);
    constexpr int kTriangleUnitsPerPoint = 7;
    double* words = claim<double>(area_, units + kTriangleUnitsPerPoint * count);
    if (!words) return {2, Status::NoMemory};
    std::fill_n(words, units, 0.0);

    writeHead(count, edgeUnit);
    writeLoop(loopUnits);
    writeVerticesAndEdges();
    return {};
  }

  /// Splits the record, or with `onlyTry` only finds out whether it can be split, and leaves it whole.
  int split(bool onlyTry) {
    ScopedTriangulationTables tables;
    int handle = static_cast<int>(area_.handle), capacity = static_cast<int>(area_.capacity);
    const int faceUnit = solid().firstFaceUnit();
    int loopUnit = faceUnit + PolyFace::kHeadUnits, totalUnits = 0, count = 0, error = 0;
    if (onlyTry)
      trySplittingLoop(platform::data, area_.start, handle, capacity, loopUnit, faceUnit, tables, error);
    else
      scatr1(platform::data, platform::data, area_.start, handle, capacity, loopUnit, faceUnit, totalUnits, count,
             tables, error);
    area_.handle = handle;
    if (error != Status::NoMemory) area_.capacity = capacity;
    return error;
  }

  /// Gives each polygon of the split record its half-edges, numbering the diagonals as they will be added. False unless
  /// that uses every half-edge exactly once.
  bool assignHalfEdges() {
    const int ownCount = static_cast<int>(sides_.size());
    std::vector<bool> used(2 * std::size_t(solid().edgeCount));
    for (const PolyLoop& polygon : face().loops()) {
      if (polygon.runCount != 1 || !orient(polygon.runs().nth(1).edges())) return false;
      for (const Pass& pass : passes_) {
        const bool isOwn = pass.edge <= ownCount;
        const int slot = 2 * (pass.edge - 1) + pass.backward;
        if (used[slot] || (isOwn && pass.backward)) return false;
        used[slot] = true;
        rings_.push_back(isOwn ? sides_[pass.edge - 1] : run.halfEdges.size() + 1 + slot - 2 * ownCount);
      }
      ringEnds_.push_back(static_cast<int>(rings_.size()));
    }
    return static_cast<int>(rings_.size()) == ownCount + 2 * diagonalCount();
  }

  /// Puts the polygons in the group's place. When the last is no triangle it is the one that keeps the group's number.
  Fault replaceGroup() {
    const int polygons = static_cast<int>(ringEnds_.size());
    if (!run.loops.reserve(run.loops.size() + polygons - 1) ||
        !run.halfEdges.reserve(run.halfEdges.size() + 2 * diagonalCount()))
      return {2, Status::NoMemory};

    const int firstDiagonal = run.halfEdges.size() + 1;
    for (const PolyEdge& edge : solid().edges().slice(static_cast<int>(sides_.size()) + 1, diagonalCount()))
      addDiagonal(group_, pointAt(edge.a), pointAt(edge.b));
    for (int hole : holesOf(group_)) deleteLoop(hole);
    run.loops[group_].nextInGroup = -group_;

    const int first = ring(polygons - 1).size() > 3 ? polygons - 1 : 0;
    for (int k = 0, loop = group_; k < polygons; ++k) {
      if (k > 0) loop = addGroupAfter(loop);
      const std::span<const int> sides = ring((first + k) % polygons);
      const auto corner = [&](int n) -> const Vec3& { return startPointOf(run.halfEdges[sides[n]]).position; };
      closeRing(loop, sides, normalized(cross(corner(1) - corner(0), corner(2) - corner(1))));
    }
    int error = 0;
    ysytr2(normal_, firstDiagonal, error);
    return {};
  }

 private:
  struct Pass {
    int edge;
    bool backward;
  };

  int diagonalCount() const { return solid().edgeCount - static_cast<int>(sides_.size()); }
  int pointAt(int vertex) const { return run.halfEdges[sides_[vertex - 1]].start; }

  std::span<const int> ring(int polygon) const {
    return {rings_.data() + (polygon == 0 ? 0 : ringEnds_[polygon - 1]), rings_.data() + ringEnds_[polygon]};
  }

  Fault addRing(int loop) {
    const std::size_t before = sides_.size();
    for (int halfEdge : halfEdgesOf(loop)) {
      const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
      if (!run.halfEdges.has(side.next)) return {5, Status::Malformed};
      if (run.halfEdges[side.next].start != side.end) return {4, Status::Malformed};
      sides_.push_back(halfEdge);
      startPointOf(side).number = static_cast<int>(sides_.size());
    }
    if (sides_.size() > before) ringSizes_.push_back(static_cast<int>(sides_.size() - before));
    return {};
  }

  void writeHead(int count, int edgeUnit) {
    PackedPolySolid& head = solid();
    head.vertexCount = head.edgeCount = static_cast<std::int16_t>(count);
    head.faceCount = 1;
    head.edgeTableUnit = edgeUnit;
    const float large = static_cast<float>(run.tolerance.large);
    head.box = {-large, large, -large, large, -large, large};
  }

  void writeLoop(int units) {
    face().units = static_cast<std::int16_t>(PolyFace::kHeadUnits + units);
    face().loopCount = 1;
    PolyLoop& loop = face().loops().nth(1);
    loop.units = static_cast<std::int16_t>(units);
    loop.runCount = static_cast<std::int16_t>(ringSizes_.size());
    loop.normal = {0, 0, 1};

    std::int16_t nextEdge = 1;
    auto size = ringSizes_.begin();
    for (PolyRun& ring : loop.runs()) {
      ring.edgeCount = static_cast<std::int16_t>(*size++);
      for (std::int16_t& edge : ring.edges()) edge = nextEdge++;
    }
  }

  void writeVerticesAndEdges() {
    platform::PlaneData frame = platform::PlaneData::of({}, {1, 0, 0}, {0, 1, 0});
    platform::eparmp(normal_.x, normal_.y, normal_.z, 0, frame);
    const Vec3 u = frame.u(), v = frame.v();
    for (int k : solid().edges().numbers()) {
      const MeshHalfEdgeRecord& side = run.halfEdges[sides_[k - 1]];
      const PatchPointRecord& start = startPointOf(side);
      solid().vertices()[k] = {dot(start.position, u), dot(start.position, v), dot(start.position, normal_)};
      solid().edges()[k] = {static_cast<std::int16_t>(start.number), static_cast<std::int16_t>(endPointOf(side).number),
                            0};
    }
  }

  /// Finds the way each edge of a run is passed. The group's own edges decide the run's direction; a run of diagonals
  /// alone goes anticlockwise.
  bool orient(Table<const std::int16_t> chain) {
    if (chain.size() < 3) return false;
    const Table<const PolyEdge> edges = solid().edges();
    const Table<const Vec3> vertices = solid().vertices();
    const PolyEdge& leading = edges[chain[1]];
    const int origin = edges[chain[2]].touches(leading.b) ? leading.a : leading.b;

    passes_.clear();
    int vertex = origin;
    double area = 0, longest = 0;
    for (int edge : chain) {
      if (!edges[edge].touches(vertex)) return false;
      passes_.push_back({edge, edges[edge].a != vertex});
      const int reached = edges[edge].otherEnd(vertex);
      area += cross(vertices[vertex] - vertices[origin], vertices[reached] - vertices[origin]).z;
      longest = std::max(longest, distance(vertices[vertex], vertices[reached]));
      vertex = reached;
    }

    const auto isOwn = [this](const Pass& pass) { return pass.edge <= static_cast<int>(sides_.size()); };
    const auto own = std::find_if(passes_.begin(), passes_.end(), isOwn);
    if (own != passes_.end() ? own->backward : area < 0) {
      std::reverse(passes_.begin(), passes_.end());
      for (Pass& pass : passes_) pass.backward = !pass.backward;
      area = -area;
    }
    // Laid flat, a group that folds over itself can be cut into polygons that face away from it.
    foldsOver_ = foldsOver_ || area < -2 * run.tolerance.length * longest;
    return vertex == origin;
  }

  int group_;
  WorkAreaDescriptor& area_;
  Vec3 normal_;
  std::vector<int> sides_;
  std::vector<int> ringSizes_;
  std::vector<Pass> passes_;
  std::vector<int> rings_;  ///< the half-edges of all polygons, one after the other
  std::vector<int> ringEnds_;
  bool foldsOver_ = false;
};

Fault verify(const PackedPolySolid& solid, WorkAreaDescriptor& area) {
  EdgePasses* work = claim<EdgePasses>(area, solid.edgeCount);
  if (!work) return {2, Status::NoMemory};
  int longestRun = 0, loopUnit = 0, context[5] = {}, result = 0;
  sovet3(solid, solid.edges().data(), CheckLevel::OpenShell, work, longestRun, loopUnit, context, result);
  if (result == 0) return {};
  Report::send(1, "PB SOVET3         ( YSYTR1  );");
  return {6, Status::Malformed};
}

Fault triangulateGroup(int group, int pointCount, bool triangulate, MesherRunArrays& arrays, bool check) {
  const Fault later{0, kLeftForLater};

  FlatGroup flat{group, arrays.areas[1]};
  if (const Fault fault = flat.build(pointCount)) return fault;
  // A group that is accepted whole, unchecked, only needs to know that it could be split.
  const int outcome = flat.split(!triangulate && !check);
  const bool partial = outcome == Status::Malformed;
  if (partial && !(triangulate && flat.wasSplit())) return later;
  if (outcome == Status::NoMemory) return {3, outcome};
  if (outcome != Status::Ok && !partial) return {3, outcome == kLoopTooLong ? Status::TooLarge : Status::Malformed};
  if (check && !partial)
    if (const Fault fault = verify(flat.solid(), arrays.areas[2])) return fault;

  if (!triangulate) {
    setGroupState(group, LoopState::Done);
    return {};
  }
  if (!flat.assignHalfEdges()) return partial ? later : Fault{7, Status::Malformed};
  // Such polygons would overlap their neighbours; the group is reworked first.
  if (flat.foldsOver()) return later;
  if (const Fault fault = flat.replaceGroup()) return fault;
  return partial ? later : Fault{};
}

}  // namespace

int ysytr1(const int& loop, const int& pointCount, const int&, const int& triangulate, MesherRunArrays& arrays,
           const int& check, int& error) {
  const Report report = Report::icod("YSYTR1", error);

  const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] {
    return triangulateGroup(loop, pointCount, isSet(triangulate), arrays, isSet(check));
  });
  if (fault.status == kLeftForLater) return report.failSilently(kLeftForLater);
  if (fault.status != Status::Malformed || !run.switches.tolerateFailures) return report.finish(fault);
  return isSet(triangulate) ? ysyges(Drop::Group, 0, 0, loop, error) : report.ok();
}

}  // namespace yelt
