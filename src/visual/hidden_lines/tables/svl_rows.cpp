#include "visual/hidden_lines/tables/svl_rows.h"

#include <algorithm>

#include "platform/visual_words.h"
#include "support/report.h"
#include "support/status.h"
#include "visual/hidden_lines/boxes.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;

namespace {

const BodyRow& currentBody() { return run().work.bodies.back(); }

/// Gathers the bars of one row, and the box of the edges met on the way.
class BarCollector {
 public:
  BarCollector(const PieceIdentity& identity, SvlRow& row) : row_(row) {
    row.identify(identity);
    row.bars = {work_.bars.size() + 1, 0};
    row.loops = {work_.loops.size() + 1, 0};
  }

  /// Takes the edge into the box, and tells whether it reaches into the window.
  bool meet(int edge) {
    box_.add(vertices_[edges_[edge].a]);
    box_.add(vertices_[edges_[edge].b]);
    return edgeInWindow_[edge] == 1;
  }

  void keep(const BarRow& bar) {
    keepMade([&] { return bar; });
  }

  /// Keeps the bar that `make()` returns, built in its place in the table.
  template <class Make>
  void keepMade(Make make) {
    if (work_.bars.appendMade(make))
      ++row_.bars.count;
    else
      outOfMemory_ = true;
  }

  /// What the body says of an edge's bar: its mark, and whether the body is closed.
  int markOf(int edge) const { return edges_[edge].mark; }
  bool closed() const { return closed_; }

  /// The box of the edges met since it was last taken.
  FloatBox takeBox() { return box_.takeWidened(hostTol_); }

  int finish(const Report& report, bool& accepted) const {
    accepted = row_.bars.count > 0 || row_.loops.count > 0;
    return outOfMemory_ ? report.fail(1, Status::NoMemory) : report.ok();
  }

 private:
  WorkTables& work_ = run().work;
  const Table<const Vec3> vertices_ = work_.verticesOf(currentBody());
  const Table<const PolyEdge> edges_ = currentBody().solid->edges();
  const Table<const int> edgeInWindow_ = run().piece.edgeInWindow.table();
  const bool closed_ = PieceClass::isClosed(currentBody().frClass);
  const double hostTol_ = run().view.hostTol;
  SvlRow& row_;
  BoxGatherer box_;
  bool outOfMemory_ = false;
};

bool isSilhouette(Facing first, Facing second) {
  return first.edgeOn != second.edgeOn || (!first.edgeOn && first.front != second.front);
}

/// 1 for an edge that is tested, -1 for one that is drawn as hidden without a test, 0 for one that is not drawn.
int barSign(int mark, int barMode, bool silhouette, bool atTheBack) {
  if (barMode < 0 || barMode > (BarMode::Hidden | BarMode::Facets)) return 0;
  const bool hiddenWanted = (barMode & BarMode::Hidden) != 0;
  if (mark == EdgeMark::Sharp || mark == EdgeMark::Contact || (mark == EdgeMark::Facet && (barMode & BarMode::Facets)))
    return !atTheBack ? 1 : hiddenWanted ? -1 : 0;
  return (mark == EdgeMark::Facet || mark == EdgeMark::Diagonal) && silhouette && (hiddenWanted || !atTheBack);
}

/// How the edge of a record is drawn: the sign that `barSign` gives, and whether it is a silhouette.
struct BarLook {
  int sign;
  bool silhouette;
};

/// `mark` is that of the record's edge, `closed` whether the current body is closed.
inline BarLook lookOf(const EdgeFaceRecord& record, int barMode, int mark, bool closed) {
  if (record.secondFace == 0) return {mark != EdgeMark::UnderPolyline && mark != EdgeMark::UnderWire, true};

  Facing first = run().piece.planeOf(record.firstFace, record.firstLoop).facing;
  Facing second = run().piece.planeOf(record.secondFace, record.secondLoop).facing;
  // Within a curved face an edge-on facet counts as a back one, so that it makes one silhouette and not two.
  if (closed && record.firstFace == record.secondFace) first.edgeOn = second.edgeOn = false;

  const bool silhouette = isSilhouette(first, second);
  return {barSign(mark, barMode, silhouette, closed && !first.front && !second.front), silhouette};
}

/// The bar of a record, drawn as `look` says. An edge of one face is kept as it is.
BarRow barOf(const EdgeFaceRecord& record, BarLook look) {
  if (record.secondFace == 0) return {record.edge, {record.firstFace, 0}, {record.firstLoop, 0}, 1};
  return {look.sign * record.edge,
          {record.firstFace, record.secondFace},
          {record.firstLoop, record.secondLoop},
          look.silhouette};
}

/// Keeps the bar of a record when it is drawn. Inline, as it runs for nearly every edge of a face.
inline void keepBarOf(const EdgeFaceRecord& record, int barMode, BarCollector& bars) {
  const BarLook look = lookOf(record, barMode, bars.markOf(record.edge), bars.closed());
  if (look.sign != 0) bars.keepMade([&] { return barOf(record, look); });
}

/// Collects the edges of a run that no other face uses. Tells whether any of its edges reaches into the window.
bool collectOwnEdges(const PolyRun& edges, int barMode, BarCollector& bars) {
  WorkArray<EdgeFaceRecord>& records = run().piece.edgeRecords;
  bool anyInWindow = false;
  for (int edge : edges.edges()) {
    const bool inWindow = bars.meet(edge);
    anyInWindow = anyInWindow || inWindow;
    EdgeFaceRecord& record = records[edge];
    if (record.secondFace != record.firstFace && record.secondFace != 0) continue;

    if (inWindow) keepBarOf(record, barMode, bars);
    record.secondFace = kEdgeTaken;
  }
  return anyInWindow;
}

bool coversWindow(const FloatBox& box) {
  const View& view = run().view;
  const Window& window = view.window;
  return box.xMin < window.xMin && box.xMax > window.xMax && box.yMin < window.yMin && box.yMax > window.yMax &&
         (!view.clipsDepth() || (box.zMin <= view.depthMax && box.zMax >= view.depthMin));
}

/// What `vshfcc` tells. Inline, as it runs for every loop of a face.
inline bool judgeLoop(int loopNumber, int faceNumber, LoopRow& row, bool edgeInWindow, const FloatBox& box) {
  const auto& [facing, plane] = run().piece.planeOf(faceNumber, loopNumber);
  const int pieceClass = currentBody().frClass;
  const bool accepted = PieceClass::isSolidLike(pieceClass) &&
                        (PieceClass::isClosed(pieceClass) ? facing.front : !facing.edgeOn) &&
                        (edgeInWindow || coversWindow(box));
  if (accepted) {
    row.number = loopNumber;
    row.plane = facing.front ? plane : plane.reversed();
    row.box = box;
  }
  return accepted;
}

/// Reads how the face on one side of a polyline's edge is turned. A side that is missing counts as a front one.
int readSide(const PolylineSides& links, int side, SideMap& sides, Facing& facing, int& loop, int& error) {
  facing = {.front = true};
  loop = links.loop[side];
  const int place = sides.placeOf(links.piece[side]);
  if (place == 0 && links.piece[side] != 0)
    Report::send(side + 1, side == 0 ? " NUFR1 = 0        ( VSHBPL  );" : " NUFR2 = 0        ( VSHBPL  );");
  if (place == 0 || links.face[side] == 0 || loop == 0) return 0;

  if (const auto& cut = run().scene.cutPieces; !cut.empty() && cut.contains(sides.pieces[place].frData.start)) {
    loop = 0;
    return 0;
  }
  return sides.readFacing(place, links.face[side], loop, facing, error);
}

}  // namespace

int vshsvl(const HlrFrRecord& piece, const PolyFace& face, const int& place, const int& faceNumber, const int& barMode,
           SvlRow& row, bool& accepted, int& status) {
  const Report report = Report::icod("VSHSVL", status);
  WorkTables& work = run().work;
  BarCollector bars{piece.identity, row};
  row.setSides(faceNumber, faceNumber, place, place);

  int loopNumber = 0;
  for (const PolyLoop& loop : face.loops()) {
    ++loopNumber;
    bool outer = true, hides = false;
    for (const PolyRun& edges : loop.runs()) {
      const bool inWindow = collectOwnEdges(edges, barMode, bars);
      const FloatBox box = bars.takeBox();
      if (!std::exchange(outer, false)) {
        if (hides && !work.holes.append(box)) return report.fail(2, Status::NoMemory);
        continue;
      }

      LoopRow loopRow{{}, loopNumber, work.holes.size() + 1, {}, &loop};
      hides = judgeLoop(loopNumber, faceNumber, loopRow, inWindow, box);
      if (hides && !work.loops.append(loopRow)) return report.fail(2, Status::NoMemory);
      row.loops.count += hides;
      row.box.addBox(box);
    }
  }
  return bars.finish(report, accepted);
}

int vshfcc(const int& loopNumber, const int& faceNumber, LoopRow& row, const bool& edgeInWindow, const FloatBox& box,
           bool& accepted, int& status) {
  accepted = judgeLoop(loopNumber, faceNumber, row, edgeInWindow, box);
  status = Status::Ok;
  return 0;
}

int vshsvb(const HlrFrRecord& piece, int& record, const int& place, const int& barMode, SvlRow& row, bool& accepted,
           int& status) {
  const Table<const EdgeFaceRecord> records = run().piece.edgeRecords.table();
  BarCollector bars{piece.identity, row};
  row.setSides(records[record].firstFace, records[record].secondFace, place, place);

  for (; records.has(record) && records[record].firstFace == row.faces[0] && records[record].secondFace == row.faces[1];
       ++record)
    if (bars.meet(records[record].edge)) keepBarOf(records[record], barMode, bars);
  row.box = bars.takeBox();
  return bars.finish(Report::icod("VSHSVB", status), accepted);
}

int vshsvf(const HlrFrRecord& wire, const int& place, SvlRow& row, bool& accepted, int& status) {
  const Report report = Report::icod("VSHSVF", status);
  accepted = false;
  const PolyFace* face = wireFaceAt(wire.frData, currentBody().solid->edgeCount);
  if (!face || face->loopCount < 1) return report.fail(1, Status::WrongType);

  BarCollector bars{wire.identity, row};
  row.setSides(PolylineSides::of(face->loops().nth(1)).face[0], 0, place, 0);
  for (const PolyLoop& loop : face->loops())
    for (const PolyRun& edges : loop.runs())
      for (int edge : edges.edges())
        if (const PolylineSides& links = PolylineSides::of(loop); bars.meet(edge))
          bars.keep({edge, {links.face[0], 0}, {links.loop[0], 0}, 1});
  row.box = bars.takeBox();
  return bars.finish(report, accepted);
}

int vshlsv(const HlrFrRecord& piece, const PolyFace& face, const int& place, const int& faceNumber, const int& barMode,
           SideMap& sides, SvlRow& row, bool& accepted, int& status) {
  BarCollector bars{piece.identity, row};
  row.setSides(faceNumber, faceNumber, place, place);
  if (piece.frClass == PieceClass::Polyline && face.loopCount >= 1) {
    const PolylineSides& links = PolylineSides::of(face.loops().nth(1));
    row.setSides(links.face[0], links.face[1], sides.placeOf(links.piece[0]), sides.placeOf(links.piece[1]));
  }

  const Report report = Report::icod("VSHLSV", status);
  bool allSameFacing = true;
  for (const PolyLoop& loop : face.loops())
    for (const PolyRun& edges : loop.runs())
      for (int edge : edges.edges()) {
        BarRow bar;
        bool drawn = false, sameFacing = false;
        if (!bars.meet(edge)) continue;
        // An edge whose sides cannot be found has been reported, and is left out; a lack of memory ends the row.
        if (vshbpl(loop, edge, bar, barMode, sides, drawn, sameFacing, status) != 0) {
          if (status == Status::NoMemory) return report.fail(1);
          status = Status::Ok;
          continue;
        }
        if (drawn) bars.keep(bar);
        allSameFacing = allSameFacing && sameFacing;
      }
  row.box = bars.takeBox();

  if (const int view = run().options.viewNumber; view != RunOptions::kNoView && allSameFacing)
    for (int* word : {&row.words.visible, &row.words.hidden})
      if (*word != 0) platform::veeael(*word, view);
  return bars.finish(report, accepted);
}

int vshbat(const EdgeFaceRecord& record, BarRow& bar, const int& barMode, bool& accepted, int& status) {
  const BodyRow& body = currentBody();
  const BarLook look =
      lookOf(record, barMode, body.solid->edges()[record.edge].mark, PieceClass::isClosed(body.frClass));
  bar = barOf(record, look);
  accepted = look.sign != 0;
  status = Status::Ok;
  return 0;
}

int vshbpl(const PolyLoop& loop, const int& edge, BarRow& bar, const int& barMode, SideMap& sides, bool& accepted,
           bool& sameFacing, int& status) {
  const Report report = Report::icod("VSHBPL", status);
  const bool twoSided = currentBody().frClass == PieceClass::Polyline;
  const bool closed = twoSided && sides.closed;
  const int storedMark = currentBody().solid->edges()[edge].mark;
  const int sharpened = storedMark == EdgeMark::Thickness ? EdgeMark::Sharp : storedMark;
  // Where facets are drawn on an open body, a facet edge is drawn as a sharp one, and one between tangent faces only
  // as a silhouette, as a diagonal is.
  constexpr int kFacetBit = EdgeMark::Facet;
  const int mark = !closed && (barMode & BarMode::Facets) ? sharpened & ~kFacetBit : sharpened;
  accepted = sameFacing = false;

  bar = {edge, {}, {}, 0};
  if (twoSided) std::copy_n(PolylineSides::of(loop).face, 2, bar.faces);
  Facing facings[2] = {{.front = true}, {.front = true}};
  for (int side = 0; twoSided && side < 2; ++side)
    if (readSide(PolylineSides::of(loop), side, sides, facings[side], bar.loops[side], status) != 0)
      return report.fail(2);

  bar.silhouette = isSilhouette(facings[0], facings[1]);
  const int sign = barSign(mark, barMode, bar.silhouette, closed && !facings[0].front && !facings[1].front);
  bar.edge = sign * edge;
  accepted = sign != 0;
  sameFacing = storedMark == EdgeMark::Thickness && facings[0].front == facings[1].front;
  return report.ok();
}

}  // namespace yelt
