// The blocks that only the class layer reads, and how it answers for a block that is not as it should be.
#pragma once

#include <cstdint>

#include "support/block_view.h"

namespace yelt {

namespace Block {
inline constexpr int LayerFilter = 21;  ///< of a macro primitive
inline constexpr int SkinKind = 31;
inline constexpr int Name = 110;
inline constexpr int ImportedFaceCount = 196;
inline constexpr int SurfaceCounts = 205;
inline constexpr int FaceMap = 206;
inline constexpr int Publication = 247;
}  // namespace Block

namespace Status {
inline constexpr int BadDefinition = 506;  ///< a block is absent or of the wrong length, or parents are missing
}

inline bool hasContent(BlockView block) { return block.bytes() > 0; }

/// What the host's block reader answered for a block without content: 1 when it is missing, 0 when it is only empty.
inline int readerStatus(BlockView block) { return block ? 0 : 1; }

/// One node of the tree that a workspace or a void keeps in its block 11, in prefix order. A macro's own block 11 holds
/// HistoryNodeRecords instead, which have a kind word where these have the face count.
struct MacroRecord {
  std::int16_t size;  ///< in records, this one and all those below it
  std::int16_t childCount;
  std::int16_t faceCount;
  std::int16_t unused;
  std::int32_t storedNumber;  ///< of its element
  std::int32_t numbering[3];
};
static_assert(sizeof(MacroRecord) == 24);

}  // namespace yelt
