/*
 * Finds the closed cycles in a planar graph of edges and writes them as loops with holes. solfa0
 * drives the steps in a fixed order: solf01 builds fans from the edge list, solf02 uses them up
 * into cycles, solf03 and solf04 project the cycles and work out their nesting, and solf05 writes
 * the loops over the list. Unless the mode says otherwise, the walk borrows the edges' marks, so
 * solf12 saves them before it and restores them after it, even when it has failed. Edge, vertex,
 * cycle and entry numbers start at 1, which leaves the minus sign free to mean used and 0 to mean
 * none.
 */
#include "faceted/cut/planar_cycles.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "faceted/cut/record_edits.h"
#include "faceted/hooks.h"
#include "faceted/projection.h"
#include "platform/maths.h"
#include "support/report.h"
#include "support/shared_blocks.h"
#include "support/status.h"

namespace yelt {
namespace {

using Fan = VertexFanTable::Record;
using Cycle = EdgeCycleTable::Record;

constexpr int kEdgeWalkedTwice = 257;
constexpr int kSaveMarks = 1;
constexpr int kRestoreMarks = 2;

/// For a debugger to look at.
[[maybe_unused]] volatile int lastFaultyEdgeSetError = 0;

bool isUnused(const FanEntry& entry) { return entry.edge > 0; }

/// The two copies of an edge keep their order.
int sortByAngle(Fan& fan, const Vec3* vertices, const KeptAxes& axes, double tolerance, int loopsAllowed) {
  const Table<FanEntry> entries = fan.entries();
  int error = 0;
  if (solfa2(entries.size(), fan.vertex, entries.data(), entries.data(), vertices, axes.u, axes.v, tolerance,
             loopsAllowed, error) != 0)
    return error;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const FanEntry& a, const FanEntry& b) { return a.angle < b.angle; });
  return Status::Ok;
}

/// Follows the boundary of one region after another. Turning clockwise from the edge of arrival keeps the region on
/// the left; from the lowest vertex, leaving by the flattest edge starts it so.
class CycleWalk {
 public:
  CycleWalk(const Vec3* vertices, PolyEdge* edges, VertexFanTable& fans, bool checksMarks, EdgeCycleTable& cycles)
      : vertices_(vertices), edges_(edges), checksMarks_(checksMarks), cycles_(cycles) {
    // Must run before lowestOpenFan negates a centre, so that the keys are plain vertex numbers.
    // The pointers stay good because the fan table does not grow during the walk.
    for (Fan& fan : fans.records()) fanOf_[fan.vertex] = &fan;
  }

  // Adds one cycle and uses up both ends of each edge it follows, until it first comes back to the
  // start. If the start has further unused entries, they are left for a later cycle. The first
  // number of a fault tells which check failed.
  Fault walkFrom(Fan& start) {
    Cycle& cycle = cycles_.addRecord();
    Fan* fan = &start;
    int exit = firstUnused(start.entries());
    if (exit == 0) return {9, Status::BadTopology};
    // If the first unused edge is followed by its own unused copy, the walk turns anticlockwise
    // instead. A used copy does not match, since its number is negative.
    clockwise_ = !(start.entries().has(exit + 1) && start.entries()[exit].edge == start.entries()[exit + 1].edge);
    switched_ = false;

    while (true) {
      FanEntry& leaving = fan->entries()[exit];
      const int edge = leaving.edge;
      cycles_.addEntry(cycle, {fan->vertex, edge});
      if (checksMarks_ && !stamp(edge)) return {2, kEdgeWalkedTwice};
      // Must precede the search for the arrival. A closed edge 7 has two entries in the same fan;
      // with the first already -7, entryOf finds the second.
      leaving.edge = -edge;

      const auto next = fanOf_.find(leaving.otherEnd);
      if (next == fanOf_.end()) return {4, Status::BadTopology};
      fan = next->second;
      const int arrival = entryOf(edge, fan->entries());
      if (arrival == 0) return {10, Status::BadTopology};
      fan->entries()[arrival].edge = -edge;
      if (fan == &start) return {};
      if (const Fault fault = chooseExit(fan->entries(), arrival, exit)) return fault;
    }
  }

 private:
  static int firstUnused(Table<const FanEntry> entries) {
    for (int n : entries.numbers())
      if (isUnused(entries[n])) return n;
    return 0;
  }

  /// Entry `steps` places further round a fan, in either direction.
  static int turned(int entry, int steps, int size) { return (entry - 1 + steps + size) % size + 1; }

  // Relies on the marks being 0 at the start and on walkFrom having counted the current cycle
  // already. A double edge walked in cycles 1 and 2 goes from 0 to 1 to 2; a second pass within
  // cycle 1 would find 1 and fail.
  bool stamp(int edge) {
    std::int16_t& mark = edges_[edge - 1].mark;
    if (mark == cycles_.count) {
      solten(kEdgeWalkedTwice, edge, edges_, vertices_);
      return false;
    }
    mark = word(cycles_.count);
    return true;
  }

  /// Of two copies of an edge, the one on the side to which the walk turns.
  int entryOf(int edge, Table<const FanEntry> entries) const {
    // With copies at entries 2 and 3 of four, a clockwise walk arrives at 2 and then tries 1, 4
    // and 3. The other copy thus comes last, and the walk turns back along the edge only if
    // nothing else is free.
    for (int n : entries.numbers())
      if (const int entry = clockwise_ ? n : entries.size() + 1 - n; entries[entry].edge == edge) return entry;
    return 0;
  }

  // Takes the next unused entry in the direction of turning, then checks a fan of four for a chord
  // that this choice would pass by.
  Fault chooseExit(Table<const FanEntry> entries, int arrival, int& exit) {
    exit = 0;
    // The turn wraps round: one step clockwise from entry 1 of 4 gives (1 - 1 - 1 + 4) % 4 + 1 =
    // 4.
    for (int steps = 1; steps < entries.size() && exit == 0; ++steps)
      if (const int entry = turned(arrival, clockwise_ ? -steps : steps, entries.size()); isUnused(entries[entry]))
        exit = entry;
    // In a fan of even size an arrival away from the start leaves an odd number of unused entries,
    // so an exit remains there.
    if (exit == 0) return {7, Status::BadTopology};
    if (entries.size() != 4) return {};

    // Passing by both copies of a chord means that the walk is on the side of the boundary where there is no material.
    // At most one of the two pairs can be unused copies, so the order in which they are tried changes nothing: between
    // them they hold the three entries besides the exit, and one of those is the arrival, which is used.
    for (int steps : {1, 2}) {
      // Arriving clockwise at entry 1 gives exit 4, and the pairs tried are 1, 2 and 2, 3. If 2
      // and 3 are unused copies of one edge, the walk leaves by 2 and turns anticlockwise from
      // then on.
      const int first = turned(exit, steps, 4);
      if (!isUnused(entries[first]) || entries[first].edge != entries[turned(first, 1, 4)].edge) continue;
      // One cycle may change sides once; a second time is taken as bad topology.
      if (switched_) return {6, Status::BadTopology};
      switched_ = true;
      clockwise_ = false;
      exit = first;
      break;
    }
    return {};
  }

  const Vec3* vertices_;
  PolyEdge* edges_;
  bool checksMarks_;
  EdgeCycleTable& cycles_;
  std::unordered_map<int, Fan*> fanOf_;
  // True turns towards lower entry numbers, which are smaller angles in a sorted fan. Both flags
  // are set afresh for each cycle.
  bool clockwise_ = true;
  bool switched_ = false;
};

/// The lowest fan that still has an unused entry, the first in the table on a tie. Spent fans get a negative vertex.
Fan* lowestOpenFan(VertexFanTable& fans, const Vec3* vertices, int axisV) {
  const auto height = [&](const Fan& fan) { return vertices[fan.vertex - 1][axisV - 1]; };
  Fan* lowest = nullptr;
  for (Fan& fan : fans.records()) {
    // Tested first, so that height sees open fans only: a spent one has a negative vertex, which
    // cannot serve as an index.
    if (std::none_of(fan.entries().begin(), fan.entries().end(), isUnused)) {
      fan.vertex = -std::abs(fan.vertex);
    } else if (!lowest || height(fan) < height(*lowest)) {
      lowest = &fan;
    }
  }
  return lowest;
}

template <class Entry>
std::vector<Table<const Entry>> entriesByNumber(const EntryRecordTable<Entry>& table) {
  // The empty list at 0 makes the index equal to the record's number. The records vary in length,
  // so without these lists each lookup would have to step through the table.
  std::vector<Table<const Entry>> lists(1);
  for (const auto& record : table.records()) lists.push_back(record.entries());
  return lists;
}

/// Where the inner cycle lies with respect to the outer: a PointPosition.
int locate(Table<const CycleEntry> inner, Table<const Vec2> innerPoints, Table<const CycleEntry> outer,
           Table<const Vec2> outerPoints, double tolerance) {
  using namespace platform::PointPosition;
  // A cycle of one edge has no second point from which to form a midpoint, so its vertex is
  // tested.
  if (inner.size() == 1) return platform::kpolpt(innerPoints[1], outerPoints.data(), outerPoints.size(), tolerance);
  // The midpoint of a shared edge would lie on the boundary, so the direction decides. If the
  // inner cycle enters edge 9 at vertex 4, an outer one that also enters it at 4 has the inner on
  // the same side; one that enters at 5 has it on the other.
  for (const CycleEntry& entry : outer)
    if (entry.edge == inner[1].edge) return entry.vertex == inner[1].vertex ? Inside : Outside;
  return platform::kpolpt(0.5 * (innerPoints[1] + innerPoints[2]), outerPoints.data(), outerPoints.size(), tolerance);
}

}  // namespace

void CycleNestingTable::clear(int cycles) {
  // The count must be set before at() is called, which works out the row offsets from it. Three
  // cycles give 3 * 4 / 2 + 1 = 7 units: the head and six entries.
  count = cycles;
  units = static_cast<int>(unitsFor(cycles));
  std::fill_n(&at(1, 1), units - 1, Entry{});
}

int solfa0(const int& mode, const Vec3* vertices, PolyEdge* edges, const Vec3& normal, PlanarEdgeList& list,
           VertexFanTable& fans, EdgeCycleTable& cycles, CycleNestingTable& nesting, CyclePolygonTable& polygons,
           int& error) {
  const Report report = Report::icod("SOLFA0", error);

  KeptAxes axes{};
  int dropped = 0, sign = 0;
  if (phaxis(normal, axes.u, axes.v, dropped, sign, error) != 0) return report.fail(6);
  // With a unit normal, the projection can shrink a length in the plane by as much as this
  // component, so the tolerance shrinks with it: a component of 0.8 gives 0.4 of the point
  // tolerance.
  const double tolerance = 0.5 * pointTolerance() * std::abs(normal[dropped - 1]);
  if (solf01(vertices, edges, list, axes, tolerance, fans, fans, error) != 0) return report.fail(1);

  const bool usesMarks = !(mode & CycleMode::LeaveMarksAlone);
  int walkError = 0;
  // Has to follow solf01, which still reads the list as plain edge numbers; from here on it holds
  // pairs.
  if (usesMarks && solf12(kSaveMarks, list, edges, error) != 0) return report.fail(4);
  // The result is kept in walkError and reported only after the marks have been put back, so a
  // failed walk does not leave cycle numbers in the edges.
  solf02(vertices, edges, fans, fans, axes, tolerance, mode & CycleMode::AllowSingleEdge, !usesMarks, cycles,
         walkError);
  if (usesMarks && solf12(kRestoreMarks, list, edges, error) != 0) return report.fail(5);
  if (walkError != Status::Ok) return report.fail(2, walkError);

  if (cycles.count > 1) {
    solf03(vertices, cycles, axes, polygons, polygons);
    if (solf04(polygons, polygons, cycles, 0.5 * tolerance, nesting, error) != 0) return report.fail(3);
  } else {
    // solf05 reads the hole flags even for a single cycle, so the table must be cleared here too.
    nesting.clear(cycles.count);
  }
  // The walk goes anticlockwise in the projection, which is clockwise about the normal when the
  // sign is negative. Holes were walked as regions of their own and must run against the outline,
  // so exactly one of the two kinds is reversed.
  const bool mirrored = sign < 0;
  solf05(cycles, nesting, {.outer = mirrored, .holes = !mirrored}, list);
  return report.ok();
}

int solf01(const Vec3* vertices, const PolyEdge* edges, const PlanarEdgeList& list, const KeptAxes& axes,
           const double& tolerance, VertexFanTable& fans, VertexFanTable&, int& error) {
  const Report report = Report::icod("SOLF01", error);
  // The fans are gathered in lists of our own.
  return report.unlessOutOfMemory([&] {
    // Keeps the order of first appearance, which the hash map would lose.
    std::vector<int> centres;
    std::unordered_map<int, std::vector<FanEntry>> entriesAt;
    for (int number : list.edges()) {
      const PolyEdge& edge = edges[number - 1];
      // A closed edge puts both of its entries in the same fan, so it counts as two ends there.
      for (const auto& [centre, otherEnd] : {std::pair{edge.a, edge.b}, std::pair{edge.b, edge.a}}) {
        std::vector<FanEntry>& entries = entriesAt[centre];
        if (entries.empty()) centres.push_back(centre);
        entries.push_back({number, otherEnd, 0});
      }
    }

    fans.clear();
    // Only the last record of the table can grow, so a fan's entries must all be known before the
    // next fan is begun.
    for (int centre : centres) {
      Fan& fan = fans.addRecord(centre);
      for (const FanEntry& entry : entriesAt[centre]) fans.addEntry(fan, entry);
      if (fan.entries().size() % 2 != 0) {
        solfc1(Status::BadTopology, list.edges().data(), list.count, edges, vertices);
        return report.fail(1, Status::BadTopology);
      }
      // With two entries, turning either way leads to the other one, so no angle is needed. solf02
      // sorts such a fan if a cycle starts there.
      if (fan.entries().size() == 2) continue;
      // Closed edges are refused here whatever the mode: one is accepted only where no other edge
      // meets its vertex.
      if (const int status = sortByAngle(fan, vertices, axes, tolerance, false)) return report.fail(2, status);
    }
    return report.ok();
  });
}

int solfa2(const int& count, const int& centre, FanEntry* entries, FanEntry*, const Vec3* vertices, const int& axisU,
           const int& axisV, const double& tolerance, const int& loopsAllowed, int& error) {
  const Report report = Report::icod("SOLFA2", error);

  for (FanEntry& entry : Table<FanEntry>{entries, count}) {
    int failed = 0;
    if (entry.otherEnd != centre) {
      platform::ftheta(vertices[centre - 1], vertices[entry.otherEnd - 1], axisU, axisV, tolerance, entry.angle,
                       failed);
    } else if (loopsAllowed) {
      // A closed edge has no direction from its centre to measure.
      entry.angle = -1;
    } else {
      return report.fail(2, Status::BadTopology);
    }
    if (failed) return report.fail(1, Status::BadTopology);
  }
  return report.ok();
}

// Each cycle uses up at least one edge, so the walk ends.
int solf02(const Vec3* vertices, PolyEdge* edges, VertexFanTable& fans, VertexFanTable&, const KeptAxes& axes,
           const double& tolerance, const int& singleEdgeAllowed, const int& marksOff, EdgeCycleTable& cycles,
           int& error) {
  const Report report = Report::icod("SOLF02", error);
  // The fans are found by vertex in a map of our own.
  return report.unlessOutOfMemory([&] {
    cycles.clear();
    CycleWalk walk{vertices, edges, fans, !marksOff, cycles};
    while (Fan* start = lowestOpenFan(fans, vertices, axes.v)) {
      // At the start the order matters even for two entries, because the first unused one becomes
      // the exit. Larger fans must arrive already sorted.
      if (start->entries().size() == 2)
        if (const int status = sortByAngle(*start, vertices, axes, tolerance, singleEdgeAllowed))
          return report.fail(3, status);

      const int unitsBefore = cycles.units;
      if (const Fault fault = walk.walkFrom(*start)) return report.fail(fault);
      // One head unit and one entry: the cycle closed after a single edge.
      const bool singleEdge = cycles.units - unitsBefore == 1 + Cycle::kEntryUnits;
      if (singleEdge && !singleEdgeAllowed) return report.fail(1, Status::BadTopology);
    }
    return report.ok();
  });
}

int solf03(const Vec3* vertices, const EdgeCycleTable& cycles, const KeptAxes& axes, CyclePolygonTable& polygons,
           CyclePolygonTable&) {
  // Records and points follow the order of the cycles and their entries, so that point n belongs
  // to entry n; locate depends on this.
  polygons.clear();
  for (const Cycle& cycle : cycles.records()) {
    CyclePolygonTable::Record& polygon = polygons.addRecord();
    for (const CycleEntry& entry : cycle.entries()) {
      const Vec3& point = vertices[entry.vertex - 1];
      polygons.addEntry(polygon, {point[axes.u - 1], point[axes.v - 1]});
    }
  }
  return 0;
}

int solf04(const CyclePolygonTable& polygons, const CyclePolygonTable&, const EdgeCycleTable& cycles,
           const double& tolerance, CycleNestingTable& nesting, int& error) {
  const Report report = Report::icod("SOLF04", error);
  // The cycles are looked up by number in lists of our own.
  return report.unlessOutOfMemory([&] {
    const auto edgesOf = entriesByNumber(cycles);
    const auto pointsOf = entriesByNumber(polygons);
    nesting.clear(cycles.count);
    for (int outer : oneTo(cycles.count)) {
      // One or two points enclose no area, so the row stays empty.
      if (pointsOf[outer].size() <= 2) continue;
      // The starts of successive walks do not get lower, so, ties apart, an enclosing cycle has a
      // smaller number than those inside it. Testing later cycles is enough and fills just the
      // upper triangle.
      for (int inner : Numbers{outer + 1, cycles.count}) {
        const int position = locate(edgesOf[inner], pointsOf[inner], edgesOf[outer], pointsOf[outer], tolerance);
        if (position == platform::PointPosition::OnBoundary) return report.fail(1, Status::BadTopology);
        if (position != platform::PointPosition::Inside) continue;
        nesting.at(outer, inner).inside = CycleNestingTable::Entry::kInside;
        ++nesting.at(outer, outer).inside;
      }
    }
    return report.ok();
  });
}

int solf05(const EdgeCycleTable& cycles, CycleNestingTable& nesting, const RunReversal& reversal,
           PlanarEdgeList& block) {
  using Nesting = CycleNestingTable::Entry;
  // The loops go where the edge list was, so the list must no longer be needed.
  block.units = 1;
  block.count = 0;

  int outer = 0;
  for (const Cycle& outline : cycles.records()) {
    ++outer;
    if (nesting.at(outer, outer).isHole) continue;
    PolyLoop& loop = *atByteOffset<PolyLoop>(&block, std::int64_t{block.units} * kUnitBytes);
    loop.units = PolyLoop::kHeadUnits;
    loop.runCount = loop.attribute = loop.group = 0;
    int wordsUsed = 0;
    solfa6(outline, reversal.outer, loop, wordsUsed);

    int hole = 0;
    for (const Cycle& cycle : cycles.records()) {
      // The number is raised before the other tests, so it keeps step with the records that are
      // skipped. A cycle already taken as a hole is not used again.
      if (++hole <= outer || nesting.at(outer, hole).inside != Nesting::kInside || nesting.at(hole, hole).isHole)
        continue;
      solfa6(cycle, reversal.holes, loop, wordsUsed);
      nesting.at(hole, hole).isHole = 1;
      // With 3 inside 2 and 2 inside 1, taking 2 as a hole of 1 changes entry (1, 3) to
      // kInsideAHole. Cycle 3 is then passed over here and later gets a loop of its own. This
      // needs the holes in ascending order.
      for (int island : Numbers{hole + 1, cycles.count})
        if (nesting.at(hole, island).inside == Nesting::kInside)
          nesting.at(outer, island).inside = Nesting::kInsideAHole;
    }
    block.units = word(block.units + loop.units);
    ++block.count;
  }
  return 0;
}

int solfa6(const EdgeCycleTable::Record& cycle, const int& reversed, PolyLoop& loop, int& wordsUsed) {
  const Table<const CycleEntry> entries = cycle.entries();
  const int length = entries.size();
  // Reversed, a run of four takes entries 4, 3, 2, 1. Only the order changes; the edge numbers
  // stay positive.
  cut::appendRun(loop, length, [&](int n) { return entries[reversed ? length + 1 - n : n].edge; });
  wordsUsed = cut::wordsUsed(loop);
  return 0;
}

int solf12(const int& mode, PlanarEdgeList& list, PolyEdge* edges, int& error) {
  const Report report = Report::icod("SOLF12", error);
  struct SavedMark {
    std::int16_t edge, mark;
  };
  // The pairs lie over the list itself and take twice its room, which PlanarEdgeList::unitsFor
  // allows for: five edges need 1 + 3 units.
  const Table<SavedMark> saved{reinterpret_cast<SavedMark*>(list.edges().data()), list.count};

  if (mode == kSaveMarks) {
    // Backwards, since the pairs overwrite the list; and no mark is cleared before all are saved, for the double edges.
    for (int n = list.count; n >= 1; --n) saved[n] = {list.edges()[n], edges[list.edges()[n] - 1].mark};
    for (const SavedMark& pair : saved) edges[pair.edge - 1].mark = 0;
    list.units = word(1 + (list.count + 1) / 2);
  } else if (mode == kRestoreMarks) {
    // Needs the list as mode 1 left it. A double edge has two pairs with the same mark, so writing
    // it twice does no harm.
    for (const SavedMark& pair : saved) edges[pair.edge - 1].mark = pair.mark;
  } else {
    return report.fail(1, Status::BadTopology);
  }
  return report.ok();
}

// Each vertex is found as the least end above the one shown before it: a pass over the list for each, which takes no
// memory on a path where the list is known to be faulty.
int solfc1(const int& error, const std::int16_t* list, const int& count, const PolyEdge* edges, const Vec3* vertices) {
  lastFaultyEdgeSetError = error;
  const Table<const std::int16_t> numbers{list, count};
  for (int edge : numbers) solr02(edge, edges);
  // Ends 7, 3, 3, 7 show 3, then 7, once each; then no larger end is left and next stays at
  // INT_MAX. An empty list returns in the first round.
  for (int shown = 0;;) {
    int next = INT_MAX;
    for (int edge : numbers)
      for (int end : {edges[edge - 1].a, edges[edge - 1].b})
        if (end > shown) next = std::min(next, end);
    if (next == INT_MAX) return 0;
    solr01(next, vertices);
    shown = next;
  }
}

}  // namespace yelt
