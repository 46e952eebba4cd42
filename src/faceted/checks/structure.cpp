/*
 * Walks a packed solid by the lengths and counts stored in its own records and returns the first
 * disagreement as an error number. The walk goes down from faces to loops to runs, and `unit_`
 * moves along with it, so that after a failure it tells where the check stopped. Numbers out of
 * range and padding that is not zero are only noted, and the walk goes on. The same walk serves
 * the reported check and, with gaps allowed, a silent test for code that is about to read the
 * faces.
 */
#include "faceted/checks/structure.h"

#include <algorithm>

#include "support/report.h"

namespace yelt {
namespace {

using namespace StructureError;

constexpr int kMostRecords = PackedPolySolid::kMaxCount - 1;

enum class Gaps { AreErrors, AreAllowed };

// An empty range counts as clear, so a record that is filled exactly has no dirty padding.
bool isClear(const std::int16_t* first, const void* end) {
  return std::all_of(first, static_cast<const std::int16_t*>(end), [](int word) { return word == 0; });
}

/// Each check returns a StructureError or 0, and leaves `unit_` where it stopped. It reads a record only after the
/// length of what holds the record has been found sound.
class StructureCheck {
 public:
  StructureCheck(const PackedPolySolid& solid, Gaps gaps) : solid_(solid), gapsAreErrors_(gaps == Gaps::AreErrors) {}

  int stopUnit() const { return unit_; }
  const StructureContext& context() const { return context_; }

  int checkAll() {
    constexpr int kSmallestFaceUnits = PolyFace::kHeadUnits + PolyLoop::kHeadUnits;
    if (solid_.vertexCount < 1) return NoVertices;
    if (solid_.faceCount < 1) return NoFaces;
    if (solid_.edgeCount < 1) return NoEdges;
    // A failed count leaves the stop at unit 1, a lack of room at unit 2.
    unit_ = 2;
    if (solid_.edgeTableUnit <= solid_.firstFaceUnit() + kSmallestFaceUnits) return NoRoomForFaces;
    if (const int error = checkFaces()) return error;
    checkEdgeTable();
    return 0;
  }

  int checkFaces() {
    unit_ = solid_.firstFaceUnit();
    for (face_ = 1; face_ <= solid_.faceCount; ++face_) {
      if (const int error = checkFace()) {
        context_.face = face_;
        return error;
      }
    }
    // No face was let past the edge table, so a smaller `unit_` means unused units before it.
    return gapsAreErrors_ && unit_ < solid_.edgeTableUnit ? GapAfterFaces : 0;
  }

 private:
  int checkFace() {
    const PolyFace& face = solid_.atUnit<PolyFace>(unit_);
    if (face.units < PolyFace::kHeadUnits) return FaceTooShort;
    // With the edge table at unit 40 and the face at 30, a length of 10 fits and 11 overruns.
    if (face.units > solid_.edgeTableUnit - unit_) return FaceOverruns;
    if (face.loopCount < 0 || face.loopCount > kMostRecords) return BadLoopCount;

    const int end = unit_ + face.units;
    unit_ += PolyFace::kHeadUnits;
    for (loop_ = 1; loop_ <= face.loopCount; ++loop_) {
      if (const int error = checkLoop(end)) {
        context_.loop = loop_;
        return error;
      }
    }
    if (gapsAreErrors_ && unit_ < end) return GapAfterLoops;
    // Goes on from the stated length and not from the last loop, which skips a gap where gaps are
    // allowed.
    unit_ = end;
    return 0;
  }

  // After its head a loop holds runs, each a count word and that many edge numbers. `used` counts
  // the words passed since the loop's start, so a run is found only through the counts of those
  // before it.
  int checkLoop(int faceEnd) {
    const int first = unit_;
    const PolyLoop& loop = solid_.atUnit<PolyLoop>(first);
    if (loop.units < PolyLoop::kHeadUnits) return LoopTooShort;
    if (loop.units > faceEnd - first) return LoopOverruns;
    if (loop.runCount < 0 || loop.runCount > kMostRecords) return BadRunCount;

    const std::int16_t* words = &loop.units;
    const int wordCount = loop.units * kWordsPerUnit;
    int used = PolyLoop::kHeadUnits * kWordsPerUnit;
    for (int run : oneTo(loop.runCount)) {
      unit_ = first + used / kWordsPerUnit;
      const int edgeCount = words[used];
      // The count word takes a place too, so the last edge number is at word `used + edgeCount`:
      // with 16 words and 8 used, 7 edges fit and 8 overrun.
      if (edgeCount < 0 || used + edgeCount >= wordCount) {
        context_.run = run;
        return edgeCount < 0 ? BadEdgeCount : RunOverruns;
      }
      noteBadEdges({words + used + 1, edgeCount}, run);
      used += edgeCount + 1;
    }

    unit_ = first + used / kWordsPerUnit;
    // Lengths are stated in whole units, so less than a unit left over is padding, and more is a
    // gap.
    if (gapsAreErrors_ && wordCount - used >= kWordsPerUnit) return GapAfterRuns;
    if (!isClear(words + used, words + wordCount)) {
      context_.dirtyFace = face_;
      context_.dirtyLoop = loop_;
    }
    unit_ = first + loop.units;
    return 0;
  }

  // A bad number does not upset the run's length, so the walk can go on. Each hit overwrites the
  // one before.
  void noteBadEdges(Table<const std::int16_t> edges, int run) {
    for (int position : edges.numbers()) {
      if (edges[position] >= 1 && edges[position] <= solid_.edgeCount) continue;
      context_.face = face_;
      context_.loop = loop_;
      context_.run = run;
      context_.badEdgePosition = position;
    }
  }

  void checkEdgeTable() {
    const Table<const PolyEdge> edges = solid_.edges();
    for (int number : edges.numbers()) {
      const auto [a, b, mark] = edges[number];
      if (!solid_.vertices().has(a) || !solid_.vertices().has(b) || mark < 0 || mark > PolyEdge::kMaxMark)
        context_.badEdgeEntry = number;
    }
    context_.dirtyEdgeTable =
        !isClear(reinterpret_cast<const std::int16_t*>(edges.end()), &solid_.atUnit<std::byte>(solid_.units() + 1));
    unit_ = solid_.unitOf(edges.end());
  }

  const PackedPolySolid& solid_;
  bool gapsAreErrors_;
  StructureContext context_;
  int unit_ = 1;
  int face_ = 0;
  int loop_ = 0;
};

}  // namespace

void soveco(const PackedPolySolid& solid, const PackedPolySolid&, int& error) {
  int stopUnit = 0, anomaly = 0;
  StructureContext context;
  sovec2(solid, solid, stopUnit, context, error, anomaly);
}

void sovec2(const PackedPolySolid& solid, const PackedPolySolid&, int& stopUnit, StructureContext& context, int& error,
            int& anomaly) {
  StructureCheck check{solid, Gaps::AreErrors};
  error = check.checkAll();
  stopUnit = check.stopUnit();
  context = check.context();
  // Loops, positions and entries are numbered from 1, so any value but 0 means that the anomaly
  // was met. Only errors are reported.
  anomaly = context.badEdgePosition || context.dirtyLoop || context.badEdgeEntry || context.dirtyEdgeTable;
  if (error != 0) Report::send(error, "SOVECO;");
}

// A face count below 1 also gives true, as the walk then takes no step; checkCounts tests for that
// itself.
bool facesCanBeWalked(const PackedPolySolid& solid) {
  return solid.vertexCount >= 0 && solid.edgeCount >= 1 && solid.edgeTableUnit >= solid.firstFaceUnit() &&
         StructureCheck{solid, Gaps::AreAllowed}.checkFaces() == 0;
}

}  // namespace yelt
