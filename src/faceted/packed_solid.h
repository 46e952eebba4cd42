// The faceted solid as it is stored: one run of 8-byte units, numbered from 1, that holds a head, the vertices, the
// face records with their loop records, and the edge table.
//
// Each struct here is the fixed head of a record of variable length, and gives access to what follows it. They are
// therefore only ever used by reference, in place. The accessors trust the record: one that comes from a model or a
// caller goes through PackedPolySolid::in() or the structure check first.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/box.h"
#include "platform/vec3.h"
#include "support/addressing.h"
#include "support/block_view.h"
#include "support/table.h"

namespace yelt {

inline constexpr int kWordsPerUnit = 4;

/// A count or number, known to fit, as the 16-bit word in which it is stored.
template <class Integer>
constexpr std::int16_t word(Integer value) {
  return static_cast<std::int16_t>(value);
}

/// `count` records of variable length that lie back to back, each telling its own size in bytes().
template <class Record>
class RecordRange {
 public:
  struct Iterator {
    Record* record;
    int left;
    Record& operator*() const { return *record; }
    void operator++() {
      if (--left > 0) record = atByteOffset<Record>(record, record->bytes());
    }
    bool operator!=(const Iterator&) const { return left > 0; }
  };

  RecordRange(Record* first, int count) : first_(first), count_(count) {}
  Iterator begin() const { return {first_, count_}; }
  Iterator end() const { return {nullptr, 0}; }
  int size() const { return count_; }

  /// Record `number`, from 1. It walks past the records before it.
  Record& nth(int number) const {
    checkNumber(number, count_);
    Iterator position = begin();
    while (--number > 0) ++position;
    return *position;
  }

 private:
  Record* first_;
  int count_;
};

/// Base of the record heads: a copy of one would lack what follows it.
template <class Record>
struct InPlaceRecord {
  InPlaceRecord() = default;
  InPlaceRecord(const InPlaceRecord&) = delete;
  InPlaceRecord& operator=(const InPlaceRecord&) = delete;
};

/// One boundary cycle of a loop: edge numbers, each edge sharing a vertex with the next. They are stored positive.
struct PolyRun : InPlaceRecord<PolyRun> {
  std::int16_t edgeCount;

  int bytes() const { return (1 + edgeCount) * static_cast<int>(sizeof(std::int16_t)); }
  Table<std::int16_t> edges() { return {atByteOffset<std::int16_t>(this, sizeof *this), edgeCount}; }
  Table<const std::int16_t> edges() const { return {atByteOffset<std::int16_t>(this, sizeof *this), edgeCount}; }
};

/// One planar polygon. Its runs are its outer boundary and its holes.
struct PolyLoop : InPlaceRecord<PolyLoop> {
  static constexpr int kHeadUnits = 4;
  static constexpr int kConvexBits = 0xFF00;

  std::int16_t units;  ///< this head included
  std::int16_t runCount;
  std::int16_t attribute;  ///< the high byte is set when the polygon is convex
  std::int16_t group;      ///< equal for loops that hang together
  Vec3 normal;

  /// The length of a loop record with that many runs, and edges in all its runs together.
  static constexpr int unitsFor(int runs, int edges) { return kHeadUnits + (runs + edges + 3) / 4; }

  int bytes() const { return units * kUnitBytes; }
  bool isConvex() const { return (attribute & 0x0100) != 0; }
  RecordRange<PolyRun> runs() { return {atByteOffset<PolyRun>(this, sizeof *this), runCount}; }
  RecordRange<const PolyRun> runs() const { return {atByteOffset<PolyRun>(this, sizeof *this), runCount}; }
};
static_assert(sizeof(PolyLoop) == std::size_t{PolyLoop::kHeadUnits} * kUnitBytes);

/// One face of the solid, divided into planar loops.
struct PolyFace : InPlaceRecord<PolyFace> {
  static constexpr int kHeadUnits = 2;
  static constexpr int kPlainAttribute = 65;

  std::int16_t units;  ///< this head included
  std::int16_t loopCount;
  std::int32_t attribute;
  std::int16_t irel;  ///< rank of the primitive that the face comes from
  std::int16_t key;   ///< the face's number within that primitive
  std::int32_t mark;  ///< set by the preparation for hidden lines

  /// The face at the start of a block, provided that it lies within the block and names edges up to `edgeCount` only.
  static PolyFace* in(BlockView block, int edgeCount);

  int bytes() const { return units * kUnitBytes; }
  RecordRange<PolyLoop> loops() { return {atByteOffset<PolyLoop>(this, sizeof *this), loopCount}; }
  RecordRange<const PolyLoop> loops() const { return {atByteOffset<PolyLoop>(this, sizeof *this), loopCount}; }
};
static_assert(sizeof(PolyFace) == std::size_t{PolyFace::kHeadUnits} * kUnitBytes);

struct PolyEdge {
  static constexpr int kMaxMark = 6;

  std::int16_t a;
  std::int16_t b;
  std::int16_t mark;  ///< display code: how sharp or smooth the edge is

  bool touches(int vertex) const { return a == vertex || b == vertex; }
  int otherEnd(int vertex) const { return a == vertex ? b : a; }
};
static_assert(sizeof(PolyEdge) == 6);

/// The head of the whole record. The piece of an exact solid has the same head, without vertices and edges, but its
/// face records are labels: they must never be walked as loops.
struct PackedPolySolid : InPlaceRecord<PackedPolySolid> {
  static constexpr int kHeadUnits = 5;
  static constexpr int kMaxCount = 32767;  ///< of vertices, faces and edges, and of a face's units
  static constexpr int kMesherFormat = 2;

  std::int16_t vertexCount;
  std::int16_t faceCount;
  std::int16_t edgeCount;
  std::int16_t reserved;
  std::int32_t edgeTableUnit;
  std::int32_t format;
  FloatBox box;

  /// The record at the start of a block, provided that every face, loop, run, edge and vertex that it names lies within
  /// the block; otherwise null. It says nothing about the geometry.
  static PackedPolySolid* in(BlockView block);

  /// The record that starts at `units`, unchecked.
  static PackedPolySolid& at(void* units) { return *static_cast<PackedPolySolid*>(units); }
  static const PackedPolySolid& at(const void* units) { return *static_cast<const PackedPolySolid*>(units); }

  static constexpr int edgeTableUnits(int edges) { return (3 * edges + 3) / 4; }

  int units() const { return edgeTableUnit + edgeTableUnits(edgeCount) - 1; }
  int firstFaceUnit() const { return kHeadUnits + 3 * vertexCount + 1; }

  /// The record that starts at a unit, and the way back.
  template <class Record>
  Record& atUnit(int unit) {
    return *atByteOffset<Record>(this, (std::int64_t{unit} - 1) * kUnitBytes);
  }
  template <class Record>
  const Record& atUnit(int unit) const {
    return *atByteOffset<Record>(this, (std::int64_t{unit} - 1) * kUnitBytes);
  }
  int unitOf(const void* record) const { return static_cast<int>(byteOffsetOf(record, this) / kUnitBytes) + 1; }

  Table<Vec3> vertices() { return {&atUnit<Vec3>(kHeadUnits + 1), vertexCount}; }
  Table<const Vec3> vertices() const { return {&atUnit<Vec3>(kHeadUnits + 1), vertexCount}; }
  RecordRange<PolyFace> faces() { return {&atUnit<PolyFace>(firstFaceUnit()), faceCount}; }
  RecordRange<const PolyFace> faces() const { return {&atUnit<PolyFace>(firstFaceUnit()), faceCount}; }
  Table<PolyEdge> edges() { return {&atUnit<PolyEdge>(edgeTableUnit), edgeCount}; }
  Table<const PolyEdge> edges() const { return {&atUnit<PolyEdge>(edgeTableUnit), edgeCount}; }
};
static_assert(sizeof(PackedPolySolid) == std::size_t{PackedPolySolid::kHeadUnits} * kUnitBytes);
static_assert(std::is_standard_layout_v<PackedPolySolid>);

}  // namespace yelt
