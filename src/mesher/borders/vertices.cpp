/*
 * Merges the end vertices of collapsed edges, then gives the remaining vertices one position that
 * their patches share. `ysyrg6` marks the edges by the state of their curves, takes those between
 * two merging vertices out of their boundaries through `ysyrg7`, and joins the edge lists.
 * `ysyrg5` gathers the copies of a vertex from the patches around it, settles on a position and
 * writes it back to them. It skips merged vertices, so the collapse has to come first.
 */
#include "mesher/borders/vertices.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "mesher/failures.h"
#include "mesher/patch/links.h"
#include "platform/entities.h"
#include "platform/maths.h"
#include "support/elements.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

// Travels as a status through `ysyrg7`, so that `removeEdgesBetween` can tell a dropped patch,
// which it accepts, from a failure.
constexpr int kPatchDropped = 5;

/// Values of an edge's `collapseMark`.
namespace Piece {
constexpr int None = 0;
constexpr int Live = 1;
constexpr int Collapsed = 2;
constexpr int Removed = 3;
}  // namespace Piece

/// Lists the edges at a vertex. False when their list is broken; the last entry is then the edge at fault.
bool listEdgesAt(int vertex, std::vector<int>& edges) {
  edges.clear();
  for (int edge = run.vertices[vertex].firstEdge; edge > 0; edge = run.edges[edge].nextAt(vertex)) {
    // Added before the check, so that the edge at fault is the last entry. A list longer than the
    // table of edges must run in a circle.
    edges.push_back(edge);
    if (!run.edges[edge].touches(vertex) || std::ssize(edges) > run.edges.size()) return false;
  }
  return true;
}

int failAtEdge(const Report& report, const Fault& fault, int edge) {
  if (fault.status != Status::NoMemory) recordFailure(FailureKind::Edge, edge == 0 ? 0 : run.edges[edge].curve);
  return report.fail(fault);
}

// Collapse of degenerate edges

class EdgeCollapser {
 public:
  int edgeAtFault = 0;

  Fault collapseAll() {
    if (const Fault fault = markEdges()) return fault;
    for (int patch : patchesInOrder()) {
      if (run.patches[patch].status < 0) continue;
      for (int edge : edgesOf(patch)) {
        const MeshEdgeRecord& record = run.edges[edge];
        // Earlier merges rename the ends in the record itself: once 2 has merged into 1, an edge
        // 2-3 reads 1-3 here and 3 is merged into 1.
        if (record.collapseMark != Piece::Collapsed || record.start == record.end) continue;
        if (const Fault fault = mergeVertices(record.start, record.end)) return fault;
      }
    }
    return {};
  }

 private:
  static Fault markEdges() {
    for (MeshEdgeRecord& edge : run.edges) edge.collapseMark = Piece::None;
    for (int patch : patchesInOrder()) {
      if (int error = 0; ysysio(ContextMode::Load, patch, error) != 0) return {2, error};
      if (run.patches[patch].status < 0) continue;
      const PatchContext& context = loadedContext();
      for (int loop : boundaryLoops(context))
        for (int curve : curvesOf(context, loop)) {
          const PatchCurveRecord& piece = context.curves[curve];
          if (run.edges.has(piece.edge))
            run.edges[piece.edge].collapseMark = piece.collapsed ? Piece::Collapsed : Piece::Live;
        }
    }
    return {};
  }

  Fault mergeVertices(int kept, int merged) {
    if (const Fault fault = removeEdgesBetween(kept, merged)) return fault;
    if (const Fault fault = removeEdgesBetween(merged, kept)) return fault;

    // `tail` ends at the link that closes the list of `kept`, or at `firstEdge` if that list is
    // empty, and the other list is hung on there.
    int* tail = &run.vertices[kept].firstEdge;
    while (*tail > 0) tail = &run.edges[*tail].nextAt(kept);
    *tail = run.vertices[merged].firstEdge;
    // Gathered while the edges still name `merged`, since the walk looks up each link by vertex
    // and the renaming below would disturb it.
    listEdgesAt(merged, edges_);
    for (int edge : edges_) {
      MeshEdgeRecord& record = run.edges[edge];
      if (record.start == merged) record.start = kept;
      if (record.end == merged) record.end = kept;
    }
    run.vertices[merged].state = VertexState::Merged;
    return {};
  }

  /// Takes the edges that lead to `other` out of their patches, and out of the list at `vertex`.
  Fault removeEdgesBetween(int vertex, int other) {
    if (!listEdgesAt(vertex, edges_)) {
      edgeAtFault = edges_.back();
      return {5, Status::Malformed};
    }
    for (int edge : edges_) {
      if (!run.edges[edge].touches(other)) continue;
      edgeAtFault = edge;
      if (int error = 0; ysyrg7(edge, error) != 0 && error != kPatchDropped) return {3, error};
      run.edges[edge].collapseMark = Piece::Removed;
    }

    // Only now, since dropping a patch edits this list too.
    for (int* link = &run.vertices[vertex].firstEdge; *link > 0;) {
      // `link` is the place that leads to the current edge, so the first edge needs no special
      // case. When 7 leaves the list 3, 7, 9, the link of 3 becomes 9 and that of 7 becomes -1.
      MeshEdgeRecord& record = run.edges[*link];
      if (record.touches(other))
        *link = std::exchange(record.nextAt(vertex), -1);
      else
        link = &record.nextAt(vertex);
    }
    return {};
  }

  std::vector<int> edges_;
};

/// The next curve around a loop that has not collapsed, or `curve` itself. Those on the way move to `point`.
int nextLiveCurve(PatchContext& context, int loop, int curve, int point) {
  // The last curve of a loop is followed by its first. Coming back to `curve` means that no other
  // curve of the loop is live.
  for (int next = curve;;) {
    next = context.curves[next].nextCurve;
    if (next == 0) next = context.loops[loop].firstCurve;
    if (next == curve || !context.curves[next].collapsed) return next;
    context.curves[next].point = point;
  }
}

/// Shrinks a live curve to its first point. Its segments pass to the next curve, or go with the loop if there is none.
Fault shrinkCurve(PatchContext& context, int loop, int curve) {
  PatchCurveRecord& piece = context.curves[curve];
  const int first = firstLiveSegment(context, piece.firstSegment);
  piece.point = context.segments[piece.firstSegment].start;
  if (first == 0 || context.segments[first].curve != curve) return {};

  const int heir = nextLiveCurve(context, loop, curve, piece.point);
  if (heir == curve) {
    context.loops[loop].firstCurve = 0;
    return {};
  }
  if (!run.edges.has(context.curves[heir].edge)) return {3, Status::WrongType};
  // The segments passed on lie in front of the heir's own: if the curve had 4 and 5 and the heir
  // began at 6, the heir now begins at 4. The edge and the curve record must agree on that.
  run.edges[context.curves[heir].edge].firstSegment = context.curves[heir].firstSegment = first;
  for (int segment : segmentsFrom(context, first)) {
    if (context.segments[segment].curve != curve) break;
    context.segments[segment].curve = heir;
  }
  return {};
}

Fault removeFromBoundary(int edge) {
  MeshEdgeRecord& record = run.edges[edge];
  const int patch = record.patch;
  int error = 0;
  Element link = 0;
  if (ysysio(ContextMode::Load, patch, error) != 0) return {2, error};
  if (platform::giucnz(record.curve, link, error) != 0) return {1, error};

  PatchContext& context = loadedContext();
  // Without a curve in its first loop the patch has no boundary to edit. It is dropped if failures
  // are tolerated; otherwise the call fails.
  if (context.loops.empty() || context.loops[1].firstCurve == 0) {
    if (!run.switches.tolerateFailures) return {4, Status::OutOfOrder};
    ysyges(Drop::Patch, 0, patch, 0, error);
    return {5, kPatchDropped};
  }

  for (int loop : boundaryLoops(context))
    for (int curve : curvesOf(context, loop)) {
      PatchCurveRecord& piece = context.curves[curve];
      if (piece.edge != edge) continue;
      if (!piece.collapsed)
        if (const Fault fault = shrinkCurve(context, loop, curve)) return fault;
      piece.collapsed = true;
      // From here on both fields hold the number of a point, not of a segment. `ysyrg7` sets
      // `loop` to 0, and `copyOf` goes by that.
      record.firstSegment = record.lastSegment = piece.point;
      return {};
    }
  return {};
}

// Placement of vertices

/// The copy of a vertex that belongs to one of its edges; null when that edge's patch has no boundary.
PatchPointRecord* copyOf(int vertex, const MeshEdgeRecord& edge) {
  if (edge.patch == 0 || run.patches[edge.patch].status != PatchStatus::BoundaryDone) return nullptr;
  PatchContext& context = contextOf(edge.patch);
  const bool atStart = edge.start == vertex;
  if (edge.loop == 0) {
    const int point = atStart ? edge.firstSegment : edge.lastSegment;
    return context.points.has(point) ? &context.points[point] : nullptr;
  }
  // With a sense of 1 the chain runs from the start vertex to the end vertex. With -1 the start
  // vertex lies at the end of the last segment.
  const bool opensChain = edge.sense == (atStart ? 1 : -1);
  return &context
              .points[opensChain ? context.segments[edge.firstSegment].start : context.segments[edge.lastSegment].end];
}

struct Mean {
  Vec3 sum;
  int count = 0;

  void add(const Vec3& point) {
    sum += point;
    ++count;
  }
  Vec3 value() const { return sum / count; }
};

/// What the patches at a vertex say about its position.
struct VertexCopies {
  // Three planes are enough to settle a point, so no more are gathered.
  static constexpr std::size_t kMostPlanes = 3;

  Mean all;
  Mean onPlanes;
  std::vector<Element> planes;
  const PatchPointRecord* fixed = nullptr;  ///< a copy that another vertex has claimed, and placed

  VertexCopies(int vertex, const std::vector<int>& edges) {
    for (int edge : edges) {
      const MeshEdgeRecord& record = run.edges[edge];
      const bool onPlane = record.patch != 0 && notePlane(run.patches[record.patch]);
      PatchPointRecord* copy = copyOf(vertex, record);
      if (!copy) continue;
      // Two vertices can share one point of a patch. `ysyrg5` finishes one vertex before it begins
      // the next, so the first to claim the point has already been placed, and this one must take
      // the same position.
      if (copy->vertex != 0 && copy->vertex != vertex) {
        if (!fixed) fixed = copy;
        continue;
      }
      copy->vertex = vertex;
      all.add(copy->position);
      if (onPlane) onPlanes.add(copy->position);
    }
  }

  bool notePlane(const MeshPatchRecord& patch) {
    if (patch.surfaceClass != SurfaceClass::Plane || planes.size() == kMostPlanes) return false;
    if (std::find(planes.begin(), planes.end(), patch.surface()) == planes.end()) planes.push_back(patch.surface());
    return true;
  }
};

/// The point nearest to `guess` that two or three planes have in common; `guess` where they do not tell.
Vec3 meetingPoint(const std::vector<platform::PlaneData>& planes, const Vec3& guess) {
  platform::LineData line;
  Vec3 point;
  int error = 0;
  // Three planes meet where the line of the first two pierces the third. If those two are
  // parallel, the line of the first and third serves, and `guess` is dropped onto it as in the
  // case of two planes.
  const bool three = planes.size() == 3;
  if (platform::xplpln(planes[0], planes[1], line, error) == 0) {
    if (three) return platform::xlnpln(line, planes[2], point, error) == 0 ? point : guess;
  } else if (!three || error != platform::MathsStatus::Parallel ||
             platform::xplpln(planes[0], planes[2], line, error) != 0) {
    return guess;
  }
  platform::xptln(guess, line, point);
  return point;
}

Fault findPosition(const VertexCopies& copies, Vec3& position) {
  position = copies.fixed ? copies.fixed->position : copies.all.value();
  if (copies.fixed || copies.planes.empty()) return {};

  std::vector<platform::PlaneData> planes;
  for (Element designation : copies.planes) {
    Element plane = 0;
    if (int error = 0; platform::giucnz(designation, plane, error) != 0) return {5, error};
    const auto* data = blockOf(plane, Block::Header).record<platform::PlaneData>();
    if (!data) return {6, Status::Malformed};
    planes.push_back(*data);
  }

  // This is also the fallback for a result farther away than the model tolerance. The negated `<=`
  // below makes a distance that is not a number fall back too.
  const Vec3 guess = copies.onPlanes.count > 0 ? copies.onPlanes.value() : position;
  if (planes.size() == 1)
    platform::xptpln(copies.all.value(), planes.front(), position);
  else
    position = meetingPoint(planes, guess);
  // Planes that are nearly parallel may meet anywhere.
  if (!(squaredDistance(position, guess) <= run.tolerance.model * run.tolerance.model)) position = guess;
  return {};
}

Fault placeVertex(int vertex, std::vector<int>& edges) {
  if (!listEdgesAt(vertex, edges)) return {std::ssize(edges) > run.edges.size() ? 8 : 1, Status::Malformed};
  const VertexCopies copies{vertex, edges};
  // A vertex without a copy in any bounded patch keeps its state and position.
  if (!copies.fixed && copies.all.count == 0) return {};

  MeshVertexRecord& record = run.vertices[vertex];
  if (const Fault fault = findPosition(copies, record.position)) return fault;
  record.state = VertexState::Placed;
  for (int edge : edges)
    if (PatchPointRecord* copy = copyOf(vertex, run.edges[edge])) copy->position = record.position;
  return {};
}

}  // namespace

int ysyrg6(int& error) {
  const Report report = Report::icod("YSYRG6", error);
  return report.unlessOutOfMemory([&] {
    EdgeCollapser collapser;
    const Fault fault = collapser.collapseAll();
    if (!fault) return report.ok();
    failAtEdge(report, fault, collapser.edgeAtFault);
    // Only a lack of memory is returned as a failure; other faults are recorded and give 0.
    return fault.status == Status::NoMemory ? 1 : 0;
  });
}

int ysyrg7(const int& edge, int& error) {
  const Fault fault = run.edges[edge].patch != 0 ? removeFromBoundary(edge) : Fault{};
  run.edges[edge].loop = 0;
  return Report::icod("YSYRG7", error).finish(fault);
}

int ysyrg5(int& error) {
  const Report report = Report::icod("YSYRG5", error);
  return report.unlessOutOfMemory([&] {
    // A claim left from an earlier pass could make a point look like another vertex's fixed copy.
    for (int patch : run.patches.numbers())
      if (run.patches[patch].status == PatchStatus::BoundaryDone)
        for (PatchPointRecord& point : contextOf(patch).points) point.vertex = 0;

    std::vector<int> edges;
    for (int vertex : run.vertices.numbers()) {
      if (run.vertices[vertex].state == VertexState::Merged) continue;
      // `edges` cannot be empty here: a broken list ends with the edge at fault, and a position is
      // sought only for a vertex whose edges gave a copy.
      if (const Fault fault = placeVertex(vertex, edges)) return failAtEdge(report, fault, edges.back());
    }
    return report.ok();
  });
}

}  // namespace yelt
