/*
 * Works out the pieces of one loop from the sides of its corners and writes them as finished loops
 * to a PieceArea outside the solid. phface counts the corners by side and picks a path: no pieces
 * if the loop need not be cut, phfac1 if a single chord between two corners will do, phfac2 if
 * more than two corners lie in the plane. Both append chords to the edge table through
 * EdgeTableState, so the table may have grown even when a later step fails. Edges that cross the
 * plane must have been split beforehand, because sides are known only at corners.
 */
#include "faceted/cut/loop_pieces.h"

#include <algorithm>
#include <vector>

#include "faceted/cut/planar_cycles.h"
#include "faceted/cut/record_edits.h"
#include "faceted/projection.h"
#include "faceted/runs.h"
#include "faceted/trace_points.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

using namespace PlaneSide;
using Run = std::vector<std::int16_t>;

constexpr int kShortRun = 203;
constexpr int kEdgeCrossesPlane = 301;

/// A work array that holds one record of variable length.
template <class Head>
class RecordArea {
 public:
  [[nodiscard]] bool obtain(std::int64_t units) { return units_.assign(units, 0); }
  Head& operator*() { return *reinterpret_cast<Head*>(units_.data()); }
  Head* operator->() { return &**this; }

 private:
  WorkArray<std::uint64_t> units_;
};

// Only a view: the run must outlive it and must not grow meanwhile.
Table<const std::int16_t> tableOf(const Run& run) { return {run.data(), static_cast<int>(run.size())}; }

/// Adds a piece; false when the area is full.
bool addPiece(PieceArea& area, SideFlag side, const PolyLoop& whole, const Vec3& normal,
              const std::vector<Table<const std::int16_t>>& runs) {
  int edgeCount = 0;
  for (const auto& run : runs) edgeCount += run.size();
  // The added unit is the piece's own head, in front of its loop.
  const int units = 1 + PolyLoop::unitsFor(static_cast<int>(runs.size()), edgeCount);
  // One unit stays free, so nextUnit never passes the capacity: with capacity 20, a first piece at
  // unit 2 may take 18 units.
  if (area.nextUnit + units > area.capacity) return false;

  // Units are numbered from 1, hence the subtraction.
  LoopPiece& piece = *atByteOffset<LoopPiece>(&area, (std::int64_t{area.nextUnit} - 1) * kUnitBytes);
  piece.units = word(units);
  piece.side = side;
  piece.spare[0] = piece.spare[1] = 0;
  PolyLoop& loop = piece.loop();
  // The area is not cleared beforehand, so the count must be set to zero before appendRun adds to
  // it.
  loop.runCount = 0;
  loop.attribute = whole.attribute;
  loop.group = whole.group;
  loop.normal = normal;
  for (const auto& run : runs) cut::appendRun(loop, run);

  area.nextUnit = word(area.nextUnit + units);
  ++area.count;
  return true;
}

void clearPieces(PieceArea& area) {
  // Unit 1 holds the head of the area. A side of OnPlane with no pieces is the result for a loop
  // that lies wholly in the plane.
  area.nextUnit = 2;
  area.side = OnPlane;
  area.count = 0;
}

bool hasRoomForChord(const EdgeTableState& state) {
  // Edge numbers are stored in 16 bits, so the count is limited even where the array has space.
  return state.wordsLeft >= cut::kWordsPerEdge && state.count < PackedPolySolid::kMaxCount;
}

/// Finds or appends the edge between two vertices in the plane. Only a new edge needs room behind the table.
int chordBetween(int first, int second, PolyEdge* edges, EdgeTableState& state, SideFlag* edgeSides, int& chord) {
  const int before = state.count;
  const std::int16_t ends[] = {word(first), word(second)};
  // A result other than 0 from verif5 means that no such edge exists yet. One that exists is used
  // again and passes even with a full table.
  if (first != second && verif5(edges, state.count, ends, chord) != 0 && !hasRoomForChord(state)) return cut::kNoRoom;
  int error = 0;
  if (phcreb(edges, state.count, first, second, chord, error) != 0) return error;
  // Takes off nothing when an existing edge was found, as the count has not changed then.
  state.wordsLeft -= cut::kWordsPerEdge * (state.count - before);
  edgeSides[chord - 1] = OnPlane;
  return Status::Ok;
}

/// The part of a boundary on one side, closed by the chord.
Run boundaryOnSide(SideFlag side, Table<const VertexEdgePair> boundary, Table<const SideFlag> vertexSides, int chord) {
  Run run;
  // For corners 1 in the plane, 2 negative, 3 in the plane and 4 positive, the negative run is
  // edge 1-2, edge 2-3, chord, and the positive run is chord, edge 3-4, edge 4-1.
  for (int n : boundary.numbers()) {
    const SideFlag from = vertexSides[boundary[n].vertex];
    // The remainder wraps the last corner round to the first: with four corners, n = 4 gives 1.
    const SideFlag to = vertexSides[boundary[n % boundary.size() + 1].vertex];
    if (from == side || (from == OnPlane && to == side)) {
      run.push_back(boundary[n].edge);
    } else if (to == OnPlane) {
      // The other side's stretch has just come back to the plane. The chord takes its place here,
      // which keeps the run in order.
      run.push_back(word(chord));
    }
  }
  return run;
}

/// The general division of a loop. Its faults are numbered in hundreds.
class ChordDivision {
 public:
  ChordDivision(const Vec3* vertices, PolyEdge* edges, EdgeTableState& edgeState, SideFlag* edgeSides,
                const PolyLoop& loop, Table<const VertexEdgePair> corners)
      : vertices_(vertices),
        edges_(edges),
        edgeState_(edgeState),
        edgeSides_(edgeSides),
        loop_(loop),
        corners_(corners) {}

  /// The loop's vertices in the plane, in order along its trace, each once.
  Fault orderTrace(Table<const SideFlag> vertexSides) {
    for (const VertexEdgePair& corner : corners_)
      if (vertexSides[corner.vertex] == OnPlane && !trace_.append({vertices_[corner.vertex - 1], corner.vertex, 0}))
        return kNoMemory;
    int error = 0;
    if (triopt(trace_.data(), trace_.size(), error) != 0) return {200, Status::Malformed};
    // std::unique drops only neighbours that are equal, so the sorting must come first: vertices 4
    // 7 7 9 become 4 7 9.
    const TracePoint* end = std::unique(trace_.begin(), trace_.end(),
                                        [](const TracePoint& a, const TracePoint& b) { return a.vertex == b.vertex; });
    trace_.truncate(static_cast<int>(end - trace_.begin()));
    return {};
  }

  Fault addChords() {
    const int stretches = trace_.size() - 1;
    // Each entry now holds the middle of the stretch to its successor. Going upwards matters,
    // because the next point must still be a vertex when it is read. Corners at 0, 4, 6 and 10
    // give 2, 5 and 8.
    for (int n : oneTo(stretches)) trace_[n].point = between(trace_[n].point, trace_[n + 1].point, 0.5);
    WorkArray<Vec3> outline;
    if (!outline.resizeUncleared(corners_.size())) return kNoMemory;
    if (toptes(trace_.data(), stretches, loop_, vertices_, edges_, outline.data(), outline.data()) != 0)
      return {300, Status::Malformed};

    // The boundary meets the plane only at corners or along edges, so the middle of a stretch
    // speaks for all of it. If a notch lies between 4 and 6, only the stretches 0 to 4 and 6 to 10
    // get chords.
    for (int n : oneTo(stretches)) {
      const std::int16_t ends[] = {word(trace_[n].vertex), word(trace_[n + 1].vertex)};
      int chord = 0;
      // A stretch that an edge already joins needs no chord.
      if (trace_[n].insideCount == 0 || verif5(edges_, edgeState_.count, ends, chord) == 0) continue;
      if (!encloses(trace_[n].point)) continue;
      if (!hasRoomForChord(edgeState_) ||
          chordBetween(ends[0], ends[1], edges_, edgeState_, edgeSides_, chord) != Status::Ok)
        return kNoRoom;
      chords_.push_back(word(chord));
    }
    return {};
  }

  Fault writePieces(PieceArea& pieces) {
    RecordArea<PlanarEdgeList> list;
    if (const Fault fault = formLoops(list)) return fault;
    for (const PolyLoop& piece : list->loops()) {
      std::vector<Table<const std::int16_t>> runs;
      for (const PolyRun& run : piece.runs()) runs.push_back(run.edges());
      const SideFlag side = sideOf(piece);
      // A piece made up of edges in the plane alone has no side to go to.
      if (side == OnPlane) return {620, Status::Malformed};
      if (!addPiece(pieces, side, loop_, loop_.normal, runs)) return kNoRoom;
    }
    return {};
  }

 private:
  static constexpr Fault kNoMemory{100, Status::NoMemory};
  static constexpr Fault kNoRoom{400, cut::kNoRoom};

  /// By the even-odd rule, with no tolerance. `toptes` also counts what is just outside the loop, as the stretch across
  /// the very corner of a hole or a notch is; a chord there would make the pieces impossible to form.
  bool encloses(const Vec3& point) const {
    AxisProjection views[3];
    phaxi3(loop_.normal, views);
    bool inside = false;
    for (const VertexEdgePair& corner : corners_) {
      const PolyEdge& edge = edges_[corner.edge - 1];
      const Vec2 a = views[0].of(vertices_[edge.a - 1] - point), b = views[0].of(vertices_[edge.b - 1] - point);
      // Counts the edges that cross the ray from the point along positive x. Comparing with y > 0
      // at both ends counts a corner on the ray once for two edges that pass through it. For a =
      // (2, -1) and b = (2, 1) the cross product is 4 and b.y is positive, so the edge counts;
      // with x = -2 it is -4 and the edge does not. The direction of the edge makes no difference.
      if ((a.y > 0) != (b.y > 0) && (cross(a, b) > 0) == (b.y > 0)) inside = !inside;
    }
    return inside;
  }

  Fault formLoops(RecordArea<PlanarEdgeList>& list) {
    Run all;
    for (const VertexEdgePair& corner : corners_) all.push_back(corner.edge);
    // A chord borders a piece on either side, so it is entered twice, while a boundary edge is
    // entered once.
    for (std::int16_t chord : chords_) all.insert(all.end(), 2, chord);
    const int edgeCount = static_cast<int>(all.size());

    // A cycle is a whole run, or leaves a vertex that is passed more than once.
    const int vertexCount = distinctVertices();
    // One run of eight corners with two chords has 8 + 4 = 12 entries over 8 vertices, which
    // allows for 1 + 2 * 4 = 9 cycles.
    const int mostCycles = loop_.runCount + 2 * (edgeCount - vertexCount);
    const int listUnits = PlanarEdgeList::unitsFor(edgeCount, mostCycles);
    if (std::max(edgeCount, listUnits) > PackedPolySolid::kMaxCount) return kNoRoom;

    RecordArea<VertexFanTable> fans;
    RecordArea<EdgeCycleTable> cycles;
    RecordArea<CycleNestingTable> nesting;
    RecordArea<CyclePolygonTable> polygons;
    // Each entry has two ends, and the fans hold one place for each end.
    if (!list.obtain(listUnits) || !fans.obtain(VertexFanTable::unitsFor(vertexCount, 2 * edgeCount)) ||
        !cycles.obtain(EdgeCycleTable::unitsFor(mostCycles, edgeCount)) ||
        !nesting.obtain(CycleNestingTable::unitsFor(mostCycles)) ||
        !polygons.obtain(CyclePolygonTable::unitsFor(mostCycles, edgeCount)))
      return kNoMemory;

    // One unit for the head, then four edge numbers to a unit, rounded up: 12 entries give 4
    // units, 13 give 5.
    list->units = word(1 + (edgeCount + 3) / 4);
    list->count = word(edgeCount);
    std::copy(all.begin(), all.end(), list->edges().begin());
    int error = 0;
    if (solfa0(0, vertices_, edges_, loop_.normal, *list, *fans, *cycles, *nesting, *polygons, error) != 0)
      return {500, Status::Malformed};
    return {};
  }

  int distinctVertices() const {
    std::vector<int> numbers;
    // A vertex that the boundary passes several times, as where a hole touches it, must count
    // once, or mostCycles would come out too small.
    for (const VertexEdgePair& corner : corners_) numbers.push_back(corner.vertex);
    std::sort(numbers.begin(), numbers.end());
    return static_cast<int>(std::unique(numbers.begin(), numbers.end()) - numbers.begin());
  }

  SideFlag sideOf(const PolyLoop& piece) const {
    for (const PolyRun& run : piece.runs())
      for (int edge : run.edges())
        if (edgeSides_[edge - 1] != OnPlane) return edgeSides_[edge - 1] == Negative ? Negative : Positive;
    return OnPlane;
  }

  const Vec3* vertices_;
  PolyEdge* edges_;
  EdgeTableState& edgeState_;
  SideFlag* edgeSides_;
  const PolyLoop& loop_;
  Table<const VertexEdgePair> corners_;
  WorkArray<TracePoint> trace_;
  Run chords_;
};

/// A loop's corners, and how many of them lie on each side. A loop of one short run, or of a few runs, needs no work
/// array for them.
class Census {
 public:
  // Indexed by the side flag itself, so a vertex's flag must be one of the three sides.
  int total[3] = {};
  int firstOnPlane = 0;  ///< of the outer boundary
  int lastOnPlane = 0;

  const PairList& pairs() const { return *pairs_; }
  const RunSlot* runs() const { return runs_; }

  Fault take(const PolyLoop& loop, const PolyEdge* edges, Table<const SideFlag> vertexSides) {
    constexpr int kFewEdges = 17;
    const int edgeCount = edgeCountOf(loop);
    if (edgeCount > PackedPolySolid::kMaxCount) return {1, Status::TooLarge};
    PairListRoom room{PairList::unitsFor(edgeCount), 1};
    if (loop.runCount == 1 && edgeCount < kFewEdges) {
      // Up to 16 corners fit the storage inside the object.
      room.capacity = kBuiltInPairUnits;
    } else {
      if (!pairUnits_.assign(room.capacity, 0)) return {98, Status::NoMemory};
      pairs_ = reinterpret_cast<PairList*>(pairUnits_.data());
    }
    if (loop.runCount > kBuiltInRuns) {
      if (!runSlots_.assign(loop.runCount, {})) return {98, Status::NoMemory};
      runs_ = runSlots_.data();
    }

    RunSlot* slot = runs_;
    for (const PolyRun& run : loop.runs()) {
      const int before = pairs_->count;
      int error = 0;
      if (phcont(run.edges().data(), run.edgeCount, edges, nullptr, *pairs_, room, error) != 0) return {1, error};
      // Fewer than three edges enclose no area.
      if (run.edgeCount < 3) return {2, kShortRun};
      // Offset from 0 at two words for each pair: a run that follows five pairs starts at word 10.
      slot->firstWord = word(2 * before);
      for (const VertexEdgePair& corner : pairs_->entries().slice(before + 1, run.edgeCount))
        count(corner.vertex, vertexSides[corner.vertex], *slot);
      ++slot;
    }
    return {};
  }

 private:
  static constexpr int kBuiltInPairUnits = 10;
  static constexpr int kBuiltInRuns = 9;

  void count(int vertex, SideFlag side, RunSlot& slot) {
    ++slot.vertexCounts[side];
    ++total[side];
    // Only the first run, the outer boundary, supplies the ends of phfac1's chord. Vertex numbers
    // start at 1, so 0 can mean that none has been found.
    if (side != OnPlane || &slot != runs_) return;
    lastOnPlane = vertex;
    if (firstOnPlane == 0) firstOnPlane = vertex;
  }

  std::uint64_t shortPairs_[kBuiltInPairUnits] = {};
  RunSlot fewRuns_[kBuiltInRuns] = {};
  WorkArray<std::uint64_t> pairUnits_;
  WorkArray<RunSlot> runSlots_;
  // This and runs_ point into the object itself until a work array takes over, so a copy of a
  // Census would still refer to the original's storage.
  PairList* pairs_ = reinterpret_cast<PairList*>(shortPairs_);
  RunSlot* runs_ = fewRuns_;
};

}  // namespace

int PieceArea::unitsFor(const PolyLoop& loop) {
  // A piece takes at least one corner, and at most six units besides the words of its edges.
  const int edges = edgeCountOf(loop);
  // The 2 covers the area's head and the unit that addPiece keeps free. A loop of 6 units and 4
  // edges gets 2 + 6 + 24 = 32. The limit keeps the capacity within 16 bits.
  return std::min(2 + loop.units + 6 * edges, PackedPolySolid::kMaxCount);
}

int phface(const Vec3* vertices, const int& vertexCount, const SideFlag* vertexSides, PolyEdge* edges,
           EdgeTableState& edgeState, SideFlag* edgeSides, const PolyLoop& loop, const PolyLoop&,
           const platform::PlaneData& plane, PieceArea& pieces, PieceArea&, int& error) {
  const Report report = Report::icod("PHFACE", error);

  clearPieces(pieces);
  Census census;
  if (const Fault fault = census.take(loop, edges, {vertexSides, vertexCount})) return report.fail(fault);
  const int onPlane = census.total[OnPlane];
  const bool anyNegative = census.total[Negative] > 0, anyPositive = census.total[Positive] > 0;

  // Three or more corners in the plane can need several chords, so such a loop takes the general
  // path even if its other corners share one side.
  if (onPlane > 2) {
    if (!anyNegative && !anyPositive) return report.ok();
    if (phfac2(vertices, vertexCount, vertexSides, edges, edgeState, edgeSides, loop, loop, census.runs(),
               census.pairs(), plane, pieces, pieces, error) != 0)
      return report.fail(5);
  } else if (!anyNegative || !anyPositive) {
    // A loop that merely touches the plane, with two corners at most, is not cut.
    pieces.side = anyPositive ? Positive : Negative;
  } else if (onPlane < 2) {
    // A closed boundary that changes sides without jumping over the plane passes through it at
    // least twice.
    return report.fail(3, kEdgeCrossesPlane);
  } else if (phfac1(vertexSides, edges, edgeState, edgeSides, loop, loop.normal, census.pairs(), census.runs(),
                    census.firstOnPlane, census.lastOnPlane, pieces, pieces, error) != 0) {
    return report.fail(4);
  }
  return report.ok();
}

int phfac1(const SideFlag* vertexSides, PolyEdge* edges, EdgeTableState& edgeState, SideFlag* edgeSides,
           const PolyLoop& loop, const Vec3& normal, const PairList& pairs, const RunSlot* runs, const int& firstVertex,
           const int& secondVertex, PieceArea& pieces, PieceArea&, int& error) {
  const Report report = Report::icod("PHFAC1", error);

  clearPieces(pieces);
  int chord = 0;
  if (const int status = chordBetween(firstVertex, secondVertex, edges, edgeState, edgeSides, chord))
    return report.fail(1, status);

  return report.unlessOutOfMemory([&] {
    // The outer boundary comes first in the pair list, so its pairs start at 1.
    const Table<const VertexEdgePair> boundary = pairs.entries().slice(1, loop.runs().nth(1).edgeCount);
    for (SideFlag side : {Negative, Positive}) {
      const Run outline = boundaryOnSide(side, boundary, Table<const SideFlag>::unbounded(vertexSides), chord);
      std::vector<Table<const std::int16_t>> pieceRuns;
      const RunSlot* slot = runs;
      for (const PolyRun& run : loop.runs()) {
        // The first run is replaced by its part on this side. A hole has no corner in the plane
        // here, so it goes whole to the side where its corners are counted.
        if (slot == runs || slot->vertexCounts[side] > 0)
          pieceRuns.push_back(slot == runs ? tableOf(outline) : run.edges());
        ++slot;
      }
      if (!addPiece(pieces, side, loop, normal, pieceRuns)) return report.fail(1, cut::kNoRoom);
    }
    return report.ok();
  });
}

int phfac2(const Vec3* vertices, const int& vertexCount, const SideFlag* vertexSides, PolyEdge* edges,
           EdgeTableState& edgeState, SideFlag* edgeSides, const PolyLoop& loop, const PolyLoop&, const RunSlot*,
           const PairList& pairs, const platform::PlaneData&, PieceArea& pieces, PieceArea&, int& error) {
  const Report report = Report::stepOnly("PHFAC2", error);

  clearPieces(pieces);
  return report.unlessOutOfMemory([&] {
    // The steps build on each other: the chords need the sorted trace, and the pieces need the
    // chords.
    ChordDivision division{vertices, edges, edgeState, edgeSides, loop, pairs.entries()};
    if (const Fault fault = division.orderTrace({vertexSides, vertexCount})) return report.fail(fault);
    if (const Fault fault = division.addChords()) return report.fail(fault);
    return report.finish(division.writePieces(pieces));
  });
}

}  // namespace yelt
