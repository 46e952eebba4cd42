#include "mesher/patch/contours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "mesher/patch/links.h"
#include "support/report.h"
#include "support/status.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr int kFirstListRoom = 200;

/// In place of a step, for a failure that `ysyfr1` only passes on.
constexpr int kReportedByCallee = 0;

/// The longest list that is ordered by scanning it; a longer one is indexed.
constexpr int kShortList = 24;

/// A cell's list while it is being ordered. A long one is indexed by the point at which each segment is entered; a
/// short one, the common case, is scanned, and needs no room beyond its own.
///
/// Ordering only moves segments within the list, so where the contour enters and leaves each one is read once, and
/// moves with it.
template <bool kIndexed>
class SegmentOrder {
 public:
  SegmentOrder(const PatchContext& context, int cell, Table<int> list) : context_(context), list_(list) {
    if constexpr (kIndexed) index_.ends.resize(list.size() + 1);
    ends_ = index_.ends.data();
    const Table<const PatchSegmentRecord> segments = context.segments.table();
    for (int position : list.numbers()) {
      const PatchSegmentRecord& segment = segments[list[position]];
      ends_[position] = {tailOf(segment, cell), headOf(segment, cell)};
    }
    if constexpr (kIndexed) {
      std::vector<Entry>& byTail = index_.byTail;
      byTail.reserve(list.size());
      for (int position : list.numbers()) byTail.push_back({tailAt(position), position});
      std::sort(byTail.begin(), byTail.end(), hasLowerTail);
      index_.entryAt.resize(list.size() + 1);
      for (Entry& entry : byTail) index_.entryAt[entry.position] = &entry;
    }
  }
  SegmentOrder(const SegmentOrder&) = delete;
  SegmentOrder& operator=(const SegmentOrder&) = delete;

  int tailAt(int position) const { return ends_[position].tail; }
  int headAt(int position) const { return ends_[position].head; }

  /// Brings the segment that continues the one at `position` right behind it. False when there is none, or when the
  /// contour is better closed on its first segment.
  bool extend(int position, int first) {
    int found = 0;
    forEachAfter(position, headAt(position), [&](int candidate) {
      if (found == 0 || std::pair{turn(position, candidate), found} > std::pair{turn(position, found), candidate})
        found = candidate;
    });
    if (found == 0) return false;
    const bool canClose = position != first && headAt(position) == tailAt(first);
    if (canClose && turn(position, first) > turn(position, found)) return false;
    // Mostly the list already runs along the contour, and the segment found is the next.
    if (found == position + 1) return true;

    std::swap(list_[position + 1], list_[found]);
    std::swap(ends_[position + 1], ends_[found]);
    if constexpr (kIndexed) {
      std::vector<Entry*>& entryAt = index_.entryAt;
      std::swap(entryAt[position + 1]->position, entryAt[found]->position);
      std::swap(entryAt[position + 1], entryAt[found]);
    }
    return true;
  }

 private:
  struct Ends {
    int tail;
    int head;
  };
  struct Entry {
    int tail;
    int position;
  };
  static bool hasLowerTail(const Entry& a, const Entry& b) { return a.tail < b.tail; }

  /// The ends by position from 1, and for a long list the segments by tail.
  struct ScannedList {
    std::array<Ends, kShortList + 1> ends;
  };
  struct IndexedList {
    std::vector<Ends> ends;
    std::vector<Entry> byTail;
    std::vector<Entry*> entryAt;
  };

  template <class Visit>
  void forEachAfter(int position, int tail, Visit visit) const {
    if constexpr (!kIndexed) {
      for (int later : Numbers{position + 1, list_.size()})
        if (tailAt(later) == tail) visit(later);
    } else {
      const std::vector<Entry>& byTail = index_.byTail;
      const auto [from, to] = std::equal_range(byTail.begin(), byTail.end(), Entry{tail, 0}, hasLowerTail);
      for (auto entry = from; entry != to; ++entry)
        if (entry->position > position) visit(entry->position);
    }
  }

  Vec2 courseAt(int position) const {
    return context_.points[headAt(position)].coordinates() - context_.points[tailAt(position)].coordinates();
  }

  /// The angle by which the way from one segment into another turns towards the face. Turning back comes last, and a
  /// segment without length first, so that it is not left over.
  double turn(int from, int into) const {
    const Vec2 before = courseAt(from), after = courseAt(into);
    if (after == Vec2{}) return kPi;
    const double sine = run.patches[run.loadedPatch].sense() * cross(before, after), cosine = dot(before, after);
    if (sine == 0) return cosine < 0 ? -kPi : 0;
    return std::atan2(sine, cosine);
  }

  const PatchContext& context_;
  Table<int> list_;
  std::conditional_t<kIndexed, IndexedList, ScannedList> index_;
  Ends* ends_ = nullptr;
};

/// A loose end is a point that an odd number of the segments touch.
template <class Order>
void findLooseEnds(const Order& order, int count, int& looseHead, int& looseTail) {
  std::vector<int> ends;
  for (int position : oneTo(count)) ends.insert(ends.end(), {order.tailAt(position), order.headAt(position)});
  std::sort(ends.begin(), ends.end());
  const auto isLoose = [&](int point) {
    const auto [from, to] = std::equal_range(ends.begin(), ends.end(), point);
    return (to - from) % 2 != 0;
  };
  for (int position : oneTo(count)) {
    if (isLoose(order.headAt(position))) looseHead = order.headAt(position);
    if (isLoose(order.tailAt(position))) looseTail = order.tailAt(position);
  }
}

/// Chains the list in the order that `order` finds, and links each segment to the next of its contour.
template <bool kIndexed>
int chainList(const Report& report, PatchContext& context, int cell, Table<int> list, int& looseHead, int& looseTail) {
  SegmentOrder<kIndexed> order{context, cell, list};
  // Ordering adds no segments, so the table stays where it is.
  const Table<PatchSegmentRecord> records = context.segments.table();
  int first = 1;
  for (int position : list.numbers()) {
    int following = position + 1;
    if (!order.extend(position, first)) {
      if (order.headAt(position) != order.tailAt(first)) {
        findLooseEnds(order, list.size(), looseHead, looseTail);
        return report.fail(1, Status::Inconsistent);
      }
      std::swap(first, following);
    }
    PatchSegmentRecord& segment = records[list[position]];
    segment.nextInContour[sideOf(segment, cell)] = list[following];
  }
  return report.ok();
}

/// Takes a boundary piece out of its cell's list. False when it is not to be found there.
bool unlist(PatchContext& context, int number) {
  const int cell = std::abs(context.segments[number].cell[0]);
  PatchCellRecord& record = context.cells[cell];
  int* link = &record.firstSegment;
  for (int left = context.segments.size(); *link != number; --left) {
    if (*link == 0 || left == 0) return false;
    PatchSegmentRecord& listed = context.segments[*link];
    link = &listed.nextInCell[sideOf(listed, cell)];
  }
  *link = context.segments[number].nextInCell[0];
  if (record.firstSegment == 0) record.kind = CellKind::None;
  return true;
}

bool isSamePlace(const PatchPointRecord& a, const PatchPointRecord& b) {
  constexpr double kSameFraction = 1e-15;
  for (int direction : {kU, kV})
    if (a.cell[direction] != b.cell[direction] ||
        std::abs(a.fraction[direction] - b.fraction[direction]) >= kSameFraction)
      return false;
  return true;
}

class ContourBuilder {
 public:
  explicit ContourBuilder(PatchContext& context)
      : context_(context),
        rows_(context.lineCount[kV] - 1),
        pool_((context.lineCount[kU] - 1) * rows_ + 1),
        hasOneLoop_(context.loops.empty() || context.loops[1].nextLoop == 0) {}

  Fault prepare() {
    if (!list_.reserve(kFirstListRoom)) return {1, Status::NoMemory};
    if (!context_.cells.assign(pool_, {})) return {2, Status::NoMemory};
    context_.cells[pool_].surfacePatch[kU] = context_.cells[pool_].surfacePatch[kV] = 1;
    context_.contours.clear();

    const Table<PatchSegmentRecord> segments = context_.segments.table();
    const Table<PatchCellRecord> cells = context_.cells.table();
    for (int number : segments.numbers()) {
      PatchSegmentRecord& segment = segments[number];
      if (segment.kind == SegmentKind::Deleted) continue;
      segment.contourMark = 0;
      for (int side : {0, 1})
        if (segment.cell[side] != 0) addToCell(segments, cells, number, side);
    }
    return {};
  }

  Fault build(int cell) {
    PatchCellRecord& record = context_.cells[cell];
    if (record.firstSegment == 0) return {};
    if (cell != pool_) {
      record.surfacePatch[kU] = context_.gridLine(kU, (cell - 1) / rows_ + 1).surfacePatch;
      record.surfacePatch[kV] = context_.gridLine(kV, (cell - 1) % rows_ + 1).surfacePatch;
    }
    // Whole grid edges come first in the table and so last in a list.
    const int kind = context_.segments[record.firstSegment].kind;
    record.kind = kind == SegmentKind::OnULine || kind == SegmentKind::OnVLine ? CellKind::Whole : CellKind::Cut;

    if (chainFourSides(cell)) return {};
    if (const Fault fault = gather(cell)) return fault;
    if (list_.empty()) {
      record.kind = CellKind::None;
      record.firstSegment = 0;
      return {};
    }
    if (const Fault fault = order(cell)) return fault;
    record.firstSegment = list_[1];
    return recordContours(cell);
  }

 private:
  // The loops that list segments hold the tables as views, which they do not resize.
  static void addToCell(Table<PatchSegmentRecord> segments, Table<PatchCellRecord> cells, int number, int side) {
    PatchSegmentRecord& segment = segments[number];
    segment.nextInContour[side] = 0;
    segment.nextInCell[side] = std::exchange(cells[std::abs(segment.cell[side])].firstSegment, number);
  }

  /// The short way for the common cell: four segments, each listed once, that chain into one contour in one way only.
  /// It links them as ordering the list would, without weighing a turn; a lone contour needs no record. False, having
  /// written nothing, for any other cell, which then takes the long way.
  bool chainFourSides(int cell) {
    // Kept as separate arrays, read through `order`, so that reordering moves one index rather than four fields.
    int numbers[4], tails[4], heads[4];
    int* links[4];  // where each side's successor in the contour is to be written
    const Table<PatchSegmentRecord> segments = context_.segments.table();
    int count = 0;
    for (int number = context_.cells[cell].firstSegment; number != 0; ++count) {
      if (count == 4) return false;
      const PatchSegmentRecord& segment = segments[number];
      // The cell on one side only, so listed once, and not passed by as lying between two pooled cells.
      const bool onFirstSide = std::abs(segment.cell[0]) == cell;
      if (onFirstSide == (std::abs(segment.cell[1]) == cell) || segment.contourMark == -pool_) return false;
      const int side = onFirstSide ? 0 : 1;
      numbers[count] = number;
      links[count] = &segments[number].nextInContour[side];
      tails[count] = side == 0 ? segment.start : segment.end;
      heads[count] = side == 0 ? segment.end : segment.start;
      number = segment.nextInCell[side];
    }
    if (count != 4) return false;

    // From the first segment on, exactly one of those left continues each, and none but the last closes on the first.
    int order[4] = {0, 1, 2, 3};
    const int first = tails[0];
    for (int position : {0, 1, 2}) {
      const int head = heads[order[position]];
      if (position != 0 && head == first) return false;
      int found = 0;
      for (int later = position + 1; later < 4; ++later) {
        if (tails[order[later]] != head) continue;
        if (found != 0) return false;
        found = later;
      }
      if (found == 0) return false;
      std::swap(order[position + 1], order[found]);
    }
    if (heads[order[3]] != first) return false;

    for (int position : {0, 1, 2, 3}) *links[order[position]] = numbers[order[(position + 1) % 4]];
    return true;
  }

  Fault gather(int cell) {
    list_.clear();
    const Table<const PatchSegmentRecord> segments = context_.segments.table();
    int left = segments.size();
    for (int number = context_.cells[cell].firstSegment; number != 0; --left) {
      const PatchSegmentRecord& segment = segments[number];
      const int side = sideOf(segment, cell);
      if (std::abs(segment.cell[side]) != cell) return {5, Status::Inconsistent};
      if (left == 0) return {6, Status::Inconsistent};
      // The record is read before the list grows. A segment with the cell on both its sides is listed twice.
      const int next = segment.nextInCell[side];
      const bool onBothSides = side == 0 && std::abs(segment.cell[1]) == cell;
      if (segment.contourMark != -pool_ && (!list_.append(number) || (onBothSides && !list_.append(number))))
        return {1, Status::NoMemory};
      number = next;
    }
    return {};
  }

  Fault order(int cell) {
    int count = list_.size();
    int looseHead = 0;
    int looseTail = 0;
    int error = 0;
    if (ysyfr6(cell, count, list_.data(), looseHead, looseTail, error) == 0) return {};
    if (looseHead == 0 || looseTail == 0) return {kReportedByCallee, error};

    if (!list_.append(0)) return {1, Status::NoMemory};
    if (ysyfr7(cell, count, list_.data(), 1, looseHead, looseTail, error) != 0) return {kReportedByCallee, error};
    list_.truncate(count);
    if (ysyfr6(cell, count, list_.data(), looseHead, looseTail, error) != 0) return {kReportedByCallee, error};
    return {};
  }

  /// In the ordered list, the position of the last segment of the contour that starts at `first`.
  int endOfContour(int cell, int first) const {
    const Table<const PatchSegmentRecord> segments = context_.segments.table();
    const Table<const int> list = list_.table();
    for (int position : Numbers{first, list.size()}) {
      const PatchSegmentRecord& segment = segments[list[position]];
      if (segment.nextInContour[sideOf(segment, cell)] == list[first]) return position;
    }
    return list.size();
  }

  int kindOfContour(Table<const int> contour) const {
    if (contour.size() == 1) return ContourKind::Open;
    for (int segment : contour)
      if (SegmentKind::isGrid(context_.segments[segment].kind)) return ContourKind::Outer;
    return hasOneLoop_ ? ContourKind::Lone : ContourKind::Hole;
  }

  Fault recordContours(int cell) {
    if (endOfContour(cell, 1) == list_.size()) return {};

    WorkArray<PatchContourRecord>& contours = context_.contours;
    const int before = contours.size();
    PatchCellRecord& record = context_.cells[cell];
    bool standsAlone = record.kind == CellKind::Cut;
    for (int first = 1; first <= list_.size();) {
      const int count = endOfContour(cell, first) - first + 1;
      const int kind = kindOfContour(list_.table().slice(first, count));
      if (!contours.append({.firstSegment = list_[first], .kind = kind})) return {3, Status::NoMemory};
      standsAlone = standsAlone && kind != ContourKind::Open;
      first += count;
    }
    if (!standsAlone && cell != pool_) {
      contours.truncate(before);
      handToPool(cell);
      return {};
    }

    std::stable_partition(contours.begin() + before, contours.end(),
                          [](const PatchContourRecord& contour) { return contour.kind == ContourKind::Outer; });
    for (int contour : Numbers{before + 1, contours.size() - 1}) contours[contour].next = contour + 1;
    record.kind = CellKind::Cut;
    record.firstContour = before + 1;
    record.firstSegment = contours[before + 1].firstSegment;
    return {};
  }

  /// A segment between two pooled cells is marked, so that the pool's contour passes it by.
  void handToPool(int cell) {
    context_.cells[cell].kind = CellKind::None;
    context_.cells[cell].firstSegment = 0;
    for (int number : list_) {
      PatchSegmentRecord& segment = context_.segments[number];
      if (borders(segment, pool_)) {
        segment.contourMark = -pool_;
        continue;
      }
      const int side = sideOf(segment, cell);
      moveSide(segment, side, pool_);
      addToCell(context_.segments.table(), context_.cells.table(), number, side);
    }
  }

  PatchContext& context_;
  int rows_;
  int pool_;
  bool hasOneLoop_;
  WorkArray<int> list_;
};

}  // namespace

int ysyfr1(int& error) {
  const Report report = Report::icod("YSYFR1", error);

  PatchContext& context = loadedContext();
  ContourBuilder builder{context};
  if (const Fault fault = builder.prepare()) return report.fail(fault);
  for (int cell : context.cells.numbers())
    if (const Fault fault = builder.build(cell))
      return fault.step == kReportedByCallee ? report.failSilently(fault.status) : report.fail(fault);
  return report.ok();
}

int ysyfr6(const int& cell, const int& count, int* segments, int& looseHead, int& looseTail, int& error) {
  const Report report = Report::icod("YSYFR6", error);

  PatchContext& context = loadedContext();
  const Table<int> list{segments, count};
  looseHead = looseTail = 0;
  // The loose ends are written only once nothing more is to be allocated.
  return report.unlessOutOfMemory([&] {
    if (count <= kShortList) return chainList<false>(report, context, cell, list, looseHead, looseTail);
    return chainList<true>(report, context, cell, list, looseHead, looseTail);
  });
}

int ysyfr7(const int& cell, int& count, int* base, const std::int64_t& listStart, const int& looseHead,
           const int& looseTail, int& error) {
  const Report report = Report::icod("YSYFR7", error);

  PatchContext& context = loadedContext();
  int* const list = entryAt<int>(base, listStart);
  for (int number : context.segments.numbers()) {
    PatchSegmentRecord& segment = context.segments[number];
    if (segment.kind != SegmentKind::Boundary && segment.kind != SegmentKind::Clipped) continue;
    if (std::minmax(segment.start, segment.end) != std::minmax(looseHead, looseTail)) continue;
    if (std::find(list, list + count, number) != list + count) continue;

    if (segment.kind == SegmentKind::Boundary) {
      if (!unlist(context, number)) return report.fail(5, Status::Inconsistent);
      segment.cell[0] = cell;
      list[count++] = number;
    } else {
      if (!isSamePlace(context.points[looseHead], context.points[looseTail]))
        return report.fail(6, Status::Inconsistent);
      std::swap(segment.cell[0], segment.cell[1]);
      std::swap(segment.nextInCell[0], segment.nextInCell[1]);
    }
    return report.ok();
  }
  return report.fail(1, Status::Inconsistent);
}

}  // namespace yelt
