/*
 * Builds packed solids of one face and the tables that hold them, for faces, polylines and point
 * sets. OneFaceSolid gathers loops along with the vertices and edges they use, and its finish()
 * lays them out as words; tableOf then strings such solids together behind their heads.
 * tableByFace is the full case, cutting a solid into its faces and adding polylines for the edges
 * between them. Numbers of vertices, edges, faces and units count from 1 throughout.
 */
#include "samples/piece_tables.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "faceted/edge_records.h"

namespace yelt::samples {

using namespace hlr;

namespace {

// Identifiers of curves start here when they share a table with faces, whose own start at 1.
constexpr int kFirstCurve = 1001;

std::int16_t word(std::size_t value) { return static_cast<std::int16_t>(value); }

/// A solid of one face whose loop records are given as they are. Vertices and edges come from a larger solid, and are
/// numbered again as they are first used.
class OneFaceSolid {
 public:
  OneFaceSolid(Table<const Vec3> vertices, Table<const PolyEdge> edges) : allVertices_(vertices), allEdges_(edges) {}

  int attribute = PolyFace::kPlainAttribute;

  /// The new number of an edge.
  int useEdge(int edge) {
    // The next free number is one past the edges held so far. Asking for edges 7, 3 and 7 gives 1,
    // 2 and 1. A new edge brings its two vertices along, which are numbered in the same way.
    const auto [entry, isNew] = edgeNumbers_.try_emplace(edge, std::ssize(edges_) + 1);
    if (isNew) edges_.push_back({useVertex(allEdges_[edge].a), useVertex(allEdges_[edge].b), allEdges_[edge].mark});
    return entry->second;
  }
  // An edge not used before is added by this call.
  void markEdge(int edge, int mark) { edges_[useEdge(edge) - 1].mark = word(mark); }

  std::int16_t useVertex(int vertex) {
    const auto [entry, isNew] = vertexNumbers_.try_emplace(vertex, std::ssize(vertices_) + 1);
    if (isNew) vertices_.push_back(allVertices_[vertex]);
    return word(entry->second);
  }

  void copyLoop(const PolyLoop& source) {
    PolyLoop& loop = addLoop(source.units);
    // Copies the record whole, since its size does not depend on the edge numbers, and then
    // replaces the numbers in place.
    std::memcpy(static_cast<void*>(&loop), &source, source.bytes());
    for (PolyRun& run : loop.runs())
      for (std::int16_t& edge : run.edges()) edge = word(useEdge(edge));
  }

  /// The loop of a polyline for one edge, whose number is final.
  void addBar(int edge, const PolylineSides& sides) {
    PolyLoop& loop = addLoop(PolyLoop::unitsFor(1, 1));
    loop.runCount = 1;
    PolylineSides::of(loop) = sides;
    loop.runs().nth(1).edgeCount = 1;
    loop.runs().nth(1).edges()[1] = word(edge);
  }

  Words finish() const {
    const int faceUnits = PolyFace::kHeadUnits + static_cast<int>(loops_.size());
    // The units are the solid's head, 3 for each vertex, the face with its loops, and then the
    // edge table. The + 1 makes this the number of the edge table's first unit, and the size below
    // takes it off again.
    const int edgeTableUnit = PackedPolySolid::kHeadUnits + 3 * static_cast<int>(vertices_.size()) + faceUnits + 1;
    Words words(edgeTableUnit - 1 + PackedPolySolid::edgeTableUnits(static_cast<int>(edges_.size())));
    PackedPolySolid& solid = PackedPolySolid::at(words.data());
    solid.vertexCount = word(vertices_.size());
    solid.faceCount = 1;
    solid.edgeCount = word(edges_.size());
    solid.edgeTableUnit = edgeTableUnit;
    solid.box = FloatBox::empty();
    // Covers the vertices taken over, not all those of the larger solid.
    for (const Vec3& vertex : vertices_) solid.box.add(vertex);
    std::copy(vertices_.begin(), vertices_.end(), solid.vertices().begin());
    std::copy(edges_.begin(), edges_.end(), solid.edges().begin());

    PolyFace& face = solid.faces().nth(1);
    face.units = word(faceUnits);
    face.loopCount = word(loopCount_);
    face.attribute = attribute;
    std::copy(loops_.begin(), loops_.end(), words.begin() + (solid.firstFaceUnit() - 1 + PolyFace::kHeadUnits));
    return words;
  }

 private:
  // The new units are zero, which addBar relies on for fields it leaves alone. The reference is
  // good until the next call, as growing `loops_` may move it.
  PolyLoop& addLoop(int units) {
    loops_.resize(loops_.size() + units);
    ++loopCount_;
    PolyLoop& loop = *reinterpret_cast<PolyLoop*>(&loops_[loops_.size() - units]);
    loop.units = word(units);
    return loop;
  }

  Table<const Vec3> allVertices_;
  Table<const PolyEdge> allEdges_;
  std::map<int, int> vertexNumbers_, edgeNumbers_;
  std::vector<Vec3> vertices_;
  std::vector<PolyEdge> edges_;
  Words loops_;
  int loopCount_ = 0;
};

struct Piece {
  int identifier;
  Words solid;
  int sides[2] = {};
  int wireCount = 0;
};

// `low` must fit in 32 bits, or it would run into the upper half.
std::uint64_t halves(std::size_t low, std::size_t high) { return low | std::uint64_t{high} << 32; }

/// Each piece has its identifier as its number word.
Words tableOf(const std::vector<Piece>& faces, const std::vector<Piece>& polylines) {
  Words words(1);
  const auto append = [&words](const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
      words.insert(words.end(), {halves(piece.identifier, piece.solid.size()),
                                 halves(piece.identifier, piece.wireCount), halves(piece.sides[0], piece.sides[1])});
      words.insert(words.end(), piece.solid.begin(), piece.solid.end());
    }
  };
  append(faces);
  // Filled in after the faces, when the place of the polylines' count word is known. One face of
  // 20 words makes 1 + 3 + 20 = 24, so that word is number 25. A 0 says there are no polylines.
  words[0] = halves(faces.size(), polylines.empty() ? 0 : words.size() + 1);
  if (!polylines.empty()) words.push_back(halves(polylines.size(), 0));
  append(polylines);
  return words;
}

}  // namespace

Words wordsOf(const PackedPolySolid& solid) {
  const auto* first = reinterpret_cast<const std::uint64_t*>(&solid);
  return {first, first + solid.units()};
}

// Edge n joins points n and n + 1 and gets a loop to itself. With fewer than two points there are
// no edges and no loops.
Words polylineThrough(const std::vector<Vec3>& points) {
  std::vector<PolyEdge> edges;
  for (std::size_t n = 1; n < points.size(); ++n) edges.push_back({word(n), word(n + 1), EdgeMark::Sharp});
  OneFaceSolid line{{points.data(), word(points.size())}, {edges.data(), word(edges.size())}};
  for (int edge : oneTo(word(edges.size()))) line.addBar(line.useEdge(edge), {});
  return line.finish();
}

// Vertices alone, without edges or loops. They are told apart by number, not position, so equal
// points are all kept.
Words pointSet(const std::vector<Vec3>& points) {
  OneFaceSolid set{{points.data(), word(points.size())}, {}};
  for (int vertex : oneTo(word(points.size()))) set.useVertex(vertex);
  return set.finish();
}

Words tableOfWhole(const PackedPolySolid& solid) { return tableOf({{1, wordsOf(solid)}}, {}); }

Words tableOfLines(const std::vector<Words>& polylines) {
  std::vector<Piece> pieces;
  for (const Words& line : polylines) pieces.push_back({static_cast<int>(pieces.size()) + 1, line});
  return tableOf({}, pieces);
}

Words tableOfFaceAndLines(const PackedPolySolid& solid, const std::vector<Words>& polylines) {
  std::vector<Piece> pieces;
  for (const Words& line : polylines) pieces.push_back({kFirstCurve + static_cast<int>(pieces.size()), line});
  return tableOf({{1, wordsOf(solid)}}, pieces);
}

// Faces are copied first, then the edges are sorted into polylines and marked in their faces, and
// everything is packed at the end. An edge between two different faces joins the curve of that
// pair. An edge with one face gets a wire of its own if `wires` is set. An edge with the same face
// on both sides gets no polyline and keeps its mark.
Words tableByFace(const PackedPolySolid& solid, bool wires) {
  std::vector<OneFaceSolid> faces;
  for (const PolyFace& face : solid.faces()) {
    faces.emplace_back(solid.vertices(), solid.edges()).attribute = face.attribute;
    for (const PolyLoop& loop : face.loops()) faces.back().copyLoop(loop);
  }

  std::vector<EdgeFaceRecord> uses(solid.edgeCount);
  int error = 0;
  vshpla(solid, uses.data(), error);
  std::map<std::pair<int, int>, OneFaceSolid> curves;
  std::vector<std::pair<int, Words>> freeEdges;
  for (const EdgeFaceRecord& use : uses) {
    const PolylineSides sides{
        {use.firstFace, use.secondFace}, {1, use.secondFace != 0}, {use.firstLoop, use.secondLoop}};
    if (use.secondFace == 0 && wires) {
      OneFaceSolid& face = faces[use.firstFace - 1];
      OneFaceSolid wire{{}, {}};
      // The wire has no vertices or edges of its own: its bar holds the edge's number in the
      // face's table. That number no longer changes, as useEdge returns the one already given.
      wire.addBar(face.useEdge(use.edge), sides);
      face.markEdge(use.edge, EdgeMark::UnderWire);
      freeEdges.emplace_back(use.firstFace, wire.finish());
    } else if (use.secondFace != 0 && use.secondFace != use.firstFace) {
      // One curve for each pair of faces, made at its first edge. Unlike a wire it has its own
      // vertices and edges, so the number comes from the curve itself.
      OneFaceSolid& curve =
          curves.try_emplace({use.firstFace, use.secondFace}, solid.vertices(), solid.edges()).first->second;
      curve.addBar(curve.useEdge(use.edge), sides);
      for (int face : sides.piece) faces[face - 1].markEdge(use.edge, EdgeMark::UnderPolyline);
    }
  }

  std::vector<Piece> facePieces, polylines;
  const auto nextCurve = [&] { return kFirstCurve + static_cast<int>(polylines.size()); };
  // Packing must wait until here, because the loop above still changes the marks in the faces.
  for (const OneFaceSolid& face : faces) facePieces.push_back({static_cast<int>(facePieces.size()) + 1, face.finish()});
  for (const auto& [pair, curve] : curves)
    polylines.push_back({nextCurve(), curve.finish(), {pair.first, pair.second}});
  for (const auto& [face, wire] : freeEdges) {
    // Wires continue the numbers of the curves, since both go by the length of the same list. The
    // second side is 0, and the face's own head counts its wires.
    polylines.push_back({nextCurve(), wire, {face, 0}});
    ++facePieces[face - 1].wireCount;
  }
  return tableOf(facePieces, polylines);
}

}  // namespace yelt::samples
