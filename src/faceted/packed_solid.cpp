#include "faceted/packed_solid.h"

namespace yelt {
namespace {

/// Takes the next face or loop record, and gives what follows its head; none when it does not fit.
template <class Record>
BlockView takeRecord(BlockReader& reader, const Record*& record) {
  record = reader.take(sizeof(Record)).record<Record>();
  return record ? reader.take(record->bytes() - static_cast<int>(sizeof(Record))) : BlockView{};
}

/// The runs are read straight from their words: a loop record is short, and the checks of a reader would cost more
/// than the edge numbers themselves.
bool runsFit(Table<const std::int16_t> words, int runCount, int edgeCount) {
  int next = 1;
  for (int run = 0; run < runCount; ++run) {
    if (!words.has(next)) return false;
    const int count = words[next++];
    if (count < 0 || count > words.size() - next + 1) return false;
    for (int edge : words.slice(next, count))
      if (edge < 1 || edge > edgeCount) return false;
    next += count;
  }
  return runCount >= 0;
}

bool loopsFit(BlockView room, int loopCount, int edgeCount) {
  std::int64_t offset = 0;
  for (int n = 0; n < loopCount; ++n) {
    const PolyLoop* loop = room.record<PolyLoop>(offset);
    if (!loop) return false;
    const int runWords = (loop->bytes() - static_cast<int>(sizeof(PolyLoop))) / static_cast<int>(sizeof(std::int16_t));
    if (runWords < 0) return false;
    const Table<const std::int16_t> words =
        room.table<const std::int16_t>(offset + std::int64_t{sizeof(PolyLoop)}, runWords);
    if (words.size() != runWords || !runsFit(words, loop->runCount, edgeCount)) return false;
    offset += loop->bytes();
  }
  return loopCount >= 0;
}

bool facesFit(BlockView room, int faceCount, int edgeCount) {
  BlockReader reader{room};
  for (int n = 0; n < faceCount; ++n) {
    const PolyFace* face = nullptr;
    const BlockView loops = takeRecord(reader, face);
    if (!loops || !loopsFit(loops, face->loopCount, edgeCount)) return false;
  }
  return reader.ok();
}

}  // namespace

PolyFace* PolyFace::in(BlockView block, int edgeCount) {
  return facesFit(block, 1, edgeCount) ? block.record<PolyFace>() : nullptr;
}

PackedPolySolid* PackedPolySolid::in(BlockView block) {
  auto* solid = block.record<PackedPolySolid>();
  if (!solid || solid->vertexCount < 0 || solid->faceCount < 0 || solid->edgeCount < 0) return nullptr;

  const std::int64_t facesStart = (std::int64_t{solid->firstFaceUnit()} - 1) * kUnitBytes;
  const std::int64_t edgesStart = (std::int64_t{solid->edgeTableUnit} - 1) * kUnitBytes;
  if (!block.holds(edgesStart, std::int64_t{edgeTableUnits(solid->edgeCount)} * kUnitBytes)) return nullptr;
  if (!facesFit(block.part(facesStart, edgesStart - facesStart), solid->faceCount, solid->edgeCount)) return nullptr;

  for (const PolyEdge& edge : solid->edges())
    if (!solid->vertices().has(edge.a) || !solid->vertices().has(edge.b)) return nullptr;
  return solid;
}

}  // namespace yelt
