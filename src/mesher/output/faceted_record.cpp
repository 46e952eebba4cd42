/*
 * Packs a range of patches in two passes: the first bounds the sizes and clears the numbers, the
 * second numbers and writes what it meets. The passes share the `number` fields of points and
 * half-edges, where 0 means not written yet, and the `smooth` flags of the input edges, so the
 * bounding pass must come first. Vertices are written straight into their final place behind the
 * head. Edges and faces are built in scratch areas, because their places in the record depend on
 * the final counts, and are copied in afterwards.
 */
#include "mesher/output/faceted_record.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mesher/assembly/half_edges.h"
#include "mesher/failures.h"
#include "mesher/output/patch_size.h"
#include "mesher/patch/links.h"
#include "platform/entities.h"
#include "platform/maths.h"
#include "platform/topology.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kMaxCount = PackedPolySolid::kMaxCount;
constexpr Fault kTooLarge{2, Status::TooLarge};

/// Display codes of the edges.
namespace EdgeMark {
constexpr int Plain = 0;
constexpr int Facet = 1;
constexpr int Diagonal = 2;
constexpr int SharpJoint = 3;
}  // namespace EdgeMark

// Both ends are included. The walk also stops where the chain runs out, in case `last` is not met.
std::vector<int> patchesBetween(int first, int last) {
  std::vector<int> patches;
  for (int patch = first; run.patches.has(patch); patch = patch == last ? 0 : run.patches[patch].next)
    patches.push_back(patch);
  return patches;
}

Fault findSmoothEdges(int patch) {
  int error = 0;
  for (int edge : edgesOf(patch)) {
    Element link = 0, curve = 0;
    int kind = platform::CurveKind::Sharp;
    if (platform::giucnz(run.edges[edge].curve, link, error) != 0) return {1, error};
    // An edge for which `recsyn` yields no curve skips the query and keeps the starting kind, so
    // it counts as sharp. `markOf` reads the flag later.
    if (platform::recsyn(link, curve) == 0 && platform::soacvf(1, &curve, &kind, error) != 0) return {2, error};
    run.edges[edge].smooth = kind != platform::CurveKind::Sharp;
  }
  return {};
}

/// Tells which points of different patches are one vertex. It follows the twins rather than turning around each vertex,
/// which would miss the other side of a place where a patch touches itself.
class VertexCopies {
 public:
  // Gives the points of the listed patches one common numbering. If the first patch has 4 points
  // and the second 3, their offsets are 0 and 4, and point 2 of the second patch is number 6.
  // Patches outside the list keep `kOutOfRange`. The addresses of the point records are held, so
  // the point tables must not grow while this object lives.
  explicit VertexCopies(const std::vector<int>& patches) : pointsBefore_(run.patches.size() + 1, kOutOfRange) {
    for (int patch : patches) {
      pointsBefore_[patch] = static_cast<int>(points_.size());
      for (PatchPointRecord& point : contextOf(patch).points) points_.push_back(&point);
    }
    merges_ = PointMerges{static_cast<int>(points_.size())};
    for (int patch : patches)
      forEachHalfEdgeOfPatch(patch, [&](int halfEdge) {
        const MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
        if (!isOnPatchBorder(side) || !hasTwinInRange(side)) return;
        const MeshHalfEdgeRecord& twin = run.halfEdges[side.twin];
        // Twins run in opposite directions, so the start of one meets the end of the other. The
        // remaining pair of ends is merged when the walk reaches the twin, which is in range too.
        merges_.merge(representative(patch, side.start), representative(twin.patch, twin.end));
      });
  }

  bool hasTwinInRange(const MeshHalfEdgeRecord& side) const {
    return side.twin != 0 && pointsBefore_[run.halfEdges[side.twin].patch] != kOutOfRange;
  }

  /// The number that all copies of a point have in common.
  int& numberOf(int patch, int point) { return points_[representative(patch, point) - 1]->number; }

 private:
  static constexpr int kOutOfRange = -1;

  int representative(int patch, int point) { return merges_.survivor(pointsBefore_[patch] + point); }

  std::vector<int> pointsBefore_;  ///< by patch
  std::vector<PatchPointRecord*> points_;
  PointMerges merges_{0};
};

/// Numbers the vertices and edges as the loops come to them, and writes all three.
class RecordWriter {
 public:
  RecordWriter(bool isSolid, const std::vector<int>& patches, Vec3* vertices, PolyEdge* edges, void* faces)
      : isSolid_(isSolid), copies_(patches), vertices_(vertices), edges_(edges), faces_(faces) {}

  int vertexCount = 0;
  int edgeCount = 0;
  int faceCount = 0;
  int faceUnits = 0;

  // Groups share a face only while they follow one another in the same surface patch: the sequence
  // A, A, B, A makes three faces. Clearing `face_` at the end keeps the next patch from adding to
  // this one's face.
  Fault addPatch(int patch) {
    SurfacePatchIndex surfacePatch;
    for (int group : groupsOf(patch)) {
      if (run.loops[group].surfacePatch != surfacePatch) face_ = nullptr;
      surfacePatch = run.loops[group].surfacePatch;
      if (const Fault fault = addGroup(group)) return fault;
    }
    face_ = nullptr;
    return {};
  }

 private:
  template <class Record>
  Record& append(int units) {
    // The record begins at the old end, and the end moves on by its length: with `faceUnits` at
    // 12, a record of 5 units starts at unit 12 and leaves 17. Nothing checks the room here; it
    // was set by the bounds of `ysymm1`.
    return *atByteOffset<Record>(faces_, std::int64_t{std::exchange(faceUnits, faceUnits + units)} * kUnitBytes);
  }

  Fault addGroup(int group) {
    rings_.collect(MeshTables{}, group);
    const GroupRings& rings = rings_;
    if (rings.loops.empty()) return {};
    // `collect` drops dead loops and those of fewer than three sides. If the outer loop was
    // dropped but a hole remains, the hole would be taken for the outline.
    if (rings.loops.front() != group) return {6, Status::OutOfOrder};
    const int runCount = static_cast<int>(rings.loops.size());
    const int units = PolyLoop::unitsFor(runCount, rings.sides);
    if (rings.sides > kMaxCount) return kTooLarge;

    // A face that its length word could not hold goes on in another record.
    if (!face_ || face_->units + units > kMaxCount) startFace();
    // The face's length covers its own head and all its loops. The head has to be appended before
    // the loop, since the loops follow it directly.
    face_->units = word(face_->units + units);
    ++face_->loopCount;

    PolyLoop& loop = append<PolyLoop>(units);
    const bool convex = run.loops[group].shape == LoopShape::Convex;
    loop.units = word(units);
    loop.runCount = word(runCount);
    loop.attribute = word(PolyFace::kPlainAttribute | (convex ? PolyLoop::kConvexBits : 0));
    loop.normal = run.loops[group].normal;
    auto ring = rings.loops.begin();
    for (PolyRun& edges : loop.runs())
      if (const Fault fault = writeRun(*ring++, edges)) return fault;
    return {};
  }

  void startFace() {
    face_ = &append<PolyFace>(PolyFace::kHeadUnits);
    face_->units = PolyFace::kHeadUnits;
    face_->attribute = PolyFace::kPlainAttribute;
    face_->irel = face_->key = 1;
    ++faceCount;
  }

  // An edge gets its record from whichever of its half-edges is met first; the other finds the
  // number already set and refers to the same record. The number is stored without a sign for the
  // direction.
  Fault writeRun(int loop, PolyRun& edges) {
    for (int halfEdge : halfEdgesOf(loop)) {
      if (run.halfEdges[halfEdge].number == 0)
        if (const Fault fault = addEdge(halfEdge)) return fault;
      // The count goes up first, so that `back` is the new last place. It starts from 0 only
      // because the face area was cleared.
      ++edges.edgeCount;
      edges.edges().back() = word(run.halfEdges[halfEdge].number);
    }
    return {};
  }

  Fault addEdge(int halfEdge) {
    MeshHalfEdgeRecord& side = run.halfEdges[halfEdge];
    const int start = vertexAt(side.patch, side.start), end = vertexAt(side.patch, side.end);
    // Both vertices are numbered before the edge is written, so an edge that fails here leaves no
    // half-filled record.
    if (edgeCount == kMaxCount || start == 0 || end == 0) return kTooLarge;

    edges_[edgeCount] = {word(start), word(end), word(markOf(side))};
    // Numbers start at 1, as 0 marks an edge not yet written: the record at index 0 is edge 1.
    side.number = ++edgeCount;
    if (side.twin != 0) run.halfEdges[side.twin].number = edgeCount;
    return {};
  }

  /// 0 for a new vertex when the numbers have run out.
  int vertexAt(int patch, int point) {
    // A reference to the number that all copies share, so that setting it below numbers the vertex
    // for the neighbouring patches too.
    int& number = copies_.numberOf(patch, point);
    if (number == 0 && vertexCount < kMaxCount) {
      vertices_[vertexCount] = pointOf(patch, point).position;
      number = ++vertexCount;
    }
    return number;
  }

  // The order of the tests matters. In a surface, an edge with no neighbour in the range is plain
  // whatever its kind. A sharp input edge comes next, and is plain in a solid but marked as a
  // joint in a surface. Smooth input edges fall through and are marked like edges inside a patch.
  int markOf(const MeshHalfEdgeRecord& side) const {
    if (!isSolid_ && !copies_.hasTwinInRange(side)) return EdgeMark::Plain;
    if (side.onInputEdge() && run.edges[side.inputEdge()].smooth == 0)
      return isSolid_ ? EdgeMark::Plain : EdgeMark::SharpJoint;
    return side.kind == SegmentKind::Diagonal ? EdgeMark::Diagonal : EdgeMark::Facet;
  }

  bool isSolid_;
  VertexCopies copies_;
  Vec3* vertices_;
  PolyEdge* edges_;
  void* faces_;
  PolyFace* face_ = nullptr;  ///< the one that takes the next loop
  GroupRings rings_;          ///< of the group being written
};

/// Null when there is no room.
void* claimCleared(WorkAreaDescriptor& area, int units) {
  double* words = claim<double>(area, units);
  // The writer raises the loop and edge counts in place, so they have to start at zero.
  if (words) std::fill_n(words, units, 0.0);
  return words;
}

/// The body of `ysymm1`.
int boundRecord(const Report& report, int first, int last, int& vertexBound, int& edgeBound, int& faceBound,
                int& faceUnitBound) {
  vertexBound = edgeBound = faceBound = faceUnitBound = 0;
  if (run.patches.empty()) return report.ok();

  const std::vector<int> patches = patchesBetween(first, last);
  int loopUnits = 0;
  for (int patch : patches) {
    WorkArray<PatchPointRecord>& points = contextOf(patch).points;
    // Too few points for a triangle, so the loops are not measured. The points are cleared all the
    // same, and one face is allowed for.
    if (points.size() < 3) {
      for (PatchPointRecord& point : points) point.number = 0;
      ++faceBound;
      continue;
    }
    const PatchSize size = measureAndClearNumbers(patch, PolyLoop::unitsFor);
    vertexBound += points.size();
    edgeBound += size.edges;
    faceBound += size.faces;
    loopUnits += size.groupUnits;
  }
  if (vertexBound < 3 || edgeBound < 3) return report.fail(3, Status::Empty);

  // Any two records of a face that is too long for one hold more than the limit between them.
  faceBound += 2 * (loopUnits / (kMaxCount - PolyFace::kHeadUnits));
  // A vertex bounds about two triangles of five units each.
  vertexBound = std::min(vertexBound, edgeBound);
  // With a vertex bound of 8, the first part is 10 * 8 - 20 = 60 units: the 12 triangles of a
  // closed triangulated sphere with 8 vertices, at five units each.
  faceUnitBound = 10 * vertexBound - 20 + PolyFace::kHeadUnits * faceBound;

  for (int patch : patches)
    if (const Fault fault = findSmoothEdges(patch)) return report.fail(fault);
  return report.ok();
}

}  // namespace

// The counts come from `ysymm1` as bounds, size the three areas, and are then overwritten by
// `ysymm2` with the real ones. The final length uses only the real counts.
int ysym14(const int& option, const int& first, const int& last, WorkAreaDescriptor* areas, int& units, int& error) {
  const Report report = Report::icod("YSYM14", error);

  int vertexCount = 0, edgeCount = 0, faceCount = 0, faceUnits = 0;
  if (ysymm1(first, last, vertexCount, edgeCount, faceCount, faceUnits, error) != 0) return report.fail(1);

  constexpr int kHeadUnits = PackedPolySolid::kHeadUnits;
  double* record = claim<double>(areas[0], kHeadUnits + std::int64_t{3} * vertexCount);
  void* edges = claimCleared(areas[1], PackedPolySolid::edgeTableUnits(edgeCount));
  void* faces = claimCleared(areas[2], faceUnits);
  if (!record || !edges || !faces) return report.fail(2, Status::NoMemory);

  if (ysymm2(option, first, last, vertexCount, reinterpret_cast<Vec3*>(record + kHeadUnits), edgeCount,
             static_cast<PolyEdge*>(edges), faceCount, faceUnits, faces, faces, error) != 0)
    return report.fail(3);
  if (vertexCount == 0 || edgeCount == 0 || faceCount == 0) {
    recordFailure(FailureKind::FacetedSolid);
    return report.fail(6, Status::Empty);
  }

  const int edgeUnits = PackedPolySolid::edgeTableUnits(edgeCount);
  units = kHeadUnits + 3 * vertexCount + faceUnits + edgeUnits;
  // The vertices already lie behind the head, so this relies on `claim` keeping what the area
  // holds. The area may move when it grows, hence the new address.
  record = claim<double>(areas[0], units);
  if (!record) return report.fail(2, Status::NoMemory);

  PackedPolySolid& solid = PackedPolySolid::at(record);
  solid.vertexCount = word(vertexCount);
  solid.faceCount = word(faceCount);
  solid.edgeCount = word(edgeCount);
  solid.reserved = 0;
  // The record holds its head, the vertices, the faces and then the edges. With 8 vertices the
  // faces start 24 units after the head. The face offset is derived from the counts, so those are
  // set first.
  solid.edgeTableUnit = solid.firstFaceUnit() + faceUnits;
  solid.format = PackedPolySolid::kMesherFormat;
  std::memcpy(&solid.atUnit<double>(solid.firstFaceUnit()), faces, faceUnits * sizeof(double));
  std::memcpy(&solid.atUnit<double>(solid.edgeTableUnit), edges, edgeUnits * sizeof(double));
  // A mesh for which no box can be found is still accepted; other errors reject the record.
  if (platform::xyzvol(solid.vertices().data(), vertexCount, solid.box, error) != 0 &&
      error != platform::MathsStatus::NoBox)
    return report.fail(4);
  return report.ok();
}

int ysymm1(const int& first, const int& last, int& vertexBound, int& edgeBound, int& faceBound, int& faceUnitBound,
           int& error) {
  const Report report = Report::icodUnnamed(error);
  // The list of patches is allocated inside the call, so running out of memory there comes back as
  // a status.
  return report.unlessOutOfMemory(
      [&] { return boundRecord(report, first, last, vertexBound, edgeBound, faceBound, faceUnitBound); });
}

int ysymm2(const int& option, const int& first, const int& last, int& vertexCount, Vec3* vertices, int& edgeCount,
           PolyEdge* edges, int& faceCount, int& faceUnits, void* faces, void*, int& error) {
  const Report report = Report::icod("YSYMM2", error);
  return report.unlessOutOfMemory([&] {
    const std::vector<int> patches = patchesBetween(first, last);
    // The writer is given the whole range before anything is written, so that vertices shared by
    // patches are merged before the first of them is numbered.
    RecordWriter writer{isSet(option), patches, vertices, edges, faces};
    for (int patch : patches) {
      // Patches that were dropped, or that the assembly found empty, have nothing to give.
      if (run.patches[patch].status < 0) continue;
      // Any other status means that the patch has not been through all the passes yet, so its
      // loops cannot be written.
      if (run.patches[patch].status != PatchStatus::Meshed) return report.fail(5, Status::OutOfOrder);
      if (const Fault fault = writer.addPatch(patch)) return report.fail(fault);
    }
    // The counts are handed back only when all patches are written; after a failure they still
    // hold the caller's values.
    vertexCount = writer.vertexCount;
    edgeCount = writer.edgeCount;
    faceCount = writer.faceCount;
    faceUnits = writer.faceUnits;
    return report.ok();
  });
}

}  // namespace yelt
