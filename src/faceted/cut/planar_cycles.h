// Turns a planar set of edges into loop records: the edges around each vertex are sorted by angle, the graph is walked
// region by region, and the cycles that lie inside others become their holes.
//
// Every vertex must have an even number of edge ends, so an edge with material on both sides is listed twice. Each
// table below is the head of an area of the caller's, which must have the room that its `unitsFor` gives.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

/// On entry to `solfa0` the head of a list of edge numbers; on return, of loop records.
struct PlanarEdgeList : InPlaceRecord<PlanarEdgeList> {
  std::int16_t units;
  std::int16_t spare[2];
  std::int16_t count;

  static constexpr int unitsFor(int edges, int cycles) {
    return 1 + (edges + 1) / 2 + (PolyLoop::kHeadUnits + 1) * cycles;
  }

  Table<std::int16_t> edges() { return {atByteOffset<std::int16_t>(this, sizeof *this), count}; }
  Table<const std::int16_t> edges() const { return {atByteOffset<std::int16_t>(this, sizeof *this), count}; }
  RecordRange<PolyLoop> loops() { return {atByteOffset<PolyLoop>(this, sizeof *this), count}; }
};

/// A head unit followed by entries.
template <class Entry>
struct EntryRecord : InPlaceRecord<EntryRecord<Entry>> {
  static constexpr int kEntryUnits = sizeof(Entry) / kUnitBytes;

  int units;
  int vertex;  ///< of a fan: its centre

  int bytes() const { return units * kUnitBytes; }
  Table<Entry> entries() { return {atByteOffset<Entry>(this, sizeof *this), (units - 1) / kEntryUnits}; }
  Table<const Entry> entries() const { return {atByteOffset<Entry>(this, sizeof *this), (units - 1) / kEntryUnits}; }
};

/// A head unit followed by records of entries.
template <class Entry>
struct EntryRecordTable : InPlaceRecord<EntryRecordTable<Entry>> {
  using Record = EntryRecord<Entry>;

  int units;
  int count;

  static constexpr int unitsFor(int records, int entries) { return 1 + records + Record::kEntryUnits * entries; }

  RecordRange<Record> records() { return {atByteOffset<Record>(this, sizeof *this), count}; }
  RecordRange<const Record> records() const { return {atByteOffset<Record>(this, sizeof *this), count}; }

  void clear() {
    units = 1;
    count = 0;
  }
  Record& addRecord(int vertex = 0) {
    Record& record = *atByteOffset<Record>(this, std::int64_t{units++} * kUnitBytes);
    record.units = 1;
    record.vertex = vertex;
    ++count;
    return record;
  }
  /// Only the last record can grow.
  void addEntry(Record& last, const Entry& entry) {
    units += Record::kEntryUnits;
    last.units += Record::kEntryUnits;
    last.entries().back() = entry;
  }
};

struct FanEntry {
  int edge;  ///< negated once the walk has used this end
  int otherEnd;
  double angle;
};

struct CycleEntry {
  int vertex;  ///< where the edge is entered
  int edge;
};

using VertexFanTable = EntryRecordTable<FanEntry>;
using EdgeCycleTable = EntryRecordTable<CycleEntry>;
using CyclePolygonTable = EntryRecordTable<Vec2>;

/// The upper triangle of a matrix over the cycles, row after row.
struct CycleNestingTable : InPlaceRecord<CycleNestingTable> {
  struct Entry {
    static constexpr int kInside = 1;
    static constexpr int kInsideAHole = 2;

    int isHole;  ///< on the diagonal only
    int inside;  ///< whether the column's cycle lies in the row's; on the diagonal, how many do
  };

  int units;
  int count;

  static constexpr std::int64_t unitsFor(std::int64_t cycles) { return cycles * (cycles + 1) / 2 + 1; }

  /// No cycle inside another.
  void clear(int cycles);
  Entry& at(int row, int column) {
    const std::int64_t before = unitsFor(count) - unitsFor(count - row + 1);
    return *atByteOffset<Entry>(this, (1 + before + column - row) * kUnitBytes);
  }
};

/// The two coordinate axes, 1 to 3, onto which the edges are projected.
struct KeptAxes {
  int u, v;
};

/// Which runs are written against the order in which they were walked.
struct RunReversal {
  int outer, holes;
};

/// Bits of the mode of `solfa0`.
namespace CycleMode {
inline constexpr int AllowSingleEdge = 1;
inline constexpr int LeaveMarksAlone = 2;  ///< an edge walked twice in one cycle then goes unnoticed
}  // namespace CycleMode

/// Replaces the list by loop records, anticlockwise about `normal`, whose own normals are not written.
YELT_ROUTINE int solfa0(const int& mode, const Vec3* vertices, PolyEdge* edges, const Vec3& normal,
                        PlanarEdgeList& list, VertexFanTable& fans, EdgeCycleTable& cycles, CycleNestingTable& nesting,
                        CyclePolygonTable& polygons, int& error);

/// Builds the fans, in the order in which their vertices first appear. Those of more than two entries are sorted.
YELT_ROUTINE int solf01(const Vec3* vertices, const PolyEdge* edges, const PlanarEdgeList& list, const KeptAxes& axes,
                        const double& tolerance, VertexFanTable& fans, VertexFanTable&, int& error);

/// Gives the entries of one fan their angles. With `loopsAllowed` an edge from the centre to itself gets -1.
YELT_ROUTINE int solfa2(const int& count, const int& centre, FanEntry* entries, FanEntry*, const Vec3* vertices,
                        const int& axisU, const int& axisV, const double& tolerance, const int& loopsAllowed,
                        int& error);

/// Walks the cycles, each from the lowest vertex that still has an edge. Unless `marksOff`, the edges' marks must be
/// clear, and take the number of the last cycle through them.
YELT_ROUTINE int solf02(const Vec3* vertices, PolyEdge* edges, VertexFanTable& fans, VertexFanTable&,
                        const KeptAxes& axes, const double& tolerance, const int& singleEdgeAllowed,
                        const int& marksOff, EdgeCycleTable& cycles, int& error);

/// Projects the cycles.
YELT_ROUTINE int solf03(const Vec3* vertices, const EdgeCycleTable& cycles, const KeptAxes& axes,
                        CyclePolygonTable& polygons, CyclePolygonTable&);

/// Finds which cycles lie inside earlier ones, by one point of each. Fails with 89 when that lies on the other cycle.
YELT_ROUTINE int solf04(const CyclePolygonTable& polygons, const CyclePolygonTable&, const EdgeCycleTable& cycles,
                        const double& tolerance, CycleNestingTable& nesting, int& error);

/// Writes a loop for each cycle that is no hole, with the cycles directly inside it as its holes.
YELT_ROUTINE int solf05(const EdgeCycleTable& cycles, CycleNestingTable& nesting, const RunReversal& reversal,
                        PlanarEdgeList& block);

/// Appends a cycle to a loop as a run. `wordsUsed` takes the words that the loop then fills.
YELT_ROUTINE int solfa6(const EdgeCycleTable::Record& cycle, const int& reversed, PolyLoop& loop, int& wordsUsed);

/// Mode 1 turns the list into pairs of an edge and its mark, and clears the marks; mode 2 puts them back.
YELT_ROUTINE int solf12(const int& mode, PlanarEdgeList& list, PolyEdge* edges, int& error);

/// Shows a faulty set of edges, then its vertices, to the debugging hooks.
YELT_ROUTINE int solfc1(const int& error, const std::int16_t* list, const int& count, const PolyEdge* edges,
                        const Vec3* vertices);

}  // namespace yelt
