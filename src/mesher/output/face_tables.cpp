#include "mesher/output/face_tables.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "mesher/assembly/half_edges.h"
#include "mesher/output/normals.h"
#include "mesher/output/patch_size.h"
#include "mesher/output/shared_edges.h"
#include "support/class_report.h"
#include "support/element_types.h"
#include "support/scope_exit.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kFailedTable = -1;

/// What a new table holds.
enum class Fill {
  Zeros,
  Nothing,  ///< for a caller that writes every record
};

/// Makes a table of `count` records. It fails at `step` when it cannot be made, and at the next step when it cannot be
/// found. Making a table may move every other: views taken before are stale afterwards.
template <class Record>
Fault makeRecords(int count, int step, int& handle, Table<Record>& records, Fill fill = Fill::Zeros) {
  int error = 0;
  handle = 0;
  const auto make = [&] {
    if (fill == Fill::Zeros) return makeTable(sizeof(Record), count, handle, error);
    return platform::yutinis(int{sizeof(Record)}, count, handle, error) == 0 ? locateTable(handle, error) : BlockView{};
  };
  const BlockView table = make();
  if (error != 0) return {handle == 0 ? step : step + 1, error};
  records = table.as<Record>();
  return {};
}

/// The header of a result, found again after a call that may have made a table; it fails at `step`.
Fault relocate(int table, int step, TessResultTable*& header) {
  int error = 0;
  header = locateResult(table, error);
  return header ? Fault{} : Fault{step, error != 0 ? error : Status::BadArgument};
}

/// Names a sub-table in its header, which is found again for that; it fails at `step`. A table that is not named is
/// released, as nothing else could release it.
Fault nameInHeader(int table, int TessResultTable::*field, int& made, int step) {
  TessResultTable* header = nullptr;
  if (const Fault fault = relocate(table, step, header)) {
    int ignored = 0;
    platform::yutends(made, ignored);
    return fault;
  }
  header->*field = made;
  return {};
}

/// Makes a sub-table of `count` records and names it in the header. It fails at `step` when it cannot be made, at the
/// next step when it cannot be found, and at step 3 when the header cannot be found again.
template <class Record>
Fault makeSubTable(int table, int TessResultTable::*field, int count, int step, Table<Record>& records,
                   Fill fill = Fill::Zeros) {
  int made = 0;
  const Fault fault = makeRecords(count, step, made, records, fill);
  if (made == 0) return fault;
  const Fault named = nameInHeader(table, field, made, 3);
  return fault ? fault : named;
}

/// A sub-table of a header, where it lies now; it fails at `step`.
template <class Record>
Fault locateRecords(int handle, int step, Table<Record>& records) {
  int error = 0;
  const BlockView table = locateTable(handle, error);
  if (!table) return {step, error != 0 ? error : Status::BadArgument};
  records = table.as<Record>();
  return {};
}

/// Widens a box by what its single precision may have lost, and by `least` at least.
void widen(FloatBox& box, double least) {
  const auto margin = [&](float bound) { return std::max(least, 1e-6 * std::abs(bound)); };
  for (int axis = 0; axis < 3; ++axis) {
    box.low(axis) = static_cast<float>(box.low(axis) - margin(box.low(axis)));
    box.high(axis) = static_cast<float>(box.high(axis) + margin(box.high(axis)));
  }
}

/// Box::add, written as minima and maxima of each axis: the same choice, as `std::min(low, x)` takes `x` only when
/// it is less than `low`, but without a branch.
void addPoint(Box& box, const Vec3& point) {
  box.xMin = std::min(box.xMin, point.x);
  box.xMax = std::max(box.xMax, point.x);
  box.yMin = std::min(box.yMin, point.y);
  box.yMax = std::max(box.yMax, point.y);
  box.zMin = std::min(box.zMin, point.z);
  box.zMax = std::max(box.zMax, point.z);
}

int barKindOf(const MeshHalfEdgeRecord& side) {
  if (side.onInputEdge()) return side.twin == 0 ? BarKind::FreeBorder : BarKind::Border;
  return side.kind == SegmentKind::Diagonal ? BarKind::Diagonal : BarKind::Inner;
}

/// Fills a result with the cells of a patch, numbering its points and bars as the cells come to them.
class FaceTableWriter {
 public:
  FaceTableWriter(int patch, int table) : patch_(patch), table_(table) {}

  Fault write(int faceBound, int cellUnits, int barBound) {
    using Header = TessResultTable;
    if (const Fault fault = makeSubTable(table_, &Header::groups, 1, 4, summary_)) return fault;
    if (const Fault fault = makeSubTable(table_, &Header::patches, faceBound, 6, faces_)) return fault;
    if (const Fault fault = makeSubTable(table_, &Header::cells, cellUnits, 8, cells_)) return fault;
    if (const Fault fault = makeSubTable(table_, &Header::bars, barBound, 10, bars_, Fill::Nothing)) return fault;
    const Fault fault = writeCells();
    return fault ? fault : writePoints();
  }

 private:
  /// Writes the cells and bars, and all of the header but the points.
  Fault writeCells() {
    // However the cells end, a refused allocation included, the header counts what was numbered, and the bars that
    // were not numbered, which were not cleared when the table was made, are cleared. The cells' table is cleared when
    // it is made: a failure before it is found again here could not clear it.
    const ScopeExit settle{[&] {
      if (header_) {
        header_->pointCount = counts_.points;
        header_->barCount = counts_.bars;
        header_->cellCount = counts_.cells;
      }
      std::fill(bars_.begin() + counts_.bars, bars_.end(), TessBar{});
    }};
    if (const Fault fault = open()) return fault;

    const bool isPlane = run.patches[patch_].surfaceClass == SurfaceClass::Plane;
    summary_[1] = {isPlane ? TessNode::kPlane : TessNode::kSurface, 1, 0, 0, 1, kNoBox};
    if (const Fault fault = addGroups()) return fault;
    header_->box = summary_[1].box;
    header_->triangulatedBarCount = counts_.bars;
    return {};
  }

  /// Finds the header and its tables again once all are made, since making each may have moved the others.
  Fault open() {
    if (const Fault fault = relocate(table_, 3, header_)) return fault;
    if (const Fault fault = locateRecords(header_->groups, 5, summary_)) return fault;
    if (const Fault fault = locateRecords(header_->patches, 7, faces_)) return fault;
    if (const Fault fault = locateRecords(header_->cells, 9, cells_)) return fault;
    return locateRecords(header_->bars, 11, bars_);
  }

  static constexpr FloatBox kNoBox{1e38F, -1e38F, 1e38F, -1e38F, 1e38F, -1e38F};

  Fault addGroups() {
    SurfacePatchIndex surfacePatch;
    for (int group : mesh_.groupsOf(patch_)) {
      if (mesh_.loops[group].surfacePatch != surfacePatch) endFace(0);
      surfacePatch = mesh_.loops[group].surfacePatch;
      if (const Fault fault = addGroup(group)) return fault;
    }
    endFace(run.tolerance.length);
    return {};
  }

  void startFace(const SurfacePatchIndex& index) {
    if (faceCount_ > 0) faces_[faceCount_].next = TessNode::unitOfRecord(faceCount_ + 1);
    faces_[++faceCount_] = {
        0, static_cast<std::int16_t>(index.column), static_cast<std::int16_t>(index.row), 0, nextUnit_, kNoBox};
  }

  void endFace(double margin) {
    if (!std::exchange(lastCell_, nullptr)) return;
    widen(faces_[faceCount_].box, margin);
    summary_[1].box.addBox(faces_[faceCount_].box);
  }

  /// Whether a loop is written: a live one of three sides or more, which its first two links tell.
  bool isRing(int loop) const {
    if (!mesh_.isLive(loop)) return false;
    const int first = mesh_.loops[loop].firstHalfEdge;
    if (first < 1) return false;
    const int second = mesh_.halfEdges[first].next;
    if (second < 1 || second == first) return false;
    const int third = mesh_.halfEdges[second].next;
    return third > 0 && third != first;
  }

  /// Writes a cell for each group whose outer loop is a ring. Its rings follow its head, each counted as it is
  /// written, and the head takes the cell's length once they are.
  Fault addGroup(int group) {
    if (!isRing(group)) {
      // A group whose outer loop is not a ring is left out, unless a hole is one.
      for (int loop : mesh_.loopsOf(group))
        if (isRing(loop)) return {12, Status::OutOfOrder};
      return {};
    }

    const MeshLoopRecord& outer = mesh_.loops[group];
    if (lastCell_)
      lastCell_->next = nextUnit_;
    else
      startFace(outer.surfacePatch);
    lastCell_ = reinterpret_cast<TessCell*>(&cells_[nextUnit_]);
    *lastCell_ = {outer.shape == LoopShape::Convex, 0, 0, 0, 0, outer.normal};
    int* word = lastCell_->loopWords();
    int loops = 0, sides = 0;
    bool whole = true;
    for (int loop : mesh_.loopsOf(group)) {
      if (loop != group && !isRing(loop)) continue;
      int* const count = word++;
      whole = addRing(loop, word);
      *count = static_cast<int>(word - count - 1);
      ++loops;
      sides += *count;
      if (!whole) break;
    }
    // A cell cut short keeps the length of all its rings.
    if (!whole) countRings(group, loops, sides);
    // The words that a cell cut short leaves, and the word that pads a cell of an odd count of words, stay clear.
    const int units = TessCell::unitsFor(loops, sides);
    lastCell_->units = units;
    lastCell_->loopCount = loops;
    nextUnit_ += units;
    ++counts_.cells;
    // The face's box takes the group's points, those of a cell cut short included.
    faces_[faceCount_].box.addBox(std::exchange(groupPoints_, Box::empty()));
    return whole ? Fault{} : Fault{16, Status::OutOfOrder};
  }

  /// Counts the rings of a group, and their sides together.
  void countRings(int group, int& loops, int& sides) const {
    loops = sides = 0;
    for (int loop : mesh_.loopsOf(group)) {
      if (!isRing(loop)) continue;
      ++loops;
      for ([[maybe_unused]] int halfEdge : mesh_.halfEdgesOf(loop)) ++sides;
    }
  }

  /// Writes the bars of a ring from `word` on, and adds their start points to the group's box. False when there is
  /// no room for a bar.
  bool addRing(int loop, int*& word) {
    for (int halfEdge : mesh_.halfEdgesOf(loop)) {
      MeshHalfEdgeRecord& side = mesh_.halfEdges[halfEdge];
      PatchPointRecord& start = pointAt(side, side.start);
      if (side.number == 0 && !addBar(side, start)) return false;
      // A point of the patch is boxed once for each face that reaches it.
      if (side.patch != patch_ || std::exchange(boxedIn_[side.start - 1], faceCount_) != faceCount_)
        addPoint(groupPoints_, start.position);
      *word++ = side.number;
    }
    return true;
  }

  /// `start` is the point at the start of `side`.
  bool addBar(MeshHalfEdgeRecord& side, PatchPointRecord& start) {
    if (counts_.bars == bars_.size()) return false;
    side.number = ++counts_.bars;
    if (!mesh_.isOnPatchBorder(side)) mesh_.halfEdges[side.twin].number = side.number;
    bars_[side.number] = {numberOf(start), numberOf(pointAt(side, side.end)), barKindOf(side)};
    return true;
  }

  /// A point at an end of a half-edge; those of the patch are read from the view of its points.
  PatchPointRecord& pointAt(const MeshHalfEdgeRecord& side, int point) {
    if (side.patch == patch_) return points_[point];
    foreignPoints_ = true;
    return pointOf(side.patch, point);
  }

  int numberOf(PatchPointRecord& point) {
    if (point.number == 0) point.number = ++counts_.points;
    return point.number;
  }

  /// The last table made: the header is found again to name it, and the other views are then stale.
  Fault writePoints() {
    int made = 0;
    Table<Vec3> points;
    // Each number went to one point, and is not taken back: when all went to points of the patch, every row of the
    // table is written.
    const Fault fault =
        makeRecords(header_->pointCount, 13, made, points, foreignPoints_ ? Fill::Zeros : Fill::Nothing);
    if (!fault)
      for (const PatchPointRecord& point : points_)
        if (point.number != 0) points[point.number] = point.position;
    if (made == 0) return fault;
    const Fault named = nameInHeader(table_, &TessResultTable::points, made, 3);
    return fault ? fault : named;
  }

  /// What the header counts, kept here while the cells are written.
  struct Counts {
    int points = 0;
    int bars = 0;
    int cells = 0;
  };

  int patch_;
  int table_;  ///< of the header
  const MeshTables mesh_;
  const Table<PatchPointRecord> points_ = contextOf(patch_).points.table();
  TessResultTable* header_ = nullptr;
  Table<TessNode> summary_;
  Table<TessNode> faces_;
  Table<std::int64_t> cells_;
  Table<TessBar> bars_;
  Counts counts_;
  int faceCount_ = 0;
  int nextUnit_ = 1;
  TessCell* lastCell_ = nullptr;  ///< of the face being written; null between faces
  // A group's points are boxed in double precision and the face's box takes that box as the group ends, which empties
  // it again. Rounding to single precision keeps the order of values, so the face's box comes out as if it took the
  // points one by one; a point met again in the face is not boxed again, as it would change nothing, not even the
  // sign of a zero bound.
  Box groupPoints_ = Box::empty();
  /// By point of the patch, from 0, the last face whose box took it.
  std::vector<int> boxedIn_ = std::vector<int>(points_.size());
  bool foreignPoints_ = false;  ///< whether a half-edge named a point of another patch
};

/// Gives a result its normals: it fails at `steps.first` when the header cannot be found (again), and at
/// `steps.second` when the normals cannot be computed. Their table is named in the header even when the normals fail,
/// so that the result's release takes it with it, and released when the header cannot be found again.
Fault addNormals(int table, int parameters, std::pair<int, int> steps) {
  TessResultTable* result = nullptr;
  if (const Fault lost = relocate(table, steps.first, result)) return lost;
  const TessResultTable header = *result;
  int normals = header.normals, error = 0;
  const int failed = ysynor(header.surface, header.pointCount, parameters, header.orientation, normals, error);
  const Fault computed = failed != 0 ? Fault{steps.second, error} : Fault{};
  if (const Fault lost = relocate(table, steps.first, result)) {
    int ignored = 0;
    if (normals != header.normals) platform::yutends(normals, ignored);
    return computed ? computed : lost;
  }
  result->normals = normals;
  if (!computed) result->normalCount = header.pointCount;
  return computed;
}

Fault addPointData(int patch, int table) {
  if (!run.switches.parameters && !run.switches.normals) return {};

  // The normals are computed from the parameters, whether the caller wants those or not.
  int error = 0, parameters = 0;
  if (ysymi3(patch, 0, parameters, error) != 0) return {7, error};
  const Fault fault = run.switches.normals ? addNormals(table, parameters, {2, 8}) : Fault{};
  if (!run.switches.parameters) {
    platform::yutends(parameters, error);
    return fault;
  }
  TessResultTable* header = nullptr;
  if (const Fault lost = relocate(table, 2, header)) {
    platform::yutends(parameters, error);
    return fault ? fault : lost;
  }
  header->parameters = parameters;
  return fault;
}

}  // namespace

int ysymid(MesherRunArrays& arrays, const int& count, const int* positions, FaceResult* results, const void* sharedBase,
           WorkArrayDescriptor& shared, int& error) {
  const Report report = Report::icod("YSYMID", error);

  const CallerArray<int> words{sharedBase, shared};
  Table<SharedEdgeRecord> records;
  if (run.switches.sharedEdges) {
    if (const Fault fault = listSharedEdges(words)) return report.fail(fault);
    records = sharedEdgesIn(words);
  }

  int done = 0;
  for (int patch : patchesInOrder()) {
    if (done == count) return report.fail(6, Status::OutOfOrder);
    if (ysymi1(arrays, patch, results[positions[done++] - 1], records.data(), records.size(), error) != 0)
      return report.fail(6);
  }

  if (run.switches.sharedEdges) return report.finish(finishSharedEdges(words, arrays.areas[2]));
  // The count of an empty table, unless that would reach beyond an array that the caller holds.
  if (shared.handle == 0 || shared.capacity >= SharedEdgeRecord::kWords) shared.count = SharedEdgeRecord::kWords;
  return report.ok();
}

int ysymi1(MesherRunArrays& arrays, const int& patch, FaceResult& result, SharedEdgeRecord* shared,
           const int& sharedCount, int& error) {
  const Report report = Report::icod("YSYMI1", error);

  result = {run.patches[patch].face, 0};
  if (result.face == 0 || run.patches[patch].status < 0) return report.ok();
  const PatchSize size = measureAndClearNumbers(patch, TessCell::unitsFor);
  if (size.edges < 3) return report.ok();

  ChainedBar* records = claim<ChainedBar>(arrays.areas[0], std::int64_t{size.edges} + 1);
  int* work = claim<int>(arrays.areas[1], std::int64_t{2} * size.edges);
  if (!records || !work) return report.fail(2, Status::NoMemory);

  if (ysymi2(patch, size.faces, size.groupUnits, size.edges, records, work, result.result, shared, sharedCount,
             error) != 0) {
    if (!run.switches.tolerateFailures || error == Status::NoMemory) return report.fail(1);
    result.result = error == Status::Empty ? 0 : kFailedTable;
  }
  return report.ok();
}

int ysymi2(const int& patch, const int& faceBound, const int& cellUnits, const int& barBound, ChainedBar* records,
           int* work, int& table, SharedEdgeRecord* shared, const int& sharedCount, int& error) {
  const Report report = Report::icod("YSYMI2", error);

  table = kFailedTable;
  int made = 0;
  if (ysymi9(patch, faceBound, cellUnits, barBound, run.sag, run.step, made, error) != 0) return report.fail(1);
  TessResultTable* result = locateResult(made, error);
  if (!result) return report.fail(2);
  if (const Fault fault = addPointData(patch, made)) return report.fail(fault);

  // Each call that makes a table may have moved the header and the bars.
  if (!(result = locateResult(made, error))) return report.fail(2);
  const BlockView bars = locateTable(result->bars, error);
  if (!bars) return report.fail(11);
  int count = 0, contours = 0;
  const int chained = ysymi4(patch, 0, bars.as<TessBar>().data(), count, records, work, contours, error);
  if (contours != 0)
    if (const Fault fault = nameInHeader(made, &TessResultTable::contours, contours, 2); fault && chained == 0)
      return report.fail(fault);
  if (chained != 0) return report.fail(9);
  if (!(result = locateResult(made, error))) return report.fail(2);
  result->contourGroupCount = 1;

  if (run.switches.sharedEdges) {
    // An edge's links are listed in a container of our own.
    const Fault fault = unlessOutOfMemory(Fault{0, Status::NoMemory}, [&] {
      return enterChains(patch, {records, count}, {shared, sharedCount});
    });
    if (fault) return report.fail(fault);
  }
  table = made;
  return report.ok();
}

int ysymi9(const int& patch, const int& faceBound, const int& cellUnits, const int& barBound, const double& sag,
           const double& step, int& table, int& error) {
  const Report report = Report::icod("YSYMI9", error);

  Table<int> words;
  if (const Fault fault = makeRecords(TessResultTable::kWords, 2, table, words)) return report.fail(fault);
  TessResultTable& result = words.as<TessResultTable>()[1];
  result.type = ElementType::Surface;
  result.element = result.surface = run.patches[patch].surface();
  result.groupCount = 1;
  result.sag = result.sagCopy = sag;
  result.step = result.stepCopy = step;
  result.orientation = run.patches[patch].sense();
  return report.unlessOutOfMemory([&] {
    return report.finish(FaceTableWriter{patch, table}.write(faceBound, cellUnits, barBound));
  });
}

int ysymi3(const int& patch, const int&, int& parameters, int& error) {
  const Report report = Report::icod("YSYMI3", error);

  int pointCount = 0;
  for (const PatchPointRecord& point : contextOf(patch).points) pointCount = std::max(pointCount, point.number);
  Table<TessParameter> rows;
  if (const Fault fault = makeRecords(pointCount, 1, parameters, rows, Fill::Nothing)) return report.fail(fault);
  // Rather than the whole table, the rows that no point reaches are cleared: each row written has its mark at 1. Two
  // points may share a number (a caller may come after another numbering than the writer's), so no count of numbered
  // points tells that every row is written.
  for (TessParameter& row : rows) row.mark = 0;
  for (const PatchPointRecord& point : contextOf(patch).points)
    if (rows.has(point.number))
      rows[point.number] = {point.fraction, static_cast<std::int16_t>(point.cell[kU]),
                            static_cast<std::int16_t>(point.cell[kV]), 1};
  for (TessParameter& row : rows)
    if (row.mark == 0) row = {};
  return report.ok();
}

int ysymi7(const int& table, int& present, int& error) {
  const Report report = Report::icodUnnamed(error);

  present = kFalse;
  TessResultTable* result = locateResult(table, error);
  if (!result) return report.fail(1, error != 0 ? error : Status::BadArgument);
  present = logical(result->normals != 0);
  return isSet(present) ? report.ok() : report.finish(addNormals(table, result->parameters, {1, 2}));
}

int ysymi0(const int&, const int&, int& error) {
  error = Status::Ok;
  return 0;
}

}  // namespace yelt
