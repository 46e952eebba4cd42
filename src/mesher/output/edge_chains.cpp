#include "mesher/output/edge_chains.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "mesher/assembly/half_edges.h"
#include "mesher/output/patch_size.h"

namespace yelt {

using namespace mesher;

namespace {

constexpr ChainedBar kEndRecord{
    ChainedBar::kEnd, ChainedBar::kEnd, {ChainedBar::kEnd}, ChainedBar::kEnd, ChainedBar::kEnd};

/// The end of the run of records that lie on the same edge as the first.
ChainedBar* endOfEdge(ChainedBar* first, ChainedBar* end) {
  return std::find_if(first, end,
                      [&](const ChainedBar& other) { return other.edge != first->edge || other.loop != first->loop; });
}

/// Grows a chain of bars at both ends. Of the bars that fit it takes the first in a queue, whose head then takes that
/// one's place. A short queue is searched in order. In a long one the head itself wins whenever it fits, which is the
/// rule for bars that come in the order of travel; other candidates are looked up by point, so that n bars cost
/// n log n in any order.
class BarChain {
  static constexpr int kShortQueue = 32;

 public:
  /// `room` holds twice as many entries as there are records.
  BarChain(Table<ChainedBar> records, const TessBar* bars, int* room)
      : records_(records), bars_(bars), queue_(records.size()), front_(room + records.size() - 1), back_(front_) {
    std::iota(queue_.begin(), queue_.end(), 0);
    *back_++ = 0;
    frontPoint_ = barAt(0).start;
    backPoint_ = barAt(0).end;
  }

  /// Moves the bars that hang together to the front of the records, in the order of travel, and returns their count.
  int order() {
    const Table<const int> chain = grow();
    // The queue is done with: it keeps the bar numbers while the records are rewritten.
    for (int index : oneTo(records_.size())) queue_[index - 1] = records_[index].bar;
    int placed = 0;
    for (int index : chain) records_[++placed].bar = queue_[index];
    return placed;
  }

 private:
  /// The bars by their index, from 0, as far as they hang together.
  Table<const int> grow() {
    const int count = records_.size();
    for (int head = 1; head < count; ++head) {
      const int place = firstFitFrom(head);
      if (place == count) break;
      attach(queue_[place], place == head);
      if (place == head) continue;
      if (!placeOf_.empty()) std::swap(placeOf_[queue_[head]], placeOf_[queue_[place]]);
      std::swap(queue_[head], queue_[place]);
    }
    return {front_, static_cast<int>(back_ - front_)};
  }

  /// The first place from `head` on whose bar touches an end of the chain; the count when there is none.
  int firstFitFrom(int head) {
    const int count = records_.size();
    const auto fits = [&](int place) {
      const TessBar& bar = barAt(queue_[place]);
      return bar.touches(frontPoint_) || bar.touches(backPoint_);
    };
    if (count <= kShortQueue) {
      int place = head;
      while (place < count && !fits(place)) ++place;
      return place;
    }
    return fits(head) ? head : std::min(firstPlaceAt(frontPoint_, head), firstPlaceAt(backPoint_, head));
  }

  const TessBar& barAt(int index) const { return bars_[records_[index + 1].bar - 1]; }

  /// Made at the first lookup: until then the queue is still in its first order.
  void indexByPoint() {
    placeOf_ = queue_;
    ends_.reserve(2 * queue_.size());
    for (int bar : queue_) {
      ends_.emplace_back(barAt(bar).start, bar);
      ends_.emplace_back(barAt(bar).end, bar);
    }
    std::sort(ends_.begin(), ends_.end());
  }

  int firstPlaceAt(int point, int head) {
    if (ends_.empty()) indexByPoint();
    int first = records_.size();
    for (auto end = std::lower_bound(ends_.begin(), ends_.end(), std::pair{point, 0});
         end != ends_.end() && end->first == point; ++end)
      if (placeOf_[end->second] >= head) first = std::min(first, placeOf_[end->second]);
    return first;
  }

  void attach(int index, bool isHead) {
    const TessBar& bar = barAt(index);
    const bool follows = bar.start == backPoint_;
    const bool touchesFront = bar.start == frontPoint_ || bar.end == frontPoint_;
    if ((follows && isHead) || bar.end == backPoint_ || !touchesFront) {
      *back_++ = index;
      backPoint_ = follows ? bar.end : bar.start;
    } else {
      *--front_ = index;
      frontPoint_ = bar.start == frontPoint_ ? bar.end : bar.start;
    }
  }

  Table<ChainedBar> records_;
  const TessBar* bars_;                    ///< numbered from 1 by the records
  std::vector<int> queue_;                 ///< of bars by their index
  std::vector<int> placeOf_;               ///< by index, the bar's place in the queue
  std::vector<std::pair<int, int>> ends_;  ///< point and index, sorted
  int* front_;
  int* back_;
  int frontPoint_;
  int backPoint_;
};

/// Returns the end of the records.
ChainedBar* collectEdgeBars(int patch, Table<const TessBar> bars, ChainedBar* records) {
  const MeshTables mesh;
  const Table<const MeshEdgeRecord> edges = run.edges.table();
  for (int group : mesh.groupsOf(patch))
    for (int loop : mesh.loopsOf(group)) {
      if (!mesh.isLive(loop)) continue;
      for (int halfEdge : mesh.halfEdgesOf(loop)) {
        const MeshHalfEdgeRecord& side = mesh.halfEdges[halfEdge];
        if (!side.onInputEdge() || side.number == 0) continue;
        const MeshEdgeRecord& edge = edges[side.inputEdge()];
        const int kind = bars[side.number].kind;
        if (edge.loop > 0 && (kind == BarKind::Border || kind == BarKind::FreeBorder))
          *records++ = {side.number, edge.curve, {edge.loop}, 0, edge.twin == 0};
      }
    }
  return records;
}

/// Orders records by loop, then by edge, and keeps those of one edge in the order of travel: a stable sort. A face has
/// few edges, so the records are dealt out by their key in one pass, with the rank of each kept in `ranks`; with more
/// keys than that they are merge-sorted.
void sortByLoopAndEdge(ChainedBar* first, ChainedBar* end, int* ranks) {
  using Key = std::pair<int, Element>;
  const auto keyOf = [](const ChainedBar& record) { return Key{record.loop, record.edge}; };
  constexpr int kMostKeys = 16;

  // The distinct keys in the order in which they come, and how many records have each.
  std::array<Key, kMostKeys> keys;
  std::array<int, kMostKeys> counts{};
  int keyCount = 0;
  for (const ChainedBar* record = first; record != end; ++record) {
    const Key key = keyOf(*record);
    int rank = 0;
    while (rank < keyCount && keys[rank] != key) ++rank;
    if (rank == keyCount) {
      if (keyCount == kMostKeys)
        return std::stable_sort(
            first, end, [&](const ChainedBar& one, const ChainedBar& other) { return keyOf(one) < keyOf(other); });
      keys[keyCount++] = key;
    }
    ++counts[rank];
    ranks[record - first] = rank;
  }
  if (keyCount < 2) return;

  // Where the next record of each key goes.
  std::array<int, kMostKeys> order, places;
  std::iota(order.begin(), order.begin() + keyCount, 0);
  std::sort(order.begin(), order.begin() + keyCount, [&](int one, int other) { return keys[one] < keys[other]; });
  int place = 0;
  for (int rank : std::span{order}.first(keyCount)) {
    places[rank] = place;
    place += counts[rank];
  }

  const std::vector<ChainedBar> unsorted(first, end);
  for (std::size_t index = 0; index < unsorted.size(); ++index) first[places[ranks[index]]++] = unsorted[index];
}

template <class Record>
int unitsBetween(const Record& record, const void* end) {
  return static_cast<int>(byteOffsetOf(end, &record) / kUnitBytes);
}

}  // namespace

int ysymi4(const int& patch, const int&, const TessBar* bars, int& count, ChainedBar* records, int* work, int& contours,
           int& error) {
  const Report report = Report::icod("YSYMI4", error);

  ChainedBar* const end = collectEdgeBars(patch, Table<const TessBar>::unbounded(bars), records);
  if (report.unlessOutOfMemory([&] {
        sortByLoopAndEdge(records, end, work);
        return 0;
      }) != 0)
    return 1;

  count = 0;
  int chains = 0;
  for (ChainedBar* first = records; first != end;) {
    const int length = static_cast<int>(endOfEdge(first, end) - first);
    int placed = 0, broken = 0;
    const int result = ysymi5(length, first, work, bars, placed, broken);
    // An edge whose bars do not hang together is left out; one that could not be ordered fails the table.
    if (broken == Status::NoMemory) return report.fail(0, broken);
    if (result == 0) {
      std::memmove(records + count, first, length * sizeof *first);
      count += length;
      ++chains;
    }
    first += length;
  }
  records[count] = kEndRecord;

  const int loops = count == 0 ? 0 : records[count - 1].loop;
  const BlockView table = makeTable(kUnitBytes, 5 * loops + 6 * chains + (count + chains + 1) / 2 + 6, contours, error);
  if (!table) return report.fail(contours == 0 ? 2 : 3);
  const std::int64_t position = byteOffsetOf(table.data(), platform::dynar) / std::int64_t{sizeof(int)} + 1;
  return ysymi6(count, records, position, error) != 0 ? report.fail(4) : report.ok();
}

int ysymi5(const int& count, ChainedBar* records, int* work, const TessBar* bars, int& placed, int& error) {
  const Report report = Report::icodUnnamed(error);

  placed = 0;
  if (count < 1) return report.ok();
  return report.unlessOutOfMemory([&] {
    placed = BarChain{{records, count}, bars, work}.order();
    return placed == count ? report.ok() : report.fail(1, Status::OutOfOrder);
  });
}

int ysymi6(const int& count, ChainedBar* records, const std::int64_t& position, int& error) {
  const Report report = Report::icodUnnamed(error);

  if (position == 0) return report.fail(1, Status::OutOfOrder);
  TessContourList& list = *reinterpret_cast<TessContourList*>(entryAt<int>(platform::dynar, position));
  list.contourCount = count == 0 ? 0 : records[count - 1].loop;
  list.barCount = list.barCountCopy = count;

  ChainedBar* record = records;
  ChainedBar* const end = records + count;
  void* unused = &list + 1;
  for (int loop : oneTo(list.contourCount)) {
    TessContour& contour = *static_cast<TessContour*>(unused);
    unused = &contour + 1;
    while (record != end && record->loop == loop) {
      TessChain& chain = *static_cast<TessChain*>(unused);
      const int bars = static_cast<int>(endOfEdge(record, end) - record);
      chain = {TessChain::unitsFor(bars), 1, 0, record->edge, {}, bars};
      for (int& bar : chain.bars()) {
        bar = record->bar;
        record++->chain = TessChain::positionAt(byteOffsetOf(&chain, &list));
      }
      ++contour.chainCount;
      unused = atByteOffset<void>(&chain, std::int64_t{chain.units} * kUnitBytes);
    }
    contour.units = unitsBetween(contour, unused);
  }
  list.units = unitsBetween(list, unused);
  return report.ok();
}

}  // namespace yelt
