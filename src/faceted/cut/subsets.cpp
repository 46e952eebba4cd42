#include "faceted/cut/subsets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "faceted/cut/record_edits.h"
#include "support/report.h"
#include "support/status.h"
#include "support/work_array.h"

namespace yelt {
namespace {

/// Visits every edge number in the loops, of either sign, with any that stand after a loop's last run.
template <class Visit>
void forEachEdgeNumber(PackedPolySolid& solid, Visit visit) {
  // A visit changes numbers in the loops, never the head, so the count of edges is read once.
  const int edgeCount = solid.edgeCount;
  const auto visitAll = [&](Table<std::int16_t> numbers) {
    for (std::int16_t& number : numbers)
      if (const int edge = std::abs(number); edge >= 1 && edge <= edgeCount) visit(number);
  };
  for (PolyFace& face : solid.faces())
    for (PolyLoop& loop : face.loops()) {
      // A loop of one run that its record holds: its edges and the filler after them are all the words after the
      // run's count, in one stretch.
      constexpr int kCountWord = cut::kLoopHeadWords + 1;
      const Table<std::int16_t> words = cut::wordsOf(loop);
      if (loop.runCount == 1 && words.size() >= kCountWord) {
        if (const int count = words[kCountWord]; count >= 0 && count <= words.size() - kCountWord) {
          visitAll(words.slice(kCountWord + 1, words.size() - kCountWord));
          continue;
        }
      }
      // The filler starts after the words that the head and the runs take, counted on the way.
      int used = cut::kLoopHeadWords + loop.runCount;
      for (PolyRun& run : loop.runs()) {
        visitAll(run.edges());
        used += run.edgeCount;
      }
      visitAll(words.slice(used + 1, words.size() - used));
    }
}

/// Closes up the entries whose number is not 0, gives them their new numbers and counts them.
template <class Entry>
int closeUp(Table<Entry> entries, Table<int> numbers) {
  int kept = 0;
  for (int n : entries.numbers()) {
    if (numbers[n] == 0) continue;
    numbers[n] = ++kept;
    if (kept != n) entries[kept] = entries[n];
  }
  return kept;
}

/// Copies units to a place in `target`, and gives the unit after them.
int copyUnits(const void* source, int units, PackedPolySolid& target, int unit) {
  std::memcpy(&target.atUnit<std::byte>(unit), source, std::size_t{kUnitBytes} * units);
  return unit + units;
}

}  // namespace

void soelba(int* newNumbers, PackedPolySolid& solid, PackedPolySolid&) {
  const Table<int> numbers{newNumbers, solid.edgeCount};
  std::fill(numbers.begin(), numbers.end(), 0);
  forEachEdgeNumber(solid, [&](int edge) { numbers[std::abs(edge)] = 1; });

  const int kept = closeUp(solid.edges(), numbers);
  if (kept == solid.edgeCount) return;
  forEachEdgeNumber(solid, [&](std::int16_t& edge) { edge = word(edge < 0 ? -numbers[-edge] : numbers[edge]); });
  solid.edges()[kept + 1] = {};
  solid.edgeCount = word(kept);
}

void soelpt(int* newNumbers, PackedPolySolid& solid, PackedPolySolid&, PackedPolySolid&) {
  const Table<int> numbers{newNumbers, solid.vertexCount};
  std::fill(numbers.begin(), numbers.end(), 0);
  for (const PolyEdge& edge : solid.edges()) numbers[edge.a] = numbers[edge.b] = 1;

  const int kept = closeUp(solid.vertices(), numbers);
  if (kept == solid.vertexCount) return;
  const int oldFirstFaceUnit = solid.firstFaceUnit();
  solid.vertexCount = word(kept);
  cut::removeUnits(solid, solid.firstFaceUnit(), oldFirstFaceUnit - solid.firstFaceUnit());
  for (PolyEdge& edge : solid.edges()) edge = {word(numbers[edge.a]), word(numbers[edge.b]), edge.mark};
}

int soelfc(const PackedPolySolid& source, const std::int16_t* selection, const std::int16_t& value,
           PackedPolySolid& target, int& units, int& error) {
  const Report report = Report::icod("SOELFC", error);

  int next = copyUnits(&source, source.firstFaceUnit() - 1, target, 1);
  for (const PolyFace& face : source.faces()) {
    auto& copy = target.atUnit<PolyFace>(next);
    next = copyUnits(&face, PolyFace::kHeadUnits, target, next);
    copy.loopCount = 0;
    for (const PolyLoop& loop : face.loops()) {
      if (*selection++ != value) continue;
      next = copyUnits(&loop, loop.units, target, next);
      ++copy.loopCount;
    }
    copy.units = word(next - target.unitOf(&copy));
  }
  target.edgeTableUnit = next;
  copyUnits(source.edges().data(), PackedPolySolid::edgeTableUnits(source.edgeCount), target, next);

  WorkArray<int> newNumbers;
  if (!newNumbers.resizeUncleared(std::max(source.edgeCount, source.vertexCount)))
    return report.fail(1, Status::NoMemory);
  soelba(newNumbers.data(), target, target);
  soelpt(newNumbers.data(), target, target, target);
  units = target.units();
  return report.ok();
}

void soelfa(const int& faceUnit, const int& loopUnit, PackedPolySolid& solid, PackedPolySolid&, PackedPolySolid&,
            std::uint8_t& emptied) {
  auto& face = solid.atUnit<PolyFace>(faceUnit);
  const int loopUnits = solid.atUnit<PolyLoop>(loopUnit).units;
  cut::removeUnits(solid, loopUnit, loopUnits);
  face.units = word(face.units - loopUnits);

  emptied = --face.loopCount == 0 ? 0xFF : 0;
  if (!emptied) return;
  cut::removeUnits(solid, faceUnit, face.units);
  --solid.faceCount;
}

void soelbr(const int& faceUnit, const int& loopUnit, const int& runWord, const int& edgeWord, PackedPolySolid& solid,
            PackedPolySolid&, PackedPolySolid&) {
  cut::removeFromRun(solid, {faceUnit, loopUnit, runWord, edgeWord});
}

void somrbr(const int& oldMark, const int& newMark, const int& count, PolyEdge* edges) {
  for (PolyEdge& edge : Table<PolyEdge>{edges, std::abs(count)}) {
    if (count < 0) {
      edge.mark = word(edge.mark & ~0xFF);
    } else if (edge.mark == oldMark) {
      edge.mark = word(newMark);
    }
  }
}

}  // namespace yelt
