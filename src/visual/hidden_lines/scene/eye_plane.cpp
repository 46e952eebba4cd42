/*
 * Cuts off what a piece has behind the plane of the eye. `apply` brings that plane into the
 * piece's own frame and then chooses by class: solid-like pieces are divided by `vshprs`, lines
 * and points are clipped here vertex by vertex, and a wire is clipped only if its face was. That
 * makes the order matter, because `cutFaces` remembers the uncut faces of an instance and
 * `detachWire` looks them up by identifier. A cut builds a new work array and hands it to the
 * piece's descriptor, while a piece that needs no cut keeps the array it came with.
 */
#include "visual/hidden_lines/scene/eye_plane.h"

#include <algorithm>
#include <cstring>

#include "faceted/cut/plane_cut.h"
#include "faceted/cut/subsets.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;

namespace {

using Outcome = EyePlaneCut::Outcome;
using Units = WorkArray<std::uint64_t>;

// A vertex exactly in the plane counts as in front, so a solid that only touches the plane from
// the front is left whole.
int countInFront(const PackedPolySolid& solid, const Plane& plane) {
  const Table<const Vec3> vertices = solid.vertices();
  return static_cast<int>(
      std::count_if(vertices.begin(), vertices.end(), [&](const Vec3& v) { return plane.at(v) >= 0; }));
}

/// The cut takes what is within its tolerance behind the plane for being in it, and the eye is nearer than that.
void pullInFront(PackedPolySolid& solid, const Plane& plane) {
  // Dividing by the squared length lets the normal have any length. With a normal of length 2 and
  // a value of -4, the vertex moves 4 / 4 * 2 = 2 along the normal, which brings its value to 0.
  for (Vec3& vertex : solid.vertices())
    if (const double depth = plane.at(vertex); depth < 0) vertex -= depth / squaredLength(plane.normal) * plane.normal;
}

/// The cut makes every edge of a divided loop sharp, which would draw facets, and polylines twice. Each edge gets back
/// the mark of the one that it is, or is a part of. The vertices that were there have kept their numbers. False when
/// there is no room for the table of the edges at each vertex.
bool restoreMarks(PackedPolySolid& cut, const PackedPolySolid& uncut) {
  const Table<const Vec3> old = uncut.vertices();
  const Table<const PolyEdge> edges = uncut.edges();
  // The edges at vertex v, in their order, are those of `atVertex` from first[v] up to before first[v + 1].
  WorkArray<int> first, next, atVertex;
  // Vertex numbers start at 1 and the counts go one place higher, so the last index is the vertex
  // count plus 1. An edge is entered at both its ends, hence twice the edges.
  if (!first.assign(std::int64_t{old.size()} + 2, 0) || !atVertex.resizeUncleared(2 * std::int64_t{edges.size()}))
    return false;
  // Counting one place too high makes the running sum give starts instead of ends. For the edges
  // 1-2 and 2-3 the sums first[1] to first[4] are 0, 1, 3, 4, so vertex 2 owns the places 1 and 2.
  for (const PolyEdge& edge : edges)
    for (int end : {edge.a, edge.b}) ++first.data()[end + 1];
  for (int v = 1; v <= old.size() + 1; ++v) first.data()[v] += first.data()[v - 1];
  // The filling moves the starts in this copy on, as `first` is still needed for the look-up
  // below.
  if (!next.appendAll(first.table())) return false;
  for (int n : edges.numbers())
    for (int end : {edges[n].a, edges[n].b}) atVertex.data()[next.data()[end]++] = n;

  for (PolyEdge& edge : cut.edges()) {
    // New vertices have higher numbers than the old ones, so if either end is old, the lower one
    // is. An edge between two new vertices has no old edge to match and keeps the mark that the
    // cut gave it.
    const auto [from, to] = std::minmax(edge.a, edge.b);
    if (!old.has(from)) continue;
    const Vec3 travel = cut.vertices()[to] - old[from];
    for (int place = first.data()[from]; place < first.data()[from + 1]; ++place) {
      const PolyEdge& whole = edges[atVertex.data()[place]];
      // Two old ends must match by number. A new end must lie on the ray along the old edge: for
      // an edge from (0,0,0) towards (10,0,0) and a new vertex at (4,0,0), the travel has length 4
      // and 4 * (1,0,0) hits it.
      const Vec3 direction = normalized(old[whole.otherEnd(from)] - old[from]);
      const bool holds =
          old.has(to) ? whole.otherEnd(from) == to : distance(travel, length(travel) * direction) <= pointTolerance();
      if (holds) edge.mark = whole.mark;
    }
  }
  return true;
}

/// Gives in `kept` the part of a solid that crosses the plane; it stays empty when there is none.
Fault cutSolid(const PackedPolySolid& solid, const Plane& plane, Units& kept) {
  platform::PlaneData planeData;
  if (platform::eparmp(plane.normal.x, plane.normal.y, plane.normal.z, plane.offset, planeData) != 0)
    return {3, Status::OutOfOrder};

  // The cut is made in a copy, because `restoreMarks` and later the wires of the face still read
  // the uncut solid.
  Units copy;
  if (!copy.appendAll({reinterpret_cast<const std::uint64_t*>(&solid), solid.units()})) return {2, Status::NoMemory};
  WorkAreaDescriptor area;
  copy.handOver(area);

  int capacity = static_cast<int>(area.capacity), handle = static_cast<int>(area.handle);
  int resultHandle = 0, flagHandle = 0, resultCount = 0, loopCount = 0, error = 0;
  std::int64_t resultStart = 0, vertexFlags = 0, edgeFlags = 0, loopFlags = 0, faceFlags = 0;
  // The handles are captured by reference, so what is released is whatever `solco2` has left in
  // them, on each way out.
  const ScopeExit release{[&] {
    for (std::int64_t held : {handle, resultHandle, flagHandle}) platform::detes64(held);
  }};
  void* const base = platform::data;
  solco2(planeData, base, base, base, capacity, area.start, handle, base, resultStart, resultHandle, resultCount, base,
         vertexFlags, edgeFlags, loopFlags, faceFlags, flagHandle, loopCount, error);
  if (error != 0 && error != kWhollyOnOneSide) return {3, error};

  PackedPolySolid& cut = PackedPolySolid::at(entryAt<double>(base, area.start));
  // A solid that was not divided is no failure. The mark of its first face then tells the side:
  // with 0 nothing is kept, otherwise the solid is kept whole.
  if (error == kWhollyOnOneSide && (cut.faceCount == 0 || cut.faces().nth(1).mark == 0)) return {};
  // This gives `kept` the size of the whole cut solid, so that `soelfc` has room to write the
  // front part over it.
  if (!kept.appendAll({reinterpret_cast<const std::uint64_t*>(&cut), cut.units()})) return {4, Status::NoMemory};
  PackedPolySolid& target = PackedPolySolid::at(kept.data());
  if (error == 0) {
    int units = 0;
    // The marks must be put back while the vertices of `cut` still bear their old numbers, thus
    // before the front part is taken out.
    if (!restoreMarks(cut, solid)) return {0, Status::NoMemory};
    if (soelfc(cut, entryAt<std::int16_t>(base, loopFlags), PlaneSide::Positive, target, units, error) != 0)
      return {5, error};
    // A part without edges is cut down to nothing, which the caller reads as nothing left.
    kept.truncate(target.edgeCount > 0 ? units : 0);
  }
  pullInFront(target, plane);
  return {};
}

/// Packs the parts of a solid into a new array.
Outcome assemble(const PackedPolySolid& head, Table<const Vec3> vertices, Table<const std::uint64_t> faces,
                 Table<const PolyEdge> edges, Units& units) {
  // The counts and the vertex numbers in the edges are 16 bits wide. `clipEdges` may have gone
  // past that, but its narrowed numbers are then dropped with the piece.
  if (vertices.size() > PackedPolySolid::kMaxCount) return Outcome::Dropped;
  // Unit numbers start at 1, hence the added 1 here and the subtracted one where a number serves
  // as an offset. Two vertices and five face units put the edge table at kHeadUnits + 6 + 5 + 1.
  const int edgeTableUnit = PackedPolySolid::kHeadUnits + 3 * vertices.size() + faces.size() + 1;
  if (!units.assign(edgeTableUnit - 1 + PackedPolySolid::edgeTableUnits(edges.size()), 0)) return Outcome::NoMemory;

  // Fields that are not set below, such as the face count, stay those of `head`. The counts and
  // the place of the edge table must be set before the tables are asked for.
  std::memcpy(units.data(), &head, sizeof head);
  PackedPolySolid& solid = PackedPolySolid::at(units.data());
  solid.vertexCount = static_cast<std::int16_t>(vertices.size());
  solid.edgeCount = static_cast<std::int16_t>(edges.size());
  solid.edgeTableUnit = edgeTableUnit;
  std::copy(vertices.begin(), vertices.end(), solid.vertices().begin());
  std::copy(faces.begin(), faces.end(), units.data() + solid.firstFaceUnit() - 1);
  std::copy(edges.begin(), edges.end(), solid.edges().begin());
  return Outcome::Kept;
}

Table<const std::uint64_t> faceUnitsOf(const PackedPolySolid& solid) {
  return {&solid.atUnit<std::uint64_t>(solid.firstFaceUnit()), solid.edgeTableUnit - solid.firstFaceUnit()};
}

/// Shortens the edges that cross the plane and retires those behind it, so that all keep their numbers and `faces`
/// can name them still. `solid` has a vertex in front of the plane.
Outcome clipEdges(const PackedPolySolid& solid, Table<const std::uint64_t> faces, const Plane& plane, Units& clipped) {
  const Table<const Vec3> original = solid.vertices();
  const auto inFront = [&](const Vec3& vertex) { return plane.at(vertex) >= 0; };
  std::vector<Vec3> vertices{original.begin(), original.end()};
  std::vector<PolyEdge> edges{solid.edges().begin(), solid.edges().end()};

  // Vertices behind the plane are overwritten rather than removed, since removal would shift the
  // numbers that the edges use. The search for a substitute needs at least one vertex in front,
  // which the callers must ensure.
  std::replace_if(
      vertices.begin(), vertices.end(), [&](const Vec3& vertex) { return !inFront(vertex); },
      *std::find_if(original.begin(), original.end(), inFront));
  for (PolyEdge& edge : edges) {
    const double atA = plane.at(original[edge.a]), atB = plane.at(original[edge.b]);
    if (atA < 0 && atB < 0) {
      edge.mark = EdgeMark::UnderPolyline;
    } else if (atA < 0 || atB < 0) {
      // The values at the ends give the crossing: with -1 at `a` and 3 at `b` it is -1 / -4 = 0.25
      // of the way from `a`. The new vertex takes the next number, and only the end behind the
      // plane is moved to it.
      vertices.push_back(between(original[edge.a], original[edge.b], atA / (atA - atB)));
      (atA < 0 ? edge.a : edge.b) = static_cast<std::int16_t>(vertices.size());
    }
  }
  return assemble(solid, {vertices.data(), static_cast<int>(vertices.size())}, faces,
                  {edges.data(), static_cast<int>(edges.size())}, clipped);
}

// No edges refer to points by number, so those behind the plane can simply be left out.
Outcome clipPoints(const PackedPolySolid& solid, const Plane& plane, Units& clipped) {
  std::vector<Vec3> points;
  for (const Vec3& point : solid.vertices())
    if (plane.at(point) >= 0) points.push_back(point);
  const Outcome outcome = assemble(solid, {points.data(), static_cast<int>(points.size())}, {}, {}, clipped);
  // The copied head still has the source's face count, but no face units were written.
  if (outcome == Outcome::Kept) PackedPolySolid::at(clipped.data()).faceCount = 0;
  return outcome;
}

Outcome clipLinesOrPoints(HlrFrRecord& piece, const Plane& plane) {
  const PackedPolySolid& solid = piece.solid();
  const int inFront = countInFront(solid, plane);
  if (inFront == solid.vertexCount) return Outcome::Kept;
  // This also keeps `clipEdges` from being called without a vertex in front.
  if (inFront == 0) return Outcome::Dropped;

  Units clipped;
  const Outcome outcome = piece.frClass == PieceClass::Points ? clipPoints(solid, plane, clipped)
                                                              : clipEdges(solid, faceUnitsOf(solid), plane, clipped);
  if (outcome == Outcome::Kept) clipped.handOver(piece.frData);
  return outcome;
}

}  // namespace

int vshprs(const int& placed, const Matrix4& placement, const Plane& eyePlane, const int& pieceClass,
           WorkArrayDescriptor& view, int& skipped, int& error) {
  const Report report = Report::icod("VSHPRS", error);
  skipped = 0;
  if (!PieceClass::isSolidLike(pieceClass)) return report.fail(6, Status::OutOfOrder);

  // Pulling the plane back into the solid's frame spares transforming every vertex.
  const Plane plane = placed & 1 ? placement.pullBack(eyePlane) : eyePlane;
  const PackedPolySolid& solid = solidAt(view);
  const int inFront = countInFront(solid, plane);
  if (inFront == solid.vertexCount) return report.ok();

  Units kept;
  if (inFront > 0)
    if (const Fault fault = cutSolid(solid, plane, kept)) return report.fail(fault);
  // `kept` is empty both when no vertex was in front and when the cut left nothing.
  if (kept.empty())
    skipped = -1;
  else
    kept.handOver(view);
  return report.ok();
}

Outcome EyePlaneCut::apply(HlrFrRecord& piece) {
  const Scene& scene = run().scene;
  Plane plane = run().view.eyePlane;
  // A point goes through the piece's own matrix first and the placement second, so the plane goes
  // back through them in the opposite order. Index 0 means that there is no matrix.
  if (piece.matIndex != 0) plane = scene.matTable[piece.matIndex].pullBack(plane);
  if (piece.frMatIndex != 0) plane = scene.frMatTable[piece.frMatIndex].pullBack(plane);

  if (PieceClass::isSolidLike(piece.frClass)) return cutFaces(piece, plane);
  return piece.frClass == PieceClass::Wire ? detachWire(piece, plane) : clipLinesOrPoints(piece, plane);
}

Outcome EyePlaneCut::cutFaces(HlrFrRecord& piece, const Plane& plane) {
  const PackedPolySolid& uncut = piece.solid();
  int skipped = 0, error = 0;
  // `placed` is 0 because `apply` has already brought the plane into this frame.
  vshprs(0, {}, plane, piece.frClass, piece.frData, skipped, error);
  if (error != 0 || skipped) return error == Status::NoMemory ? Outcome::NoMemory : Outcome::Dropped;
  // `vshprs` replaces the view only when it cut something, so an unchanged address means an uncut
  // piece.
  if (&piece.solid() == &uncut) return Outcome::Kept;

  run().scene.cutPieces.insert(piece.frData.start);
  // The wires name edges by their numbers before the cut, so the uncut solid is kept for them. Its
  // array must live until the last wire of the instance is done.
  if (piece.frClass == PieceClass::WiredMesh) {
    uncutFaces_.push_back({piece.identity.identifier, &uncut});
    piece.frClass = PieceClass::OpenMesh;
  }
  return Outcome::Kept;
}

/// The wire of a face that was cut becomes a polyline with vertices and edges of its own.
Outcome EyePlaneCut::detachWire(HlrFrRecord& wire, const Plane& plane) const {
  // Only a face with wires that was cut and kept is in the list. For any other the wire stays as
  // it is.
  const auto face = std::find_if(uncutFaces_.begin(), uncutFaces_.end(),
                                 [&](const UncutFace& f) { return f.identifier == wire.identity.sides[0]; });
  if (face == uncutFaces_.end()) return Outcome::Kept;
  const PolyFace* runs = wireFaceAt(wire.frData, face->solid->edgeCount);
  if (!runs) return Outcome::Dropped;

  Units lines;
  // The wire's runs are put in place of the face's own, over all vertices and edges of the face,
  // so the edge numbers in them still hold.
  const Outcome outcome =
      clipEdges(*face->solid, {reinterpret_cast<const std::uint64_t*>(runs), runs->units}, plane, lines);
  if (outcome != Outcome::Kept) return outcome;
  PackedPolySolid& solid = PackedPolySolid::at(lines.data());
  solid.faceCount = 1;
  solid.faces().nth(1).attribute = face->solid->faces().nth(1).attribute;
  // Edges behind the plane keep the mark that retires them, and the others become sharp, whatever
  // they were in the face.
  for (PolyEdge& edge : solid.edges())
    if (edge.mark != EdgeMark::UnderPolyline) edge.mark = EdgeMark::Sharp;
  lines.handOver(wire.frData);
  wire.frClass = PieceClass::Lines;
  return Outcome::Kept;
}

}  // namespace yelt
