/*
 * Turns the pieces of a scene into the work tables: a body row for each drawn piece, its vertices
 * put through the piece's matrix, and the rows of its faces, edge pairs, wires or points. `vshwfr`
 * reserves the tables, then takes the solids, and after them the polylines and points up to
 * `lastDrawn`; the wires behind these are read only for wired meshes. Each kind of piece is built
 * through a `BodyBuilder`. Rows are appended to `run().work` and a body refers to them by ranges,
 * so one body must be finished before the next is started. `run().piece` holds scratch tables that
 * are overwritten from piece to piece and reset at the end.
 */
#include "visual/hidden_lines/tables/bodies.h"

#include <algorithm>
#include <tuple>

#include "faceted/walkers.h"
#include "support/element_types.h"
#include "support/report.h"
#include "support/status.h"
#include "visual/hidden_lines/boxes.h"
#include "visual/hidden_lines/host_calls.h"
#include "visual/hidden_lines/run_state.h"
#include "visual/hidden_lines/scene/dispatch.h"
#include "visual/hidden_lines/tables/line_words.h"
#include "visual/hidden_lines/tables/svl_rows.h"
#include "visual/hidden_lines/view.h"

namespace yelt {

using namespace hlr;

namespace {

constexpr int kNoVertices = 123;

// The two flags are independent: facets depend on one bit of the visible word, the hidden part on
// any bit of the hidden word.
int barModeOf(const LineWords& words) {
  return (words.visible & LineBit::DrawsFacets ? BarMode::Facets : 0) | (words.hidden != 0 ? BarMode::Hidden : 0);
}

/// What the three kinds of piece have in common: the body row from its start to its end.
class BodyBuilder {
 public:
  // The order of calls is `start`, `findEdgesInWindow` where edges matter, `addRow` as often as
  // needed, then `finish`.
  explicit BodyBuilder(HlrFrRecord& piece) : piece_(piece) {}

  // Looked up anew at each call, so it stays right when the table moves as it grows, but only
  // while no other body has been appended.
  BodyRow& body() { return work_.bodies.back(); }
  const Matrix4& matrix() const { return matrix_; }

  // Appends the body row, has `vshent` fill it from the piece, and then stores the vertices
  // transformed. A fault leaves the started row in the table.
  Fault start() {
    if (!work_.bodies.append({})) return {1, Status::NoMemory};
    vshent(piece_, work_.bodies.size(), status_);
    // The range starts one past the last row there is, still empty: with 40 rows stored it is {41,
    // 0}, and `addRow` only raises the count.
    body().svls = {work_.svls.size() + 1, 0};
    if (const Fault fault = findMatrix()) return fault;

    const Table<const Vec3> vertices = body().solid->vertices();
    // Ranges count from 1 and pointers from 0: with 100 vertices stored and 8 to come, the range
    // is {101, 8} and writing starts at `data() + 100`. The sum is made in 64 bits so that it
    // can't overflow, and `data()` is taken only after the resize, which may move the array.
    const int before = work_.vertices.size();
    if (!work_.vertices.resizeUncleared(std::int64_t{before} + vertices.size())) return {3, Status::NoMemory};
    body().vertices = {before + 1, vertices.size()};
    if (vshsom(vertices.size(), vertices.data(), matrix_, work_.vertices.data() + before, status_) != 0)
      return {3, status_};
    return {};
  }

  // Reuses the matrix of the piece before when both matrix indexes agree, so runs of such pieces
  // call `vshmat` once. The store is updated only after a success; a failed matrix is never
  // reused.
  Fault findMatrix() {
    PieceTables::LastMatrix& last = run().piece.lastMatrix;
    if (last.matIndex == piece_.matIndex && last.frMatIndex == piece_.frMatIndex) {
      matrix_ = last.matrix;
      return {};
    }
    if (vshmat(piece_, matrix_, status_) != 0) return {2, status_};
    last = {.matIndex = piece_.matIndex, .frMatIndex = piece_.frMatIndex, .matrix = matrix_};
    return {};
  }

  // Needs the transformed vertices that `start` stored. It leaves one flag for each edge in the
  // scratch table, valid until the next piece, and sets `insideWindow` of the body. `step` is the
  // number under which the caller reports lack of memory.
  Fault findEdgesInWindow(int step) {
    const Table<const PolyEdge> edges = body().solid->edges();
    WorkArray<int>& inWindow = run().piece.edgeInWindow;
    if (!inWindow.resizeUncleared(edges.size())) return {step, Status::NoMemory};
    const Table<const Vec3> vertices = work_.verticesOf(body());
    const View& view = run().view;
    // Most bodies lie in the window whole, and then so does each edge.
    if (allInBox(vertices, view.volume(), view.clipsDepth())) {
      // The array was resized without clearing, so each flag has to be written here too.
      std::fill(inWindow.begin(), inWindow.end(), 1);
      body().insideWindow = true;
      return {};
    }
    int allInside = 0;
    sobrin(edges.data(), edges.size(), vertices.data(), view.volume(), 0, view.clipsDepth(), inWindow.data(), nullptr,
           allInside, status_);
    body().insideWindow = allInside != 0;
    return {};
  }

  /// Has `build(row, accepted, status)` complete a row, and keeps it if it is accepted.
  template <class Build>
  Fault addRow(int step, int label, const LineWords& words, Build build) {
    SvlRow row;
    row.label = label;
    row.words = words;
    bool accepted = false;
    if (build(row, accepted, status_) != 0) return {step, status_};
    // A row that is turned down is no failure: nothing is appended and the range of the body stays
    // as it was.
    if (!accepted) return {};
    if (!work_.svls.append(row)) return {step, Status::NoMemory};
    // Raising the count is enough because the rows of one body are appended without a gap.
    ++body().svls.count;
    body().hasLoops |= row.loops.count > 0;
    body().hasBars |= row.bars.count > 0;
    return {};
  }

  // A body that got no row stays in the table; only the class of the piece becomes `Dropped`,
  // while the body row keeps the class that `vshent` copied.
  void finish() {
    if (body().svls.count == 0) piece_.frClass = PieceClass::Dropped;
    vshben(piece_, work_.bodies.size(), status_);
  }

 private:
  WorkTables& work_ = run().work;
  HlrFrRecord& piece_;
  Matrix4 matrix_;
  int status_ = 0;
};

/// Sorts the edge records by `byPair`. Most records are of an edge with one face, have the highest key and come in
/// edge order already: they are moved behind the others in one pass from the back, which keeps their order and tells
/// whether it is sorted, and only the others are sorted. Those come out of their order, but no two of them compare
/// equal unless they are alike (each edge has its own record, and only the cleared records of unused edges share
/// edge 0), so sorting them gives the one order there is.
template <class ByPair>
void sortByPair(Table<EdgeFaceRecord> records, ByPair byPair) {
  // Start of the tail that holds the records of the highest key. With U for that key, U1, 5, U3, 2
  // becomes 2, 5, U1, U3: the tail keeps its edge order, and only 2 and 5 are left to be sorted.
  EdgeFaceRecord* unpaired = records.end();
  bool unpairedSorted = true;
  for (EdgeFaceRecord* record = records.end(); record != records.begin();) {
    if ((--record)->key < EdgeFaceRecord::kUnpairedKey) continue;
    if (--unpaired != record) std::swap(*unpaired, *record);
    // Each record that joins the tail is compared with the one behind it; the first has none, so
    // the test for the end must come before the read of `unpaired[1]`.
    unpairedSorted = unpairedSorted && (unpaired + 1 == records.end() || !byPair(unpaired[1], *unpaired));
  }
  std::sort(records.begin(), unpaired, byPair);
  if (!unpairedSorted) std::sort(unpaired, records.end(), byPair);
}

// Builds the body of one solid, with its rows in the order faces, edge pairs, wires.
class SolidBuilder {
 public:
  SolidBuilder(HlrFrRecord& piece, int place) : piece_(piece), place_(place), rows_(piece) {}

  // The order matters: the piece tables need the matrix and vertices from `start`, and the pairs
  // and wires take their line words from the table that `addFaces` fills.
  Fault build(Table<const HlrFrRecord> wires) {
    if (const Fault fault = rows_.start()) return fault;
    if (const Fault fault = fillPieceTables()) return fault;
    if (const Fault fault = addFaces()) return fault;
    if (const Fault fault = addPairs()) return fault;
    if (piece_.frClass == PieceClass::WiredMesh)
      if (const Fault fault = addWires(wires)) return fault;
    rows_.finish();
    return {};
  }

 private:
  // The loops are counted first, since that count sizes `loopPlanes`. The edge table has one
  // record for each edge of the solid.
  Fault fillPieceTables() {
    int loops = 0, status = 0;
    sonbfc(solid_, loops);
    if (!tables_.edgeRecords.resizeUncleared(solid_.edgeCount) ||
        !tables_.loopsBeforeFace.resizeUncleared(solid_.faceCount) || !tables_.loopPlanes.resizeUncleared(loops))
      return {4, Status::NoMemory};
    if (vshpla(solid_, tables_.edgeRecords.data(), status) != 0) return {4, status};
    if (const Fault fault = rows_.findEdgesInWindow(5)) return fault;
    vshfac(solid_, rows_.body().box, rows_.matrix(), !isForm_, status);
    return {};
  }

  Fault addFaces() {
    if (!tables_.faceWords.setFaceCount(solid_.faceCount)) return {14, Status::NoMemory};
    int number = 0;
    for (const PolyFace& face : solid_.faces()) {
      int ignored = 0;
      // A reference into the table, so the words stay there for `addPairs` and `addWires`,
      // including those of a face that is skipped as not visible.
      LineWords& words = tables_.faceWords[++number];
      vshcsv(face.attribute, piece_, words, ignored);
      if (words.visible == 0) continue;
      const auto build = [&](auto&... row) { return vshsvl(piece_, face, place_, number, barModeOf(words), row...); };
      // In a form each face has its own label, its number; otherwise all faces share the class of
      // the piece.
      if (const Fault fault = rows_.addRow(8, isForm_ ? number : piece_.graphClass, words, build)) return fault;
    }
    return {};
  }

  /// The pairs of a form are labelled on from its last face.
  Fault addPairs() {
    WorkArray<EdgeFaceRecord>& records = tables_.edgeRecords;
    const auto byPair = [](const EdgeFaceRecord& a, const EdgeFaceRecord& b) {
      return std::tie(a.key, a.edge) < std::tie(b.key, b.edge);
    };
    // Sorting brings the records of the same key together. The check first spares a table that is
    // in order already.
    if (!std::is_sorted(records.begin(), records.end(), byPair)) sortByPair(records.table(), byPair);

    const int barMode = barModeOf(wordsOf(1));
    // With 6 faces the first pair of a form gets 7. A record that is skipped as not visible uses
    // up a label too, so labels may have gaps.
    int label = solid_.faceCount;
    // The loop has no step of its own: `vshsvb` gets `record` by reference to move it on past the
    // edges it has taken, and only a skipped record is stepped over here. It ends at the first
    // record whose second face is `kEdgeTaken`, or after the last.
    for (int record = 1; records.has(record) && records[record].secondFace != kEdgeTaken;) {
      ++label;
      const LineWords second = wordsOf(records[record].secondFace);
      // The words of the second face win if they are visible, otherwise those of the first are
      // used. So an edge is left out only when neither face shows.
      const LineWords words = second.visible != 0 ? second : wordsOf(records[record].firstFace);
      if (words.visible == 0) {
        ++record;
        continue;
      }
      const auto build = [&](auto&... row) { return vshsvb(piece_, record, place_, barMode, row...); };
      if (const Fault fault = rows_.addRow(13, isForm_ ? label : piece_.graphClass, words, build)) return fault;
    }
    return {};
  }

  /// `wires` is sorted by element. The rows go on from the wire that the bisection finds, then back from it.
  Fault addWires(Table<const HlrFrRecord> wires) {
    // The bisection may land anywhere among the wires of the element. If they stand at 4 to 8 and
    // it finds 6, the rows come in the order 6, 7, 8, 5, 4; going back starts at `found - 1` so
    // that no wire is taken twice.
    const int found = findWireOfElement(wires);
    if (found == 0) return {16, Status::WrongType};
    for (int direction : {1, -1})
      for (int n = direction > 0 ? found : found - 1; wires.has(n) && wires[n].elemSerial == piece_.elemSerial;
           n += direction) {
        // Wires of the same element that belong to another piece are passed over without ending
        // the walk.
        if (wires[n].identity.sides[0] != piece_.identity.identifier) continue;
        const auto build = [&](auto&... row) { return vshsvf(wires[n], place_, row...); };
        if (const Fault fault = rows_.addRow(17, wires[n].graphClass, wordsOf(1), build)) return fault;
      }
    return {};
  }

  // Gives a place from 1, or 0 if the element has no wire. With the serials 3, 5, 5, 9 and 5
  // wanted, neither end fits, and the middle (1 + 4) / 2 = 2 is returned.
  int findWireOfElement(Table<const HlrFrRecord> wires) const {
    if (wires.empty()) return 0;
    int low = 1, high = wires.size();
    // Both ends are tested first because the bisection looks only at places strictly between `low`
    // and `high`.
    for (int end : {low, high})
      if (wires[end].elemSerial == piece_.elemSerial) return end;
    while (high - low > 1) {
      const int middle = (low + high) / 2;
      if (wires[middle].elemSerial == piece_.elemSerial) return middle;
      (wires[middle].elemSerial < piece_.elemSerial ? low : high) = middle;
    }
    return 0;
  }

  /// An edge may lack a face on either side.
  LineWords wordsOf(int face) const { return tables_.faceWords.has(face) ? tables_.faceWords[face] : LineWords{}; }

  PieceTables& tables_ = run().piece;
  // `solid_` and `isForm_` are initialised from this member, so it must stay declared before them.
  // `isForm_` is thus settled before `finish` can change the class.
  const HlrFrRecord& piece_;
  PackedPolySolid& solid_ = piece_.solid();
  const bool isForm_ = PieceClass::isForm(piece_.frClass);
  const int place_;
  BodyBuilder rows_;
};

// The sizes are in words and are divided by the words of a row to give rows; points, edge states
// and face offsets are taken as they are. The step in the fault tells which group of tables
// failed.
Fault reserveTables(const TableSizes& sizes) {
  WorkTables& work = run().work;
  PieceTables& piece = run().piece;
  using S = TableSizes;
  if (!work.bodies.reserve(sizes.bodies / S::kBodyWords) || !work.vertices.reserve(sizes.vertices / S::kVertexWords) ||
      !work.svls.reserve(sizes.svls / S::kSvlWords) || !work.loops.reserve(sizes.loops / S::kLoopWords) ||
      !work.holes.reserve(sizes.holes / S::kHoleWords) || !work.bars.reserve(sizes.bars / S::kBarWords) ||
      !work.points.reserve(sizes.points))
    return {1, Status::NoMemory};
  if (!piece.edgeInWindow.reserve(sizes.edgeStates)) return {5, Status::NoMemory};
  if (!piece.edgeRecords.reserve(sizes.edgeRecords / S::kEdgeRecordWords) ||
      !piece.loopsBeforeFace.reserve(sizes.faceOffsets))
    return {6, Status::NoMemory};
  return piece.loopPlanes.reserve(sizes.loopPlanes / S::kLoopPlaneWords) ? Fault{} : Fault{7, Status::NoMemory};
}

bool earlierElement(const SolidEntry& a, const SolidEntry& b) { return a.elemSerial < b.elemSerial; }

// Lists the solids by element serial for the search in `vshwpi`. Solids of the same element
// compare equal, so their order among themselves is open.
bool indexSolids(Table<const HlrFrRecord> solids, WorkArray<SolidEntry>& index) {
  if (!index.resizeUncleared(solids.size())) return false;
  for (int place : solids.numbers()) index[place] = {place, solids[place].frNo, solids[place].elemSerial};
  std::sort(index.begin(), index.end(), earlierElement);
  return true;
}

Fault buildTables(Table<HlrFrRecord> pieces, const HlrRunCounts& counts, const TableSizes& sizes) {
  if (const Fault fault = reserveTables(sizes)) return fault;
  int status = 0;
  for (int place : oneTo(counts.lastSolid))
    if (vshwso(pieces, place, counts, status) != 0) return {2, status};

  WorkArray<SolidEntry> solids;
  // Looking at the first piece behind the solids is enough only as long as polylines stand before
  // points. The comparison of the counts must come first, since that piece may not exist.
  const bool hasPolylines =
      counts.lastDrawn > counts.lastSolid && pieces[counts.lastSolid + 1].frClass == PieceClass::Polyline;
  if (hasPolylines && !indexSolids(pieces.slice(1, counts.lastSolid), solids)) return {1, Status::NoMemory};

  SideMap sides;
  sides.pieces = pieces;
  int mappedElement = 0;
  for (int place : Numbers{counts.lastSolid + 1, counts.lastDrawn}) {
    HlrFrRecord& piece = pieces[place];
    // The map of sides is renewed only when the element changes: polylines of the elements 7, 7, 9
    // call `vshwpi` twice. Points don't touch `mappedElement`, because the class is tested before
    // the exchange.
    if (piece.frClass == PieceClass::Polyline && std::exchange(mappedElement, piece.elemSerial) != piece.elemSerial &&
        vshwpi(piece, solids.table(), sides, status) != 0)
      return {8, status};
    if (piece.frClass == PieceClass::Points) {
      if (vshwpt(piece, place, status) != 0) return {4, status};
    } else if (vshwpl(piece, place, sides, status) != 0) {
      return {3, status};
    }
  }
  return {};
}

// The window is widened by `hostTol` on each side, and depth counts only if the view clips it. The
// comparison is written negated so that a coordinate that is not a number counts as outside.
bool isInWindow(const Vec3& point) {
  const View& view = run().view;
  const Box volume = view.volume();
  for (int axis = 0; axis < (view.clipsDepth() ? 3 : 2); ++axis)
    if (!(point[axis] >= volume.low(axis) - view.hostTol && point[axis] <= volume.high(axis) + view.hostTol))
      return false;
  return true;
}

PointOutput pointOutputOf(int type) {
  if (type == ForeignType::HostCut || type == ForeignType::HostCut2) return PointOutput::Host;
  if (type == ForeignType::LibrarySolid || type == ForeignType::LibraryShape) return PointOutput::OptionalLibrary;
  return PointOutput::None;
}

}  // namespace

int vshwfr(const Table<HlrFrRecord>& pieces, const HlrRunCounts& counts, const TableSizes& sizes, int& status) {
  const Fault fault = buildTables(pieces, counts, sizes);
  // Done on success and failure alike: it drops the scratch tables and also the remembered matrix,
  // which must not carry over to another run.
  run().piece = {};
  if (fault) vshgfi();
  return Report::icod("VSHWFR", status).finish(fault);
}

int vshwso(const Table<HlrFrRecord>& pieces, const int& place, const HlrRunCounts& counts, int& status) {
  // The wires are the pieces behind the last drawn one: with `lastDrawn` 10 and 14 pieces, the
  // slice starts at 11 and holds 4.
  const Table<HlrFrRecord> wires = pieces.slice(counts.lastDrawn + 1, counts.pieces - counts.lastDrawn);
  return Report::icod("VSHWSO", status).finish(SolidBuilder{pieces[place], place}.build(wires));
}

int vshwpl(HlrFrRecord& piece, const int& place, SideMap& sides, int& status) {
  const Report report = Report::icod("VSHWPL", status);
  // Tested before `start`, so that a piece without vertices leaves no body row behind.
  if (piece.solid().vertexCount == 0) return report.fail(8, kNoVertices);
  BodyBuilder rows{piece};
  if (const Fault fault = rows.start()) return report.fail(fault);
  if (const Fault fault = rows.findEdgesInWindow(4)) return report.fail(fault);

  // A contour can only be told to be whole when its back is there too.
  const bool keepsBack = run().options.closedContours && piece.identity.flags == PieceIdentity::kContour;
  int number = 0;
  for (const PolyFace& face : piece.solid().faces()) {
    // Raised before the test for visibility, so it remains the number of the face in the solid
    // even when earlier faces are skipped.
    ++number;
    LineWords words;
    vshcsv(face.attribute, piece, words, status);
    if (words.visible == 0) continue;
    const int barMode = barModeOf(words) | (keepsBack ? BarMode::Hidden : 0);
    const int label = piece.frClass == PieceClass::Polyline ? piece.graphClass : number;
    const auto build = [&](auto&... row) { return vshlsv(piece, face, place, number, barMode, sides, row...); };
    if (const Fault fault = rows.addRow(6, label, words, build)) return report.fail(fault);
  }
  rows.finish();
  return report.ok();
}

// Makes a single row for all the points of the piece that lie in the window. If there are none,
// the row is turned down and `finish` drops the piece.
int vshwpt(HlrFrRecord& piece, const int& place, int& status) {
  const Report report = Report::icod("VSHWPT", status);
  BodyBuilder rows{piece};
  if (const Fault fault = rows.start()) return report.fail(fault);

  WorkArray<int>& points = run().work.points;
  const Table<const Vec3> vertices = run().work.verticesOf(rows.body());
  const int before = points.size();
  for (int vertex : vertices.numbers())
    if (isInWindow(vertices[vertex]) && !points.append(vertex)) return report.fail(3, Status::NoMemory);

  const auto build = [&](SvlRow& row, bool& accepted, int&) {
    row.box = piece.box;
    // With 20 points stored before and 5 found in the window, the range is {21, 5}.
    row.points = {before + 1, points.size() - before};
    row.setSides(1, 1, place, place);
    row.identify(piece.identity);
    accepted = row.points.count > 0;
    return 0;
  };
  if (const Fault fault = rows.addRow(4, 0, {1, 1}, build)) return report.fail(fault);
  rows.finish();
  return report.ok();
}

// Prepares `sides` for the polylines of one element: whether the element is closed, and at which
// place the solid of each `frNo` stands. An element type not listed here is refused with step 5.
int vshwpi(const HlrFrRecord& polyline, const Table<const SolidEntry>& solids, SideMap& sides, int& status) {
  const Report report = Report::icod("VSHWPI", status);
  int closed = 0;
  switch (polyline.type) {
    case ElementType::Solid:
    case ElementType::Volume:
    case ElementType::ClosedForm: closed = 1; break;
    case ElementType::Face:
    case ElementType::Skin:
    case ElementType::ItemGroup:
    case ElementType::OpenForm: break;
    case ElementType::HostInstance:
      // The call gets a copy of the element because `polyline` is const. Only the lowest bit of
      // its answer in `closed` is used.
      if (Element instance = polyline.elem; bfrinwpi(run().motor, instance, closed, status) != 0) return report.fail(6);
      break;
    default: return report.fail(5, Status::OutOfOrder);
  }
  sides.closed = (closed & 1) != 0;

  // Sized by the pieces that are there: the count known in advance may be too low.
  sides.forgetElement();
  sides.places.clear();
  const auto [first, end] =
      std::equal_range(solids.begin(), solids.end(), SolidEntry{0, 0, polyline.elemSerial}, earlierElement);
  for (const SolidEntry* solid = first; solid != end; ++solid) {
    // Solids come in no set order of `frNo`, so the maximum keeps the table from shrinking again.
    // Gaps are filled with 0, meaning no solid: with `frNo` 2 and 5 the table has 5 entries, and
    // 1, 3 and 4 are 0.
    if (!sides.places.resize(std::max(solid->frNo, sides.places.size()), 0)) return report.fail(3, Status::NoMemory);
    sides.places[solid->frNo] = solid->place;
  }
  return report.ok();
}

// Copies what later steps need from the piece and links the two both ways. The box is that of the
// whole piece until `vshben` replaces it.
int vshent(HlrFrRecord& piece, const int& bodyRow, int& status) {
  BodyRow& body = run().work.bodies[bodyRow];
  body.box = piece.box;
  body.frClass = piece.frClass;
  body.pointOutput = pointOutputOf(piece.type);
  body.hostWord = piece.hostWord;
  body.instSerial = piece.instSerial;
  body.elem = piece.elem;
  body.graphClass = piece.graphClass;
  body.flags = piece.identity.flags;
  body.elemSerial = piece.elemSerial;
  // Only the address is kept, so the solid must stay in place for as long as the body row is used.
  body.solid = &piece.solid();
  piece.bodyRowLink = bodyRow;
  status = Status::Ok;
  return 0;
}

// Replaces the box of the body and of the piece by the union of the boxes of its rows. It reads
// the range of rows, so it must run after the last `addRow`; without rows both boxes stay as they
// are.
int vshben(HlrFrRecord& piece, const int& bodyRow, int& status) {
  const Report report = Report::icod("VSHBEN", status);
  BodyRow& body = run().work.bodies[bodyRow];
  if (body.svls.count < 0) return report.fail(1, Status::NoMemory);
  if (body.svls.count == 0) return report.ok();

  // The union must start from an empty box: starting from the old one, it could never become
  // smaller.
  body.box = FloatBox::empty();
  for (int n : body.svls.numbers()) body.box.addBox(run().work.svls[n].box);
  piece.box = body.box;
  return report.ok();
}

}  // namespace yelt
