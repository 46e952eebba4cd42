#include "visual/hidden_lines/providers/piece_packing.h"

#include <algorithm>
#include <cstring>

#include "faceted/addresses.h"
#include "faceted/cut/subsets.h"
#include "faceted/edge_records.h"
#include "platform/maths.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"
#include "support/work_array.h"
#include "visual/hidden_lines/piece_list.h"

namespace yelt {

using namespace hlr;

namespace {

using Position = EdgePolyline::Position;

constexpr int kLoopUnits = PolyLoop::unitsFor(1, 1);
/// A piece has one face record, so a longer polyline goes into several pieces.
constexpr int kMaxBarsOfPiece = (PackedPolySolid::kMaxCount - PolyFace::kHeadUnits) / kLoopUnits;

PackedPolySolid& solidOnSide(const MeshedFaceList& faces, const EdgePolyline& polyline, int side) {
  return solidAt(faces.faces()[polyline.values[side]].solid);
}

Vec3 middleOf(const PackedPolySolid& solid, int bar) {
  const PolyEdge& edge = solid.edges()[bar];
  return between(solid.vertices()[edge.a], solid.vertices()[edge.b], 0.5);
}

/// The bar of the second side that lies along the first side's bar `n`. It is the one at the same position unless the
/// faces divide the edge differently, or start a closed edge at different points.
int barAcross(const MeshedFaceList& faces, const EdgePolyline& polyline, int n) {
  const PackedPolySolid& other = solidOnSide(faces, polyline, 1);
  const Vec3 middle = middleOf(solidOnSide(faces, polyline, 0), polyline.positions(0)[n].sides[0].bar);
  const auto gap = [&](const Position& position) { return distance(middle, middleOf(other, position.sides[1].bar)); };

  const Table<Position> positions = polyline.positions(1);
  if (positions.has(n) && gap(positions[n]) <= pointTolerance()) return positions[n].sides[1].bar;
  const auto isNearer = [&](const Position& a, const Position& b) { return gap(a) < gap(b); };
  return std::min_element(positions.begin(), positions.end(), isNearer)->sides[1].bar;
}

/// An edge that is left to a wire stays so.
void markEdgesUnder(const MeshedFaceList& faces, const EdgePolyline& polyline, int mark) {
  for (int side : {0, 1})
    for (const Position& position : polyline.positions(side)) {
      PolyEdge& edge = solidOnSide(faces, polyline, side).edges()[position.sides[side].bar];
      if (edge.mark != EdgeMark::UnderWire) edge.mark = static_cast<std::int16_t>(mark);
    }
}

/// Appends polyline and wire pieces to a trailer.
class TrailerWriter {
 public:
  TrailerWriter(const MeshedFaceList& faces, WorkArrayDescriptor& trailer)
      : faces_(faces), units_(platform::data, trailer) {}

  Fault addPolyline(const EdgePolyline& polyline, Table<Position> bars) {
    if (!gatherEdges(solidOnSide(faces_, polyline, 0), bars)) return {2, Status::NoMemory};
    PackedPolySolid* solid = addPiece(polyline, bars, vertices_.size(), edges_.size());
    if (!solid) return {1, Status::NoMemory};
    std::copy(vertices_.begin(), vertices_.end(), solid->vertices().begin());
    std::copy(edges_.begin(), edges_.end(), solid->edges().begin());

    int error = 0;
    platform::xyzvol(vertices_.data(), vertices_.size(), solid->box, error);
    return error == 0 || error == platform::MathsStatus::NoBox ? Fault{} : Fault{3, error};
  }

  /// Makes room at once for the polyline pieces of `bars` bars in all, in `pieces` pieces, as though no two bars
  /// shared a vertex: the trailer would otherwise grow again for many of them.
  bool reserveForPolylines(std::int64_t pieces, std::int64_t bars) {
    constexpr int kPieceHead = HlrPieceRecord::kHeadUnits + PackedPolySolid::kHeadUnits + PolyFace::kHeadUnits + 1;
    constexpr int kUnitsPerBar = 3 * 2 + kLoopUnits + 1;
    return units_.reserve(std::max(units_.size(), 1) + kPieceHead * pieces + kUnitsPerBar * bars);
  }

  Fault addWire(const EdgePolyline& polyline, Table<Position> bars) {
    return addPiece(polyline, bars, 0, 0) ? Fault{} : Fault{2, Status::NoMemory};
  }

 private:
  bool gatherEdges(const PackedPolySolid& face, Table<Position> bars) {
    if (!newNumbers_.resize(std::max<int>(newNumbers_.size(), face.vertexCount), 0) ||
        !edges_.resizeUncleared(bars.size()) || !vertices_.resizeUncleared(2 * std::int64_t{bars.size()}))
      return false;
    for (int n : bars.numbers()) {
      edges_[n] = face.edges()[bars[n].sides[0].bar];
      edges_[n].mark = EdgeMark::Sharp;
    }
    int vertexCount = 0;
    soelp1(newNumbers_.data(), face.vertices().data(), edges_.size(), edges_.data(), vertexCount, vertices_.data());
    vertices_.truncate(vertexCount);

    // Only these entries were used: clearing all would cost a face's size for each of its edges.
    for (const Position& bar : bars) {
      const PolyEdge& edge = face.edges()[bar.sides[0].bar];
      newNumbers_[edge.a] = newNumbers_[edge.b] = 0;
    }
    return true;
  }

  /// All of a piece but its vertices, its edges and its box. One without edges of its own names those of its face.
  PackedPolySolid* addPiece(const EdgePolyline& polyline, Table<Position> bars, int vertexCount, int edgeCount) {
    const int faceUnits = PolyFace::kHeadUnits + kLoopUnits * bars.size();
    const int edgeTableUnit = PackedPolySolid::kHeadUnits + 3 * vertexCount + faceUnits + 1;
    const int solidUnits = edgeTableUnit - 1 + PackedPolySolid::edgeTableUnits(edgeCount);
    const int before = std::max(units_.size(), 1);
    if (!units_.resize(std::int64_t{before} + HlrPieceRecord::kHeadUnits + solidUnits, 0)) return nullptr;
    ++reinterpret_cast<HlrPieceList::Trailer&>(units_[1]).polylineCount;

    auto& piece = reinterpret_cast<HlrPieceRecord&>(units_[before + 1]);
    piece.identifier = polyline.edge;
    piece.solidUnits = solidUnits;
    PackedPolySolid& solid = piece.solid();
    solid.vertexCount = static_cast<std::int16_t>(vertexCount);
    solid.faceCount = 1;
    solid.edgeCount = static_cast<std::int16_t>(edgeCount);
    solid.edgeTableUnit = edgeTableUnit;

    PolyFace& face = solid.faces().nth(1);
    face.units = static_cast<std::int16_t>(faceUnits);
    face.loopCount = static_cast<std::int16_t>(bars.size());
    face.attribute = PolyFace::kPlainAttribute;
    for (int side = 0; side < (polyline.isOneSided() ? 1 : 2); ++side) {
      piece.sides[side] = faces_.faces()[polyline.values[side]].identifier;
      FaceName::of(face)[side] = FaceName::of(solidOnSide(faces_, polyline, side).faces().nth(1))[0];
    }

    int n = 0;
    for (PolyLoop& loop : face.loops()) {
      ++n;
      writeLoop(polyline, bars[n], edgeCount > 0 ? n : bars[n].sides[0].bar, loop);
    }
    return &solid;
  }

  static void writeLoop(const EdgePolyline& polyline, const Position& bar, int edge, PolyLoop& loop) {
    const auto& [first, second] = bar.sides;
    loop.units = kLoopUnits;
    loop.runCount = 1;
    PolylineSides::of(loop) = {
        {polyline.values[0], polyline.values[1]}, {first.face, second.face}, {first.loop, second.loop}};
    PolyRun& run = loop.runs().nth(1);
    run.edgeCount = 1;
    run.edges()[1] = static_cast<std::int16_t>(edge);
  }

  const MeshedFaceList& faces_;
  CallerArray<std::int64_t> units_;
  WorkArray<std::int64_t> newNumbers_;
  WorkArray<PolyEdge> edges_;
  WorkArray<Vec3> vertices_;
};

template <class Add>
Fault forEachStretch(const EdgePolyline& polyline, Add add) {
  const Table<Position> bars = polyline.positions(0);
  for (int first = 1; bars.has(first); first += kMaxBarsOfPiece)
    if (const Fault fault = add(bars.slice(first, std::min(kMaxBarsOfPiece, bars.size() - first + 1)))) return fault;
  return {};
}

}  // namespace

int yszfap(const MeshedFaceList& list, HlrEdgePolylineTable& table, int& oneSided, int& error) {
  const Report report = Report::icod("YSZFAP", error);
  const Table<MeshedFace> faces = list.faces();
  oneSided = 0;

  WorkArray<int> edgesBefore;
  if (!edgesBefore.assign(faces.size() + 1, 0)) return report.fail(1, Status::NoMemory);
  for (int n : faces.numbers()) edgesBefore[n + 1] = edgesBefore[n] + solidAt(faces[n].solid).edgeCount;
  WorkArray<EdgeFaceRecord> records;
  if (!records.resizeUncleared(edgesBefore.back())) return report.fail(2, Status::NoMemory);
  for (int n : faces.numbers())
    if (vshpla(solidAt(faces[n].solid), records.data() + edgesBefore[n], error) != 0) return report.fail(3);

  for (EdgePolyline& polyline : table.polylines()) {
    oneSided |= polyline.isOneSided();
    for (int side = 0; side < (polyline.barCounts[1] > 0 ? 2 : 1); ++side)
      for (int n : polyline.positions(0).numbers()) {
        EdgePolyline::Side& entry = polyline.positions(0)[n].sides[side];
        const int bar = side == 0 ? entry.bar : barAcross(list, polyline, n);
        const EdgeFaceRecord& record = records[edgesBefore[polyline.values[side]] + bar];
        entry.face = record.firstFace;
        entry.loop = record.firstLoop;
      }
  }
  return report.ok();
}

int yszcbb(const MeshedFaceList& faces, const HlrEdgePolylineTable& table, int& error) {
  for (const EdgePolyline& polyline : table.polylines())
    if (polyline.isOneSided()) markEdgesUnder(faces, polyline, EdgeMark::UnderWire);
  return Report::icod("YSZCBB", error).ok();
}

int yszpll(const MeshedFaceList& faces, const HlrEdgePolylineTable& table, const int& skipOneSided,
           WorkArrayDescriptor& trailer, int& error) {
  const Report report = Report::icod("YSZPLL", error);
  TrailerWriter writer{faces, trailer};
  std::int64_t pieces = 0, bars = 0;
  for (const EdgePolyline& polyline : table.polylines())
    if (!(skipOneSided && polyline.isOneSided())) {
      pieces += (polyline.barCounts[0] + kMaxBarsOfPiece - 1) / kMaxBarsOfPiece;
      bars += polyline.barCounts[0];
    }
  if (pieces > 0 && !writer.reserveForPolylines(pieces, bars)) return report.fail(1, Status::NoMemory);
  for (const EdgePolyline& polyline : table.polylines()) {
    if (skipOneSided && polyline.isOneSided()) continue;
    const auto add = [&](Table<Position> bars) { return writer.addPolyline(polyline, bars); };
    if (const Fault fault = forEachStretch(polyline, add)) return report.fail(fault);
    markEdgesUnder(faces, polyline, EdgeMark::UnderPolyline);
  }
  return report.ok();
}

int yszpl1(const MeshedFaceList& faces, const HlrEdgePolylineTable& table, int* wireCounts,
           WorkArrayDescriptor& trailer, int& error) {
  const Report report = Report::icod("YSZPL1", error);
  if (table.count < 1) return report.fail(1, Status::OutOfOrder);
  TrailerWriter writer{faces, trailer};
  for (const EdgePolyline& polyline : table.polylines()) {
    if (!polyline.isOneSided()) continue;
    const auto add = [&](Table<Position> bars) {
      ++wireCounts[polyline.values[0] - 1];
      return writer.addWire(polyline, bars);
    };
    if (const Fault fault = forEachStretch(polyline, add)) return report.fail(fault);
    markEdgesUnder(faces, polyline, EdgeMark::UnderWire);
  }
  return report.ok();
}

int yszpl2(const MeshedFaceList& faces, int& error) {
  const Report report = Report::icod("YSZPL2", error);
  if (faces.count < 0) return report.fail(1, Status::OutOfOrder);
  for (const MeshedFace& face : faces.faces()) {
    const Table<PolyEdge> edges = solidAt(face.solid).edges();
    somrbr(EdgeMark::UnderWire, EdgeMark::Sharp, edges.size(), edges.data());
  }
  return report.ok();
}

int yszplf(const MeshedFaceList& meshed, const int& oneSided, const int* wireCounts, const WorkArrayDescriptor& trailer,
           const void* base, WorkArrayDescriptor& list, int& error) {
  const Report report = Report::icod("YSZPLF", error);
  const Table<MeshedFace> faces = meshed.faces();

  WorkArray<int> newNumbers;
  std::int64_t faceUnits = 0;
  for (const MeshedFace& face : faces) {
    PackedPolySolid& solid = solidAt(face.solid);
    if (!newNumbers.resizeUncleared(std::max(solid.vertexCount, solid.edgeCount)))
      return report.fail(2, Status::NoMemory);
    if (!oneSided) soelba(newNumbers.data(), solid, solid);  // wires name their face's edges by number
    soelpt(newNumbers.data(), solid, solid, solid);
    faceUnits += HlrPieceRecord::kHeadUnits + ilnsol(solid, solid);
  }

  // Every byte of the list is written below, so it is not cleared first: the solids and the polylines are copied, and
  // the heads, and the trailer as far as no polyline fills it, are cleared where they are written.
  const BlockView polylines = blockAt(trailer);
  const std::int64_t trailerUnits = std::max(polylines.units(), 1);
  CallerArray<std::int64_t> units{base, list};
  units.clear();
  if (!units.resizeUncleared(1 + faceUnits + trailerUnits)) return report.fail(1, Status::NoMemory);
  auto& pieces = reinterpret_cast<HlrPieceList&>(units[1]);
  pieces.faceCount = faces.size();
  pieces.trailerUnit = static_cast<int>(faceUnits + 2);

  int n = 0;
  for (HlrPieceRecord& piece : pieces.faces()) {
    const PackedPolySolid& solid = solidAt(faces[++n].solid);
    std::memset(static_cast<void*>(&piece), 0, sizeof piece);
    piece.identifier = faces[n].identifier;
    piece.solidUnits = solid.units();
    piece.wireCount = oneSided ? wireCounts[n - 1] : 0;
    std::memcpy(piece.block().data(), &solid, piece.block().bytes());
  }
  auto* const trailerBytes = reinterpret_cast<std::byte*>(pieces.trailer());
  if (polylines) std::memcpy(trailerBytes, polylines.data(), polylines.bytes());
  const std::int64_t copied = polylines ? polylines.bytes() : 0;
  std::memset(trailerBytes + copied, 0, trailerUnits * kUnitBytes - copied);
  return report.ok();
}

void soelp1(std::int64_t* newNumbers, const Vec3* vertices, const int& edgeCount, PolyEdge* edges, int& vertexCount,
            Vec3* newVertices) {
  vertexCount = 0;
  for (PolyEdge& edge : Table<PolyEdge>{edges, edgeCount})
    for (std::int16_t* end : {&edge.a, &edge.b}) {
      std::int64_t& number = newNumbers[*end - 1];
      if (number == 0) {
        newVertices[vertexCount] = vertices[*end - 1];
        number = ++vertexCount;
      }
      *end = static_cast<std::int16_t>(number);
    }
}

}  // namespace yelt
