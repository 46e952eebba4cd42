/*
 * Walks a solid face by face, cuts the loops flagged OnPlane along the plane, and rewrites solid
 * and flags to match. socpfc drives the work: it first makes room for a loop, then phfac0 builds
 * the pieces in separate storage, takes out the old loop and appends the pieces at the end of the
 * face, and rjflag shifts the flags in the same way. The steps share one LoopDivision record,
 * which the next phfac0 call overwrites, so rjflag must run before it. Places in the solid are
 * kept as unit numbers, since its array may move.
 */
#include "faceted/cut/loop_division.h"

#include <algorithm>
#include <cstring>

#include "faceted/addresses.h"
#include "faceted/cut/loop_pieces.h"
#include "faceted/cut/record_edits.h"
#include "faceted/loose_array.h"
#include "faceted/runs.h"
#include "faceted/triangulation/split_loop.h"
#include "support/report.h"
#include "support/scope_exit.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

/// A lack of memory stays one: a caller may do without a solid that cannot be cut, but must not lose a sound one.
constexpr int statusFor(int failure) { return failure == Status::NoMemory ? failure : Status::BadTopology; }

/// The first entry of the table of divisions is the caller's, who keeps the table's capacity there.
LoopDivision& divisionIn(const LooseArray<int>& table) { return *reinterpret_cast<LoopDivision*>(table.data() + 1); }

/// Replaces one loop by its pieces. The solid and the table may move, so both are looked up afresh each time.
class LoopReplacement {
 public:
  LoopReplacement(void* base, std::int64_t& start, int& handle, int& capacity, LooseArray<int> table,
                  SideFlag* edgeSides)
      : base_(base), start_(start), handle_(handle), capacity_(capacity), table_(table), edgeSides_(edgeSides) {}

  PackedPolySolid& solid() const { return array().solid(); }

  // The pieces are built and the room is checked before removeLoop, so a failure up to that point
  // leaves the face's loops as they were, though chords may already have joined the edge table.
  Fault divide(int faceNumber, int loopNumber, const platform::PlaneData& plane, const SideFlag* vertexSides) {
    if (!reserveTable(0)) return {1, Status::NoMemory};
    division().loop = loopNumber;
    division().face = faceNumber;
    division().pieceCount = 0;
    int error = 0;
    if (pladfa(solid(), faceNumber, loopNumber, loopUnit_, faceUnit_, error) != 0) return {2, error};

    const int edgesBefore = solid().edgeCount;
    if (const Fault fault = buildPieces(plane, vertexSides)) return fault;
    // No pieces means that the loop stays where it is and only its side is handed back.
    if (pieces().count == 0) {
      division().side = pieces().side;
      return {};
    }
    // Shares its storage with side, so it is written only when there are pieces. It counts the
    // chords alone, because triangles are made later, in append.
    division().edgesAdded = solid().edgeCount - edgesBefore;
    if (const Fault fault = checkRoom()) return fault;

    // Copied, because removeLoop closes the gap and loop() would then read whatever follows.
    const Vec3 normal = loop().normal;
    removeLoop();
    for (LoopPiece& piece : pieces().pieces())
      if (const Fault fault = append(piece, normal)) return fault;
    return {};
  }

 private:
  SolidArray array() const { return {base_, start_, handle_, capacity_}; }
  PolyFace& face() const { return solid().atUnit<PolyFace>(faceUnit_); }
  PolyLoop& loop() const { return solid().atUnit<PolyLoop>(loopUnit_); }
  LoopDivision& division() const { return divisionIn(table_); }
  PieceArea& pieces() { return *reinterpret_cast<PieceArea*>(pieceUnits_.data()); }

  // Counts the caller's first entry, the head and two words for each piece: three pieces need 1 +
  // 4 + 6 = 11 words, and a table too small for them is asked for 111.
  bool reserveTable(int pieceCount) {
    constexpr int kSpareWords = 100;
    const int needed = 1 + LoopDivision::wordsFor(pieceCount);
    return needed <= table_.capacity() || table_.reserve(needed + kSpareWords);
  }

  Fault buildPieces(const platform::PlaneData& plane, const SideFlag* vertexSides) {
    if (!pieceUnits_.resizeUncleared(PieceArea::unitsFor(loop()))) return {5, Status::NoMemory};
    pieces().capacity = word(pieceUnits_.size());

    PackedPolySolid& record = solid();
    // New edges may fill the array from the edge table's first unit up to its capacity, both
    // inclusive: with capacity 100 and the table at unit 91, ten units count, less what the
    // present edges take.
    const int tableWords = (capacity_ - record.edgeTableUnit + 1) * kWordsPerUnit;
    EdgeTableState edges{record.edgeCount, tableWords - cut::kWordsPerEdge * record.edgeCount};
    int error = 0;
    phface(record.vertices().data(), record.vertexCount, vertexSides, record.edges().data(), edges, edgeSides_, loop(),
           loop(), plane, pieces(), pieces(), error);
    // Stored before the error is looked at, so that the record's count matches the table even when
    // phface fails after adding chords.
    cut::setEdgeCount(record, edges.count);
    return error == Status::Ok ? Fault{} : Fault{6, error};
  }

  Fault checkRoom() {
    // Negative at first, because the old loop goes before the pieces arrive.
    int growth = -loop().units;
    for (LoopPiece& piece : pieces().pieces()) growth += piece.loop().units;
    if (face().units + growth >= PackedPolySolid::kMaxCount) return {7, cut::kNoRoom};
    if (solid().units() + growth >= capacity_) return {8, Status::BadTopology};
    return reserveTable(pieces().count) ? Fault{} : Fault{1, Status::NoMemory};
  }

  void removeLoop() {
    // Read before the removal, after which the loop's head is gone. The face's head lies in front
    // of the loop and does not move.
    const int units = loop().units;
    cut::removeUnits(solid(), loopUnit_, units);
    face().units = word(face().units - units);
    --face().loopCount;
  }

  Fault append(LoopPiece& piece, const Vec3& wholeNormal) {
    PolyLoop& source = piece.loop();
    Vec3 normal;
    int status = 0;
    phmoy(solid().vertices().data(), solid().vertexCount, solid().edges().data(), solid().edgeCount, source, source,
          normal.x, normal.y, normal.z, nullptr, status);
    if (status == Status::Ok) {
      // The computed normal may point either way. Its sign is chosen to agree with the whole loop,
      // so that the pieces keep the orientation of the face.
      source.normal = dot(normal, wholeNormal) < 0 ? -normal : normal;
    } else {
      Report::send(status, "PHFAC0T;");
      if (status != kNoUsablePlane) return {3, statusFor(status)};
    }

    // The triangles of an earlier piece may have taken the room that was found for this one.
    if (face().units + source.units >= PackedPolySolid::kMaxCount) return {7, cut::kNoRoom};
    if (!array().reserve(solid().units() + source.units)) return {8, Status::NoMemory};
    // The first unit behind the face as it stands. face().units must grow only after the
    // insertion, or the piece would land beyond its place.
    loopUnit_ = faceUnit_ + face().units;
    cut::insertUnits(solid(), loopUnit_, source.units);
    std::memcpy(static_cast<void*>(&loop()), &source, source.bytes());
    face().units = word(face().units + source.units);
    ++face().loopCount;

    int loopCount = 1;
    // A piece without a usable plane still carries the whole loop's normal. It is put into the
    // face first, because scatri works on a loop of the solid, and is then replaced by triangles.
    if (status == kNoUsablePlane)
      if (const int failure = triangulate(piece.side, loopCount)) return {4, statusFor(failure)};
    return note(loopCount, piece.side);
  }

  int triangulate(SideFlag side, int& triangleCount) {
    const int edgesBefore = solid().edgeCount;
    int units = 0, error = 0;
    if (scatri(base_, base_, start_, handle_, capacity_, loopUnit_, faceUnit_, units, triangleCount, error) != 0)
      return error;
    // Edge n has its flag at n - 1, so edgesBefore is the index of the first edge that the
    // triangles added. They lie within the piece and take its side.
    std::fill(edgeSides_ + edgesBefore, edgeSides_ + solid().edgeCount, side);
    return Status::Ok;
  }

  /// Enters the last loops of the face in the table.
  Fault note(int loopCount, SideFlag side) {
    if (!reserveTable(division().pieceCount + loopCount)) return {1, Status::NoMemory};
    // The newest loops have the highest numbers: with three triangles in a face that now has five
    // loops, these are 3, 4 and 5.
    for (int number : Numbers{face().loopCount - loopCount + 1, face().loopCount}) {
      // Counted first, because pieces() takes its length from pieceCount and back() must be the
      // new entry.
      ++division().pieceCount;
      division().pieces().back() = {number, side};
    }
    return {};
  }

  void* base_;
  // Held by reference, like handle and capacity, so that the caller learns where the solid is and
  // how large its array is after it has grown.
  std::int64_t& start_;
  int& handle_;
  int& capacity_;
  LooseArray<int> table_;
  SideFlag* edgeSides_;
  int faceUnit_ = 0;
  int loopUnit_ = 0;
  WorkArray<std::uint64_t> pieceUnits_;
};

/// At most what dividing a loop adds to its solid: a chord and a piece for each of its corners.
int growthBound(const PolyLoop& loop) { return edgeCountOf(loop) + PieceArea::unitsFor(loop) - loop.units; }

}  // namespace

int phfac0(void* base, void*, std::int64_t& start, int& handle, int& units, int& capacity, const int& face,
           const int& loop, const platform::PlaneData& plane, const SideFlag* vertexSides, SideFlag* edgeSides,
           const void* tableBase, int& tableCapacity, std::int64_t& tableStart, int& tableHandle, int& error) {
  LoopReplacement replacement{base,     start, handle, capacity, {tableBase, tableStart, tableHandle, tableCapacity},
                              edgeSides};
  const Fault fault = replacement.divide(face, loop, plane, vertexSides);
  // Set after a failure too, as the solid may have changed size by then.
  units = replacement.solid().units();
  return Report::icod("PHFAC0", error).finish(fault);
}

int rjflag(SideFlag* loopSides, const LoopDivision& division, const int& index, int& length, const int& loopsBefore,
           const int& faceLoopCount, int& error) {
  const Report report = Report::icod("RJFLAG", error);

  if (division.pieceCount == 0) {
    loopSides[index - 1] = word(division.side);
    return report.ok();
  }
  ScratchArray<SideFlag, 299> sides;
  if (!sides.obtain(division.pieceCount)) return report.failSilently(Status::NoMemory);
  std::transform(division.pieces().begin(), division.pieces().end(), sides.data(),
                 [](const LoopDivision::Piece& piece) { return word(piece.side); });
  return rjfla1(loopSides, index, division.pieceCount, sides.data(), length, loopsBefore, faceLoopCount, error);
}

int rjfla1(SideFlag* loopSides, const int& index, const int& pieceCount, const SideFlag* sides, int& length,
           const int& loopsBefore, const int& faceLoopCount, int& error) {
  const Report report = Report::icod("RJFLA1", error);

  // index counts through the whole solid, so the face's flags end at loopsBefore + faceLoopCount,
  // with the count from before the division.
  const int lastOfFace = loopsBefore + faceLoopCount;
  if (index < 1 || index > lastOfFace || lastOfFace > length || pieceCount < 1)
    return report.fail(1, Status::BadTopology);

  // Closes the gap of the divided loop. With flags a X b | c, index 2 and pieces N P, this gives a
  // b at the front, the next line moves c from the fourth place to the fifth, and the pieces fill
  // in as a b N P | c.
  SideFlag* const pieces = std::copy(loopSides + index, loopSides + lastOfFace, loopSides + index - 1);
  // Must come before the pieces are written, since they may cover the flags of the next faces. The
  // caller provides room for pieceCount - 1 more flags.
  std::memmove(pieces + pieceCount, loopSides + lastOfFace, (length - lastOfFace) * sizeof(SideFlag));
  std::copy_n(sides, pieceCount, pieces);
  length += pieceCount - 1;
  return report.ok();
}

int socpfc(const platform::PlaneData& plane, const SideFlag* vertexSides, void* base, void*, std::int64_t& start,
           int& handle, int& capacity, SideFlag* loopSides, SideFlag* edgeSides, int& loopCount, int& error) {
  const Report report = Report::icod("SOCPFC", error);
  constexpr int kFirstTableCapacity = 100;

  std::int64_t tableStart = 1;
  int tableHandle = 0, tableCapacity = 0;
  LooseArray<int> table{platform::dynar, tableStart, tableHandle, tableCapacity};
  const ScopeExit releaseTable{[&] { releaseLooseArray(tableHandle); }};
  if (!table.reserve(kFirstTableCapacity)) return report.fail(4, Status::NoMemory);
  std::fill_n(table.data(), tableCapacity, 0);
  table.data()[0] = tableCapacity;

  SolidArray array{base, start, handle, capacity};
  const int faceCount = sonbfc(array.solid(), loopCount);
  int faceUnit = array.solid().firstFaceUnit();
  // Looked up at each use. The unit stays valid while this face is worked on, because changes to
  // it happen behind its head.
  const auto face = [&]() -> const PolyFace& { return array.solid().atUnit<PolyFace>(faceUnit); };

  int loopsBefore = 0;
  for (int faceNumber : oneTo(faceCount)) {
    // A divided loop gives its number to the next one; its pieces, which all have a side, come last.
    for (int loop = 1; loop <= face().loopCount;) {
      const int index = loopsBefore + loop;
      if (SideFlag& side = loopSides[index - 1]; side != PlaneSide::OnPlane) {
        // The loop is passed over in the same step, so the new flag is not mistaken for a request
        // to divide it.
        if (side == PlaneSide::Crossing) side = PlaneSide::OnPlane;
        ++loop;
        continue;
      }
      // Taken before phfac0 changes the count, because the flags are still laid out for the old
      // one.
      const int faceLoopCount = face().loopCount;
      int units = array.solid().units();
      // phfac0 fails rather than grow the array for flat pieces, so room is made here. A loop of
      // ten edges may need 10 + 2 + 60 = 72 more units. An eighth of the present size is added on
      // top, to make moves rarer.
      if (const int needed = units + growthBound(face().loops().nth(loop));
          needed > capacity && !array.reserve(needed + units / 8))
        return report.fail(4, Status::NoMemory);
      if (phfac0(base, base, start, handle, units, capacity, faceNumber, loop, plane, vertexSides, edgeSides,
                 platform::dynar, tableCapacity, tableStart, tableHandle, error) != 0)
        return report.fail(5);
      if (rjflag(loopSides, divisionIn(table), index, loopCount, loopsBefore, faceLoopCount, error) != 0)
        return report.fail(7);
      if (divisionIn(table).pieceCount == 0) ++loop;
    }
    // Both steps use the new sizes of the face, as the flags and the units behind it have already
    // shifted.
    loopsBefore += face().loopCount;
    faceUnit += face().units;
  }
  return report.ok();
}

}  // namespace yelt
