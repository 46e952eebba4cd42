/*
 * Builds a copy of a result table in which each cell is replaced by triangles. yszetr() makes the
 * copy with enough room, and yszmtr() is then called for each cell: it writes triangles and
 * quadrilaterals directly and passes other shapes to yszbmi(). That routine packs the cell as a
 * one-face solid, lets yszptr() split its loops until they are triangles, and translates the edges
 * back into bars. Throughout, the counts of units, cells and bars are passed by reference and
 * advance together with what is written, so each cell continues where the last one stopped.
 */
#include "mesher/grid/cell_triangles.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "faceted/packed_solid_writer.h"
#include "faceted/polygon_normals.h"
#include "faceted/triangulation/split_loop.h"
#include "mesher/grid/bar_chains.h"
#include "mesher/grid/result_view.h"
#include "mesher/grid/split_bars.h"
#include "mesher/grid/tessellator.h"
#include "mesher/run.h"
#include "support/element_stack.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

using Unit = std::uint64_t;

// A negative kind -k marks a bar that was split into bars k and k + 1, which may be split in turn.
// If a bar has kind -8, bar 8 is whole and bar 9 has kind -12 with whole pieces 12 and 13, the
// count is 1 + 2 = 3.
std::int64_t pieceCount(Table<const TessBar> bars, int bar) {
  const int kind = bars[bar].kind;
  return kind >= 0 ? 1 : pieceCount(bars, -kind) + pieceCount(bars, -kind + 1);
}

/// The bars of all the loops of a cell, as it will be triangulated.
std::int64_t sideCount(const TessCell& cell, Table<const TessBar> bars) {
  std::int64_t count = 0;
  cell.forEachLoop([&](Table<const int> loop) {
    // Follows the same switch as yszmtr(), which replaces split bars by their pieces only when it
    // is set. The room reserved and the sides triangulated would otherwise differ.
    for (int bar : loop) count += isSet(keepFaceTable) ? pieceCount(bars, bar) : 1;
  });
  return count;
}

/// Appends chained triangles and their diagonals to a result's tables.
class TriangleWriter {
 public:
  TriangleWriter(const TessCell& cell, void* target, int& unitsUsed, int& cellCount, Table<TessBar> bars, int& barCount,
                 int& lastBlock)
      : cell_(cell),
        target_(static_cast<Unit*>(target)),
        unitsUsed_(unitsUsed),
        cellCount_(cellCount),
        bars_(bars),
        barCount_(barCount),
        lastBlock_(lastBlock) {}

  int addDiagonal(int start, int end) {
    // Bars are numbered from 1, so the raised count is also the new bar's number. The table does
    // not grow here: the room must have been reserved.
    bars_[++barCount_] = {start, end, BarKind::Diagonal};
    return barCount_;
  }

  void addTriangle(int first, int second, int third) {
    lastBlock_ = unitsUsed_ + 1;
    // Only triangles of the same cell are chained here. The link to the first one is set by the
    // caller, which finds the last one through `lastBlock_` when the next cell comes.
    if (previous_) previous_->next = lastBlock_;
    previous_ = &writeTriangle(target_, cell_, first, second, third);
    target_ += kTriangleUnits;
    unitsUsed_ += kTriangleUnits;
    ++cellCount_;
  }

 private:
  const TessCell& cell_;
  Unit* target_;
  int& unitsUsed_;
  int& cellCount_;
  Table<TessBar> bars_;
  int& barCount_;
  int& lastBlock_;
  TessCell* previous_ = nullptr;
};

/// A cell as a packed solid of one face, whose one loop record has a run for each of the cell's loops.
class PackedCell {
 public:
  Fault pack(const TessCell& cell, Table<const TessBar> bars, Table<const Vec3> points) {
    PolySolidWriter writer;
    std::vector<PolySolidWriter::Ring> rings;
    bool closed = cell.loopCount >= 1;
    cell.forEachLoop([&](Table<const int> loop) {
      std::vector<int> corners;
      // The length is tested first because walkChain() needs at least one bar. A closed walk of n
      // bars gives n + 1 corners with the first repeated at the end.
      closed = closed && loop.size() >= 3 && walkChain(loop, bars, [&](int point) { corners.push_back(point); }) &&
               corners.front() == corners.back();
      if (!closed) return;
      rings.emplace_back();
      // Corner side - 1 is where this side starts. Both tables gain one entry per side, so the
      // translation back holds only while vertices and edges are numbered in the order of the
      // sides, through all loops.
      for (int side : loop.numbers()) {
        rings.back().push_back(writer.addVertex(points[corners[side - 1]]));
        pointOfVertex_.push_back(corners[side - 1]);
        barOfEdge_.push_back(loop[side]);
      }
    });
    if (!closed) return {6, GridStatus::Unwritable};

    writer.beginFace();
    writer.addLoop(rings);
    const OwnedPolySolid packed = writer.finish();
    if (!packed) return {6, GridStatus::Unwritable};
    if (!units().resizeUncleared(packed->units())) return {1, Status::NoMemory};
    // Moves the solid out of the writer's own storage into a host array, which the splitting can
    // enlarge.
    std::memcpy(units().data(), &*packed, packed->units() * sizeof(Unit));
    return {};
  }

  Fault triangulate() {
    int error = 0;
    PolyLoop& loop = solid().faces().nth(1).loops().nth(1);
    // The first run is the outer loop, and its normal stands for the whole cell, holes included.
    // It has to be in the record before the splitting starts.
    const Table<std::int16_t> outline = loop.runs().nth(1).edges();
    if (ysnevd(outline.size(), outline.data(), solid().edges().data(), solid().vertices().data(), loop.normal, error) !=
        0)
      return {5, error};
    return yszptr(platform::data, array_, error) != 0 ? Fault{4, error} : Fault{};
  }

  void writeTo(TriangleWriter& writer) {
    // Edges beyond the cell's own are the diagonals that the splitting added. With the unused
    // entry 0, the table's size is the number of the first: a pentagon fills entries 0 to 5, so
    // edges 6 and 7 follow. All become bars before the first triangle, since triangles name them.
    for (int number : Numbers{static_cast<int>(barOfEdge_.size()), solid().edgeCount}) {
      const PolyEdge& edge = solid().edges()[number];
      barOfEdge_.push_back(writer.addDiagonal(pointOfVertex_[edge.a], pointOfVertex_[edge.b]));
    }
    for (const PolyLoop& triangle : solid().faces().nth(1).loops()) {
      const Table<const std::int16_t> edges = triangle.runs().nth(1).edges();
      writer.addTriangle(barOfEdge_[edges[1]], barOfEdge_[edges[2]], barOfEdge_[edges[3]]);
    }
  }

 private:
  // Looked up at each use, because the splitting may give the array another handle or place; a
  // reference taken before triangulate() must not be kept across it.
  CallerArray<Unit> units() { return {platform::data, array_}; }
  PackedPolySolid& solid() { return PackedPolySolid::at(units().data()); }

  ScopedDescriptor array_{EntryKind::Bits64};
  std::vector<int> pointOfVertex_{0};  ///< both are numbered from 1
  std::vector<int> barOfEdge_{0};
};

/// A copy of a cell whose loops name the pieces of its split bars.
Fault expandSplitBars(const TessCell& cell, Table<const TessBar> bars, WorkArray<Unit>& copy) {
  const std::int64_t words = TessCell::kHeadWords + std::max(cell.loopCount, 1) + sideCount(cell, bars);
  // Rounds up from 32-bit words to 64-bit units: 13 words take 7 units.
  if (!copy.resize((words + 1) / 2)) return {2, Status::NoMemory};
  TessCell& expanded = *reinterpret_cast<TessCell*>(copy.data()) = cell;
  int* list = expanded.loopWords();
  int error = 0;
  cell.forEachLoop([&](Table<const int> loop) {
    // Each loop is stored as its count followed by its bars. Four bars of which one is split in
    // two become a 5 and five numbers, so the next loop starts 6 words on. After an error the
    // remaining loops are passed over.
    if (error == 0 && yszta4(loop.size(), loop.data(), bars.data(), list, error) == 0) list += 1 + *list;
  });
  return error != 0 ? Fault{3, error} : Fault{};
}

/// The room that any planar mesh of its points fits in, or more where its cells need more.
CopyRoom roomForTriangles(const ResultView& source) {
  const TessResultTable& header = *source.header;
  std::int64_t triangles = 0, diagonals = 0;
  forEachCell(source.groups, source.patches, source.cells, [&](const TessCell& cell) {
    const std::int64_t sides = sideCount(cell, source.bars), holes = std::int64_t{cell.loopCount} - 1;
    // With s sides and h holes, a cell gives s + 2h - 2 triangles and s + 3h - 3 diagonals. A
    // square with a square hole has s = 8 and h = 1, hence 8 of each. A cell without loops would
    // come out negative and counts as 0.
    triangles += std::max<std::int64_t>(sides + 2 * holes - 2, 0);
    diagonals += std::max<std::int64_t>(sides + 3 * holes - 3, 0);
  });
  const std::int64_t points = header.pointCount;
  // A planar mesh of n points has at most 3n - 6 edges, 24 for 10 points. The cells' own sum takes
  // over where it is larger, as when a point is used by several loops.
  return {.bars = std::max(3 * points + header.barCount - header.triangulatedBarCount - 6, header.barCount + diagonals),
          .cellUnits = std::max({14 * points - 28, kTriangleUnits * triangles, std::int64_t{1}})};
}

Fault writeTriangles(const ResultView& source, int copy) {
  int error = 0;
  TessResultTable* const found = locateResult(copy, error);
  if (!found) return {4, GridStatus::Unwritable};
  TessResultTable& header = *found;
  const BlockView patches = locateTable(header.patches, error), cells = locateTable(header.cells, error);
  const BlockView bars = locateTable(header.bars, error), points = locateTable(header.points, error);
  if (!patches || !cells || !bars || !points) return {4, GridStatus::Unwritable};
  const std::int64_t barIndex = storeIndexOf(bars.record<TessBar>());
  const std::int64_t pointIndex = storeIndexOf(points.record<Vec3>());

  // The old cells of the copy are replaced, not extended, so cells and units count from zero. The
  // bars stay, and the diagonals are numbered after them.
  header.cellCount = 0;
  int unitsUsed = 0, lastBlock = 0;
  const TessNode* lastPatch = nullptr;
  const Fault fault = source.tryEachCell([&](const TessNode& patch, const TessCell& cell) -> Fault {
    // The first cell of a patch is linked from the patch itself, at the same unit in the copy as
    // in the source; a later one is linked from the last triangle written. This relies on the
    // cells of a patch coming one after the other.
    int& link = std::exchange(lastPatch, &patch) == &patch
                    ? recordAtUnit<TessCell>(cells, lastBlock)->next
                    : recordAtUnit<TessNode>(patches, unitOf(source.patches, &patch))->first;
    link = unitsUsed + 1;
    if (yszmtr(cell, recordAtUnit<Unit>(cells, link), unitsUsed, header.cellCount, header.pointCount, barIndex,
               header.pointCount, pointIndex, header.barCount, lastBlock, error) != 0)
      return {17, GridStatus::Unwritable};
    return {};
  });
  header.triangulatedBarCount = header.barCount;
  return fault;
}

struct LoopPosition {
  int faceUnit;
  int loopUnit;
};

/// Answers the status of the last attempt.
int splitFromAnyEdge(void* base, WorkArrayDescriptor& array, LoopPosition position) {
  // Located afresh at every call, since an attempt to split may have moved the array.
  const auto outline = [&] {
    PackedPolySolid& solid = PackedPolySolid::at(entryAt<Unit>(base, array.start));
    return solid.atUnit<PolyLoop>(position.loopUnit).runs().nth(1).edges();
  };
  int status = Status::Malformed;
  for (int attempts = outline().size(); attempts > 0; --attempts) {
    int handle = static_cast<int>(array.handle), capacity = static_cast<int>(array.capacity);
    int total = static_cast<int>(array.count), loopUnit = position.loopUnit, triangles = 0;
    scatr0(base, base, array.start, handle, capacity, loopUnit, position.faceUnit, total, triangles, status);
    // Taken over after failed attempts too, because the array may have changed its handle or
    // capacity by then.
    array = {handle, array.start, capacity, total, array.kind};
    if (status == Status::Ok) break;
    // The next attempt starts from the following edge: 4 7 9 5 becomes 7 9 5 4. The loop stays the
    // same polygon, and the attempts end when each edge of the outer run has led once.
    std::rotate(outline().begin(), outline().begin() + 1, outline().end());
  }
  return status;
}

}  // namespace

// Opens the source, makes a copy with room for the triangles, and opens the source again before
// reading its cells. A copy that could not be completed is discarded, so no half-written table
// remains.
int yszetr(const int& source, int& copy, int& error) {
  const Report report = Report::icod("YSZETR", error);
  copy = 0;
  ResultView original;
  if (const Fault fault = original.open(source)) return report.fail(fault.step == 1 ? 1 : 4, GridStatus::Unreadable);
  if (const Fault fault = copyResult(*original.header, roomForTriangles(original), copy))
    return report.fail(fault.step, fault.step == 4 ? GridStatus::Unreadable : GridStatus::Unwritable);
  // Making the copy's tables may have moved the source's.
  if (original.open(source)) {
    discardResult(copy);
    return report.fail(4, GridStatus::Unreadable);
  }

  const Fault fault = writeTriangles(original, copy);
  if (fault) discardResult(copy);
  return report.finish(fault);
}

int yszmtr(const TessCell& cell, void* target, int& unitsUsed, int& cellCount, const int& pointCount,
           const std::int64_t& barIndex, const int&, const std::int64_t& pointIndex, int& barCount, int& lastBlock,
           int& error) {
  const Report report = Report::icod("YSZMTR", error);
  const Table<TessBar> bars = recordsAt<TessBar>(barIndex);

  WorkArray<Unit> expanded;
  if (isSet(keepFaceTable))
    if (const Fault fault = expandSplitBars(cell, bars, expanded)) return report.fail(fault);
  // With split bars expanded, both the shape test below and the triangles work on the pieces.
  // `expanded` must outlive the writer, which keeps a reference to the shape.
  const TessCell& shape = expanded.empty() ? cell : *reinterpret_cast<const TessCell*>(expanded.data());

  // A cell with holes gets an empty list here, so it passes by both short cuts however few sides
  // its outer loop has.
  const Table<const int> loop = shape.loopCount == 1 ? shape.outerBars() : Table<const int>{};
  TriangleWriter writer{shape, target, unitsUsed, cellCount, bars, barCount, lastBlock};
  if (loop.size() == 3) {
    writer.addTriangle(loop[1], loop[2], loop[3]);
  } else if (loop.size() == 4) {
    int corners[3], *corner = corners;
    // Two sides give three corners, and the diagonal joins the outer two. For corners 10, 11, 12,
    // 13 it runs from 10 to 12 and closes sides 1 and 2 on one side, 3 and 4 on the other.
    walkChain(loop.slice(1, 2), bars, [&](int point) { *corner++ = point; });
    const int diagonal = writer.addDiagonal(corners[0], corners[2]);
    writer.addTriangle(loop[1], loop[2], diagonal);
    writer.addTriangle(loop[3], loop[4], diagonal);
  } else if (yszbmi(shape, target, unitsUsed, cellCount, pointCount, barIndex, pointCount, pointIndex, barCount,
                    lastBlock, error) != 0) {
    return report.fail(1);
  }
  return report.ok();
}

int yszbmi(const TessCell& cell, void* target, int& unitsUsed, int& cellCount, const int& pointCount,
           const std::int64_t& barIndex, const int&, const std::int64_t& pointIndex, int& barCount, int& lastBlock,
           int& error) {
  const Report report = Report::icod("YSZBMI", error);
  return report.unlessOutOfMemory([&] {
    const Table<TessBar> bars = recordsAt<TessBar>(barIndex);

    PackedCell packed;
    if (const Fault fault = packed.pack(cell, bars, recordsAt<Vec3>(pointIndex, pointCount))) return report.fail(fault);
    if (const Fault fault = packed.triangulate()) return report.fail(fault);
    // The writer comes in only after packing and splitting have succeeded, so a cell that fails
    // there leaves the result's tables and counts untouched.
    TriangleWriter writer{cell, target, unitsUsed, cellCount, bars, barCount, lastBlock};
    packed.writeTo(writer);
    return report.ok();
  });
}

// The loops come off the stack last to first, so splitting one moves none of those that wait.
int yszptr(void* base, WorkArrayDescriptor& array, int& error) {
  const Report report = Report::icod("YSZPTR", error);
  ElementStack<LoopPosition> waiting;
  if (!waiting.create()) return report.fail(1, Status::NoMemory);

  const PackedPolySolid& solid = PackedPolySolid::at(entryAt<Unit>(base, array.start));
  for (const PolyFace& face : solid.faces())
    for (const PolyLoop& loop : face.loops()) {
      if (loop.runCount < 1) return report.fail(4, Status::Malformed);
      if (loop.runCount == 1 && loop.runs().nth(1).edgeCount == 3) continue;
      // Positions are kept as units within the solid, not as addresses, because they must still
      // hold after the array has moved.
      if (!waiting.push({solid.unitOf(&face), solid.unitOf(&loop)})) return report.fail(2, Status::NoMemory);
    }

  while (waiting.size() > 0) {
    LoopPosition position{};
    if (!waiting.pop(position)) return report.fail(3, Status::StackFault);
    // One loop that cannot be split from any edge ends the whole run, with the status of its last
    // attempt.
    if (const int status = splitFromAnyEdge(base, array, position)) return report.fail(4, status);
  }
  return report.ok();
}

}  // namespace yelt
