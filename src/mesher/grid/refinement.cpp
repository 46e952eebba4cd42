/*
 * Refines a triangulated patch surface by cutting triangles in two until none strays too far, the
 * passes run out or the cell room does. A first measurement sets the room and makes a copy, so
 * that the caller's result is not marked. Each pass reads one result and writes the next, copying
 * a triangle or cutting it together with the one across the cut bar. Two marks in the cells steer
 * this, a negative loop count for a triangle found good and a negative loop length for one dealt
 * with; both are taken off at the end.
 */
#include "mesher/grid/refinement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "mesher/grid/bar_chains.h"
#include "mesher/grid/patchwork.h"
#include "mesher/grid/tessellator.h"
#include "mesher/run.h"
#include "platform/entities.h"
#include "platform/surface_grids.h"
#include "platform/topology.h"
#include "support/elements.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

// Stored as a cell's loop count and carried from pass to pass, so that a good triangle is not
// measured again.
constexpr int kFoundGood = -1;
constexpr int kToMeasure = 1;

bool isDone(const TessCell& triangle) { return *triangle.loopWords() < 0; }
void markDone(TessCell& triangle) { *triangle.loopWords() = -3; }
bool isTriangle(const TessCell& cell) {
  return (cell.loopCount == 1 || cell.loopCount == -1) && *cell.loopWords() == 3;
}

/// Bar k runs from corner k to the next.
struct Triangle {
  Triangle(const TessCell& cell, Table<const TessBar> table) {
    std::copy_n(cell.loopWords() + 1, 3, bars.begin());
    int walked[4] = {}, *corner = walked;
    const bool connected = walkChain({bars.data(), 3}, table, [&](int point) { *corner++ = point; });
    corners = {walked[0], walked[1], walked[2]};
    // Three bars give four points, the last of which must close the loop.
    isProper = connected && walked[3] == walked[0] && walked[0] != walked[1] && walked[1] != walked[2] &&
               walked[2] != walked[0];
  }

  /// Turns it so that a bar comes first; false when it has no such bar.
  bool startAt(int bar) {
    // Bars and corners turn together, so bar k still leaves corner k and `corners[2]` ends up
    // opposite the wanted bar: to start at 8, bars 7, 8, 9 on corners 1, 2, 3 become 8, 9, 7 on 2,
    // 3, 1.
    const auto side = std::find(bars.begin(), bars.end(), bar) - bars.begin();
    if (side == 3) return false;
    std::rotate(bars.begin(), bars.begin() + side, bars.end());
    std::rotate(corners.begin(), corners.begin() + side, corners.end());
    return true;
  }

  std::array<int, 3> bars;
  std::array<int, 3> corners;
  bool isProper;
};

/// A point of a neighbouring patch lies on the side that the two share.
double fractionIn(int patch, int ownPatch, double fraction) {
  constexpr double kOnSide = 1e-15;
  if (ownPatch == patch) return fraction;
  // Fraction 1 in column 2 is 0 in column 3, and fraction 0 in column 4 is 1 there. A rounding
  // offset of up to 1e-15 is carried over; anything larger is snapped to the side.
  if (ownPatch < patch) return 1 - fraction <= kOnSide ? 1 - fraction : 0;
  return fraction <= kOnSide ? 1 - fraction : 1;
}

// `split` is 0 for a triangle that may stay whole. Otherwise `side` counts from 1, side k being
// the bar that leaves the k-th corner passed in, and `fraction` and `point` say where the cut
// goes, in the terms of the patch measured.
struct Verdict {
  int split = 0;
  double deviation = 0;
  int side = 0;
  Vec2 fraction;
  Vec3 point;
};

/// Answers a status.
int measure(const ResultView& result, const double* patchData, double threshold, const TessNode& patch,
            const Triangle& triangle, Verdict& verdict) {
  const double* record = patchRecordIn(patchData, patch.column, patch.row);
  if (!record || result.parameters.empty()) return GridStatus::Unwritable;
  Vec3 points[3];
  Vec2 fractions[3];
  for (int k = 0; k < 3; ++k) {
    const TessParameter& where = result.parameters[triangle.corners[k]];
    points[k] = result.points[triangle.corners[k]];
    fractions[k] = {fractionIn(patch.column, where.column, where.fraction.x),
                    fractionIn(patch.row, where.row, where.fraction.y)};
  }
  int error = 0;
  platform::wsflpo(3, points, record, fractions, threshold, verdict.split, verdict.deviation, verdict.side,
                   verdict.fraction, verdict.point, error);
  return error;
}

/// What a pass does with one triangle.
class Bisection {
 public:
  // The corners are read from the fresh bars. Those of a triangle still to be dealt with are whole
  // there, since a cut leaves the old cells on both sides of its bar marked as done.
  Bisection(RefinementPass& pass, const TessNode& patch, TessCell& cell)
      : pass_(pass),
        header_(*pass.fresh.header),
        own_{&cell, unitOf(pass.old.patches, &patch), {cell, pass.fresh.bars}} {}

  Fault run() {
    if (own_.cell->loopCount == kFoundGood) return copy(kFoundGood);
    Verdict verdict;
    if (const int status =
            measure(pass_.fresh, pass_.patchData, pass_.threshold, patchOf(own_), own_.triangle, verdict))
      return {1, status};
    if (verdict.split == 0) return copy(kFoundGood);

    // Asks for a further pass even if the cut happens now, since the halves are still to be
    // measured.
    pass_.anyFlagged = true;
    if (verdict.side < 1 || verdict.side > 3 || !own_.triangle.isProper) return {2, GridStatus::Unusable};
    const int bar = own_.triangle.bars[verdict.side - 1];
    own_.triangle.startAt(bar);
    if (!findNeighbour(bar)) return copy(kToMeasure);
    if (neighbour_ && !neighbour_->triangle.isProper) return {2, GridStatus::Unusable};
    if (neighbourGoesFirst(verdict)) return copy(kToMeasure);
    // A cut makes two triangles on each side of the bar. When the neighbour is a copy, one half
    // takes the copy's place, so only one more is appended for it.
    if (hasRoomFor(!neighbour_ ? 2 : neighbour_->isCopy ? 3 : 4)) split(bar, verdict);
    return {};
  }

 private:
  struct Side {
    TessCell* cell;
    int patchUnit;
    Triangle triangle;
    bool isCopy = false;  ///< the cell lies in the fresh result already
  };

  // Patch records sit at the same units in the old and the fresh result, so a unit taken from the
  // old one finds its record here.
  TessNode& patchOf(const Side& side) const { return *recordAtUnit<TessNode>(pass_.fresh.patches, side.patchUnit); }
  std::int64_t ownUnit() const { return unitOf(pass_.old.cells, own_.cell); }

  // Asked before anything is written, so no cut is left half done. Once room runs out, the rest of
  // the pass is skipped and its whole result dropped.
  bool hasRoomFor(int triangles) {
    pass_.outOfRoom = header_.cellCount + triangles > pass_.cellRoom;
    return !pass_.outOfRoom;
  }

  /// False when the split has to wait for a later pass, because this one has dealt with the neighbour. Each pass
  /// reverses the list of a patch, so the triangle's turn will come. The order of the patches never changes, though: a
  /// good neighbour in another patch would be ahead for ever, so its copy is split instead.
  bool findNeighbour(int bar) {
    const BarTriangles& uses = pass_.adjacency[bar];
    const int other = uses.triangles[0] == ownUnit() ? 1 : 0;
    const std::int64_t unit = uses.triangles[other];
    // A bar that this triangle alone uses is cut without a neighbour.
    if (unit == 0) return true;

    const int patchUnit = static_cast<int>(uses.patches[other]);
    // `copy` turns the sign once it has moved a triangle; the unit then counts in the fresh cells.
    const bool isCopy = unit < 0;
    TessCell* cell = recordAtUnit<TessCell>(isCopy ? pass_.fresh.cells : pass_.old.cells, std::abs(unit));
    const bool aheadForEver = patchUnit != own_.patchUnit && cell->loopCount == kFoundGood;
    if (isCopy ? !aheadForEver : isDone(*cell)) return false;
    neighbour_ = Side{cell, patchUnit, {*cell, pass_.fresh.bars}, isCopy};
    // A copy cut earlier in this pass may have passed this bar to its other half; the cut then
    // waits too.
    return neighbour_->triangle.startAt(bar);
  }

  /// Whether the neighbour strays further and is to be split on another bar. Cutting it on this one would leave that
  /// bar whole and add another as long: pass after pass, that breeds slivers which turn over and never settle.
  bool neighbourGoesFirst(const Verdict& own) const {
    if (!neighbour_ || neighbour_->cell->loopCount == kFoundGood) return false;
    Verdict other;
    // The neighbour was turned to start at the shared bar, so its side 1 is that bar, and wanting
    // the same cut is no reason to wait. With a deviation of 0.3 here and 0.5 there on side 2,
    // this triangle waits; equal deviations let it go ahead.
    return measure(pass_.fresh, pass_.patchData, pass_.threshold, patchOf(*neighbour_), neighbour_->triangle, other) ==
               Status::Ok &&
           other.split != 0 && other.side != 1 && other.deviation > own.deviation;
  }

  Fault copy(int mark) {
    if (!hasRoomFor(1)) return {};
    TessCell& copy = append(own_, {own_.cell->loopWords()[1], own_.cell->loopWords()[2], own_.cell->loopWords()[3]});
    copy.loopCount = mark;
    markDone(*own_.cell);
    for (int bar : own_.triangle.bars)
      for (std::int64_t& unit : pass_.adjacency[bar].triangles)
        if (unit == ownUnit()) unit = -unitOf(pass_.fresh.cells, &copy);
    return {};
  }

  void split(int bar, const Verdict& verdict) {
    const int middle = ++header_.pointCount;
    pass_.fresh.points[middle] = verdict.point;
    pass_.fresh.parameters[middle] = {verdict.fraction, patchOf(own_).column, patchOf(own_).row, 1};

    // Taken by value, because the next line shortens the bar to its first half, which keeps the
    // number and the kind.
    const TessBar whole = pass_.fresh.bars[bar];
    pass_.fresh.bars[bar].end = middle;
    const int median = addBar(middle, own_.triangle.corners[2], BarKind::Diagonal);
    // The border must stay known as such along its whole length.
    const int secondHalf = addBar(middle, whole.end, neighbour_ ? BarKind::Diagonal : whole.kind);
    halve(own_, whole.start, secondHalf, median);
    if (neighbour_)
      halve(*neighbour_, whole.start, secondHalf, addBar(middle, neighbour_->triangle.corners[2], BarKind::Diagonal));
  }

  /// The half at the start of the split bar comes first. Both run as their parent did.
  void halve(const Side& side, int barStart, int secondHalf, int median) {
    const auto [firstHalf, next, previous] = side.triangle.bars;
    // Take corners 1, 2, 3 and a cut at 9 between 1 and 2. A bar running from 1 to 2 gives 1, 9, 3
    // at its start and 9, 2, 3 at its end; one running from 2 to 1 gives the same two the other
    // way about.
    const bool forwards = side.triangle.corners[0] == barStart;
    const Bars atStart = forwards ? Bars{firstHalf, median, previous} : Bars{firstHalf, next, median};
    const Bars atEnd = forwards ? Bars{secondHalf, next, median} : Bars{secondHalf, median, previous};
    if (side.isCopy) {
      write(side.cell, *side.cell, atStart, side.cell->next);
    } else {
      append(side, atStart);
      markDone(*side.cell);
    }
    append(side, atEnd);
  }

  int addBar(int start, int end, int kind) {
    pass_.fresh.bars[++header_.barCount] = {start, end, kind};
    return header_.barCount;
  }

  using Bars = std::array<int, 3>;

  TessCell& append(const Side& side, const Bars& bars) {
    // Cells are packed from unit 1, each `kTriangleUnits` long. The new one becomes the head of
    // its patch's list, which is what reverses the order from pass to pass.
    const int unit = 1 + kTriangleUnits * header_.cellCount++;
    return write(recordAtUnit<TessCell>(pass_.fresh.cells, unit), *side.cell, bars,
                 std::exchange(patchOf(side).first, unit));
  }

  TessCell& write(void* block, const TessCell& parent, const Bars& bars, int next) const {
    TessCell& cell = writeTriangle(block, parent, bars[0], bars[1], bars[2]);
    const auto [a, b, c] = Triangle{cell, pass_.fresh.bars}.corners;
    const Table<Vec3> points = pass_.fresh.points;
    cell.normal = unitNormalOf(cross(points[b] - points[a], points[c] - points[a]));
    cell.next = next;
    return cell;
  }

  RefinementPass& pass_;
  TessResultTable& header_;
  Side own_;
  std::optional<Side> neighbour_;
};

Fault fillAdjacency(const RefinementPass& pass) {
  return pass.old.tryEachCell([&](const TessNode& patch, const TessCell& cell) -> Fault {
    if (!isTriangle(cell)) return {10, GridStatus::Unwritable};
    for (int bar : cell.outerBars()) {
      if (!pass.adjacency.has(bar)) return {10, GridStatus::Unwritable};
      BarTriangles& uses = pass.adjacency[bar];
      const int slot = uses.triangles[0] == 0 ? 0 : 1;
      uses.triangles[slot] = unitOf(pass.old.cells, &cell);
      uses.patches[slot] = unitOf(pass.old.patches, &patch);
    }
    return {};
  });
}

Fault runPass(RefinementPass& pass, int table, int& fresh) {
  if (pass.old.open(table)) return {1, GridStatus::Unreadable};
  if (const Fault fault = fillAdjacency(pass)) return fault;

  // At most, every triangle is split with a neighbour.
  const TessResultTable& old = *pass.old.header;
  const std::int64_t triangles = std::max(old.cellCount, 1);
  // Each cut uses up at least one old triangle and adds one point, at most three bars and at most
  // four cells. So 10 triangles get room for 10 more points, 30 more bars and 50 cells in all.
  const CopyRoom room{old.pointCount + triangles, old.barCount + 3 * triangles,
                      std::int64_t{5} * kTriangleUnits * triangles};
  if (const Fault fault = copyResult(old, room, fresh))
    return {fault.step, fault.step == 4 ? GridStatus::Unreadable : GridStatus::Unwritable};
  // Making the copy's tables may have moved those of its source.
  if (pass.old.open(table)) return {1, GridStatus::Unreadable};
  int error = 0;
  TessResultTable* const found = locateResult(fresh, error);
  if (!found) return {11, GridStatus::Unwritable};
  TessResultTable& header = *found;
  // The copy brought its source's cells along; clearing the count and the list heads lets the pass
  // append its own from unit 1.
  header.cellCount = 0;
  for (TessNode& patch : locateTable(header.patches, error).as<TessNode>()) patch.first = 0;
  if (pass.fresh.open(fresh)) return {11, GridStatus::Unwritable};

  const Fault fault = pass.old.tryEachCell([&](const TessNode& patch, TessCell& cell) {
    if (pass.outOfRoom || isDone(cell) || yszrf2(pass, patch, cell, error) == 0) return Fault{};
    return Fault{17, GridStatus::Unwritable};
  });
  header.triangulatedBarCount = header.barCount;
  return fault;
}

Fault runPasses(const double* patchData, double threshold, RefinementCounts counts, int& current) {
  constexpr int kMostPasses = 52;
  WorkArray<BarTriangles> adjacency;
  int goOn = kTrue, stop = kFalse, error = 0;
  for (int pass = 1; isSet(goOn) && pass <= kMostPasses; ++pass) {
    if (!adjacency.assign(counts.adjacencyRecords, {})) return {4, Status::NoMemory};
    int fresh = 0, nextRecords = 0;
    if (yszrf1(current, patchData, threshold, adjacency.data(), counts, fresh, goOn, stop, nextRecords, error) != 0)
      return {3, error};
    // A pass cut short lacks triangles, so the last complete result stays. Its cells still bear
    // the marks of that pass, which `yszrf0` takes off.
    if (isSet(stop)) {
      discardResult(fresh);
      break;
    }
    discardResult(current);
    current = fresh;
    counts.adjacencyRecords = nextRecords;
  }
  return yszrf0(current, error) != 0 ? Fault{3, error} : Fault{};
}

// Converting a double beyond the range of int is undefined, so the count is held at INT_MAX.
int saturated(double count) { return count < INT_MAX ? static_cast<int>(count) : INT_MAX; }

}  // namespace

int yszraf(const Element& element, const double& step, const int& table, int& refined, int& error) {
  const Report report = Report::icod("YSZRAF", error);
  refined = 0;
  Element found = 0;
  if (platform::giucnz(element, found, error) != 0) return report.fail(1);
  Element surface = found;
  int type = typeOf(found);
  // Success with `refined` still 0 means that nothing was refined: here, for any other type of
  // surface, and when no triangle needs a cut.
  if (type == ElementType::Face && platform::recfon(found, surface, type) != 0) return report.ok();
  if (type != ElementType::Surface) return report.ok();
  const double* patchData = patchDataOf(surface);
  if (!patchData) return report.fail(2, Status::WrongType);

  // The host's measure keeps a tenth of its threshold in hand.
  const double threshold = step / 0.9;
  RefinementCounts counts{};
  if (yszrfi(table, patchData, threshold, refined, counts, error) != 0) return report.fail(3);
  if (refined == 0) return report.ok();

  const Fault fault = runPasses(patchData, threshold, counts, refined);
  if (fault) discardResult(refined);
  return report.finish(fault);
}

int yszrfi(const int& table, const double* patchData, const double& threshold, int& copy, RefinementCounts& counts,
           int& error) {
  const Report report = Report::icod("YSZRFI", error);
  copy = 0;
  ResultView result;
  if (result.open(table)) return report.fail(1, GridStatus::Unwritable);

  double newPoints = 0;
  if (const Fault fault = result.tryEachCell([&](const TessNode& patch, const TessCell& cell) -> Fault {
        if (cell.loopCount != 1 || !isTriangle(cell)) return {2, GridStatus::Unwritable};
        Verdict verdict;
        if (const int status = measure(result, patchData, threshold, patch, {cell, result.bars}, verdict))
          return {3, status};
        // A deviation of 2.5 thresholds counts as 3 new points.
        if (verdict.split != 0) newPoints += 1 + std::trunc(verdict.deviation / threshold);
        return {};
      }))
    return report.fail(fault);
  if (newPoints == 0) return report.ok();

  const TessResultTable& header = *result.header;
  // An inner cut adds three bars and two cells. With 100 bars, 60 cells and 10 new points, the
  // first pass gets 130 adjacency records, and the cell room for every pass is 2 * (60 + 20) =
  // 160.
  counts = {saturated(header.barCount + 3 * newPoints), saturated(2 * (header.cellCount + 2 * newPoints))};
  return copyResult(header, {}, copy) ? report.fail(4, GridStatus::Unwritable) : report.ok();
}

int yszrf1(const int& table, const double* patchData, const double& threshold, BarTriangles* adjacency,
           const RefinementCounts& counts, int& fresh, int& goOn, int& stop, int& nextAdjacencyRecords, int& error) {
  const Report report = Report::icod("YSZRF1", error);
  fresh = 0;
  RefinementPass pass{{}, {}, patchData, threshold, {adjacency, counts.adjacencyRecords}, counts.cellRoom};
  if (const Fault fault = runPass(pass, table, fresh)) {
    discardResult(fresh);
    return report.fail(fault);
  }
  if (!pass.anyFlagged) goOn = kFalse;
  stop = logical(pass.outOfRoom);
  nextAdjacencyRecords = pass.fresh.bars.size();
  return report.ok();
}

int yszrf2(RefinementPass& pass, const TessNode& patch, TessCell& triangle, int& error) {
  return Report::icod("YSZRF2", error).finish(Bisection{pass, patch, triangle}.run());
}

int yszrf0(const int& table, int& error) {
  const Report report = Report::icod("YSZRF0", error);
  ResultView result;
  if (result.open(table)) return report.fail(1, GridStatus::Unreadable);
  forEachCell(result.groups, result.patches, result.cells, [](TessCell& cell) {
    // The loop count is restored first, since only then does the next test take in the triangles
    // found good.
    if (cell.loopCount == kFoundGood) cell.loopCount = 1;
    if (cell.loopCount == 1) *cell.loopWords() = std::abs(*cell.loopWords());
  });
  return report.ok();
}

}  // namespace yelt
