/*
 * Puts the pieces in order before and after the work tables are built, and keeps the links between
 * pieces, body rows and SVL rows right while they move. The first ordering groups the classes, so
 * that a range of places stands for a kind of piece. The second groups them again, sorts by depth,
 * moves the body rows to match and renumbers the sides of the SVL rows. Body rows can be moved
 * only while each piece still links to its old row, and the sides only after the new links are
 * set.
 */
#include "visual/hidden_lines/tables/ordering.h"

#include <algorithm>
#include <vector>

#include "support/class_report.h"
#include "support/report.h"
#include "support/status.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;

namespace {

/// Sorts on one column, ascending. The rows are large, so their keys are sorted and each row moves once; without memory
/// for the keys the rows themselves are sorted, into the same order.
template <class Column>
void sortRowsByColumn(Table<HlrFrRecord> rows, Column column) {
  struct Key {
    decltype(column(rows[1])) value;
    int row;
  };
  const auto compareColumn = [](const Key& a, const Key& b) { return a.value < b.value; };

  std::vector<Key> order;
  if (!tryResize(order, rows.size())) {
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const HlrFrRecord& a, const HlrFrRecord& b) { return column(a) < column(b); });
    return;
  }
  for (int row : rows.numbers()) order[row - 1] = {column(rows[row]), row};
  if (std::is_sorted(order.begin(), order.end(), compareColumn)) return;
  std::stable_sort(order.begin(), order.end(), compareColumn);

  for (int start : rows.numbers()) {
    if (order[start - 1].row == start) continue;
    // Follows one cycle of moves. With source rows 3, 1, 2 for places 1, 2, 3, row 1 is set aside,
    // row 3 goes to place 1, row 2 to place 3, and the one set aside to place 2. Each place
    // visited is marked as its own source, so later starts skip it.
    const HlrFrRecord displaced = rows[start];
    int place = start;
    for (int source; (source = std::exchange(order[place - 1].row, place)) != start; place = source)
      rows[place] = rows[source];
    rows[place] = displaced;
  }
}

Table<HlrFrRecord> between(Table<HlrFrRecord> pieces, int first, int last) {
  return pieces.slice(first, last - first + 1);
}

void sortByClass(Table<HlrFrRecord> pieces) {
  sortRowsByColumn(pieces, [](const HlrFrRecord& piece) { return piece.frClass; });
}

void sortByElement(Table<HlrFrRecord> pieces) {
  sortRowsByColumn(pieces, [](const HlrFrRecord& piece) { return piece.elemSerial; });
}

void sortNearestFirst(Table<HlrFrRecord> pieces) {
  // Negated because the sort ascends: a `zMax` of 5 comes before one of 2.
  sortRowsByColumn(pieces, [](const HlrFrRecord& piece) { return -piece.box.zMax; });
}

/// The first two pieces of such a scene are the mask and its frame.
void prepareReference(Table<HlrFrRecord> pieces) {
  // Done before any sort, while the two can still be told by their places.
  pieces[2].identity.flags |= PieceIdentity::kNotMasked;
  for (const HlrFrRecord& piece : pieces.slice(1, 2)) {
    if (piece.frClass == PieceClass::Wire) continue;
    PackedPolySolid& solid = piece.solid();
    int ignored = 0;
    platform::xyzvo2(solid.vertices().data(), solid.vertexCount, solid.box, ignored);
  }
}

bool reorderBodies(Table<HlrFrRecord> pieces) {
  WorkArray<BodyRow> ordered;
  // Without memory this returns before any link has changed, so pieces and body rows still agree.
  if (!ordered.resizeUncleared(pieces.size())) return false;
  for (int n : pieces.numbers()) {
    ordered[n] = run().work.bodies[static_cast<int>(pieces[n].bodyRowLink)];
    pieces[n].bodyRowLink = n;
  }
  run().work.bodies = std::move(ordered);
  return true;
}

}  // namespace

int vshtri(const Table<HlrFrRecord>& pieces, HlrRunCounts& counts, int& status) {
  const Report report = Report::icod("VSHTRI", status);
  counts = {.pieces = pieces.size()};
  if (run().options.referencePiece && pieces.size() >= 2) prepareReference(pieces);

  sortByClass(pieces);
  if (vshtr2(run().options.onMotorRoute(), pieces.data(), counts, status) != 0)
    return report.fail(2, Status::OutOfOrder);
  sortByElement(between(pieces, counts.lastDrawn + 1, counts.pieces));
  return report.ok();
}

int vshtr2(const int& polylinePass, const HlrFrRecord* pieces, HlrRunCounts& counts, int& status) {
  const Report report = Report::icod("VSHTR2", status);
  if (counts.pieces < 0) return report.fail(1, Status::OutOfOrder);

  // A binary search, so the pieces must already be sorted by class. The count it returns is also
  // the last place of the class, counted from 1.
  const auto lastUpTo = [&](int pieceClass) {
    const auto within = [pieceClass](const HlrFrRecord& piece) { return piece.frClass <= pieceClass; };
    return static_cast<int>(std::partition_point(pieces, pieces + counts.pieces, within) - pieces);
  };
  counts.lastSolid = lastUpTo(PieceClass::WiredMesh);
  // With 3 solid-like pieces, 2 polylines and 1 set of points the ends are 3, 5 and 6. When
  // polylines are not set apart they are 3, 3 and 6, and the polylines get no depth order and no
  // grid entries.
  counts.lastPolyline = polylinePass && counts.lastSolid > 0 ? lastUpTo(PieceClass::Polyline) : counts.lastSolid;
  counts.lastDrawn = lastUpTo(PieceClass::Points);
  return report.ok();
}

int vshtr1(const Table<HlrFrRecord>& pieces, HlrRunCounts& counts, int& status) {
  const Report report = Report::icod("VSHTR1", status);
  if (counts.lastSolid < 0) return report.fail(1, Status::NoMemory);
  if (counts.lastSolid <= 1) return report.ok();

  // The SVL rows name pieces by their places at this moment. `vshtr3` needs these numbers to find
  // the pieces again, so they are taken before the sort.
  for (int n : pieces.numbers()) pieces[n].frNo = n;
  sortByClass(pieces);
  if (vshtr2(run().options.onMotorRoute(), pieces.data(), counts, status) != 0)
    return report.fail(2, Status::OutOfOrder);

  // May be 0 by now, although it was above 1 on entry, since the classes have been counted again.
  if (counts.lastSolid > 0) {
    sortNearestFirst(between(pieces, 1, counts.lastSolid));
    sortNearestFirst(between(pieces, counts.lastSolid + 1, counts.lastPolyline));
  }
  if (!reorderBodies(between(pieces, 1, counts.lastDrawn))) return report.fail(1, Status::NoMemory);
  if (vshtr3(pieces.data(), counts, status) != 0) return report.fail(4);
  // Moves only the pieces; their links go with them, so the body rows stay in depth order. With a
  // reference piece, place 1 keeps its piece.
  if (counts.lastSolid > 0) sortByElement(between(pieces, run().options.referencePiece ? 2 : 1, counts.lastDrawn));
  return report.ok();
}

int vshtr3(const HlrFrRecord* pieces, const HlrRunCounts& counts, int& status) {
  const Report report = Report::icod("VSHTR3", status);
  WorkArray<int> bodyAtPlace;
  // Sized for all pieces and not just the drawn ones, as `frNo` is a place from before the dropped
  // ones were sorted out. If the piece once at place 4 now has body row 2, a side of 4 becomes 2.
  // The sides are overwritten, so a second run would translate the new numbers again.
  if (!bodyAtPlace.assign(counts.pieces, 0)) return report.fail(1, Status::NoMemory);
  for (const HlrFrRecord& piece : Table{pieces, counts.lastDrawn})
    bodyAtPlace[piece.frNo] = static_cast<int>(piece.bodyRowLink);

  // Every row belongs to a body that is still there: a piece was dropped for having none.
  for (SvlRow& svl : run().work.svls)
    for (int& side : svl.pieces)
      if (side != 0) side = bodyAtPlace[side];
  return report.ok();
}

}  // namespace yelt
