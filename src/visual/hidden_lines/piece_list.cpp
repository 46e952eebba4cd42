/*
 * Checks that a list's pieces lie within their block by stepping from head to head, each head
 * giving the size to skip, before a list is handed out.
 */
#include "visual/hidden_lines/piece_list.h"

namespace yelt::hlr {
namespace {

bool piecesFit(BlockView room, int count) {
  BlockReader reader{room};
  for (int n = 0; n < count && reader.ok(); ++n)
    if (const auto* piece = reader.take(sizeof(HlrPieceRecord)).record<HlrPieceRecord>())
      reader.skip(std::int64_t{piece->solidUnits} * kUnitBytes);
  // A negative count never enters the loop, so it needs its own test.
  return count >= 0 && reader.ok();
}

}  // namespace

HlrPieceList* HlrPieceList::in(BlockView block) {
  auto* list = block.record<HlrPieceList>();
  if (!list) return nullptr;
  if (list->trailerUnit == 0) return piecesFit(block.from(kUnitBytes), list->faceCount) ? list : nullptr;

  const std::int64_t trailerStart = (std::int64_t{list->trailerUnit} - 1) * kUnitBytes;
  // Order matters: `polylineCount` reads the trailer, which must first be known to lie inside.
  // With `trailerUnit` 11 the trailer starts at byte 80.
  const bool fits = block.holds(trailerStart, kUnitBytes) &&
                    piecesFit(block.part(kUnitBytes, trailerStart - kUnitBytes), list->faceCount) &&
                    piecesFit(block.from(trailerStart + kUnitBytes), list->polylineCount());
  return fits ? list : nullptr;
}

const PolyFace* wireFaceAt(const WorkArrayDescriptor& view, int edgeCount) {
  return PolyFace::in(blockAt(view).from(sizeof(PackedPolySolid)), edgeCount);
}

}  // namespace yelt::hlr
