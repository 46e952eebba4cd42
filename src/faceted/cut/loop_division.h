// Replaces the loops that a plane crosses by their pieces, in place, and keeps the loops' flags in step.
#pragma once

#include <cstdint>

#include "faceted/cut/sides.h"
#include "platform/maths.h"

namespace yelt {

/// What became of a loop. Its pieces follow this head.
struct LoopDivision : InPlaceRecord<LoopDivision> {
  struct Piece {
    int loop;  ///< within the face
    int side;
  };

  int loop;
  int face;
  int pieceCount;  ///< 0 when the loop stays whole
  union {
    int side;  ///< of a whole loop
    int edgesAdded;
  };

  static constexpr int wordsFor(int pieces) { return 4 + 2 * pieces; }

  Table<Piece> pieces() { return {atByteOffset<Piece>(this, sizeof *this), pieceCount}; }
  Table<const Piece> pieces() const { return {atByteOffset<Piece>(this, sizeof *this), pieceCount}; }
};

/// Divides one loop of the solid at unit `start` of `base`. The pieces become the last loops of the face; one that is
/// not flat is cut into triangles, for which the solid's array may grow. Otherwise the solid must stay below `capacity`
/// (89) and the face below 32767 units (250). The LoopDivision is written after the first entry of the 32-bit work
/// array `table`, which grows as needed.
YELT_ROUTINE int phfac0(void* base, void*, std::int64_t& start, int& handle, int& units, int& capacity, const int& face,
                        const int& loop, const platform::PlaneData& plane, const SideFlag* vertexSides,
                        SideFlag* edgeSides, const void* tableBase, int& tableCapacity, std::int64_t& tableStart,
                        int& tableHandle, int& error);

/// Updates the loops' flags, of which there are `length`, after the division of loop `index`. Its face had
/// `faceLoopCount` loops, after `loopsBefore` others.
YELT_ROUTINE int rjflag(SideFlag* loopSides, const LoopDivision& division, const int& index, int& length,
                        const int& loopsBefore, const int& faceLoopCount, int& error);
/// The same for a loop that was replaced by pieces with the given sides.
YELT_ROUTINE int rjfla1(SideFlag* loopSides, const int& index, const int& pieceCount, const SideFlag* sides,
                        int& length, const int& loopsBefore, const int& faceLoopCount, int& error);

/// Divides every loop that is flagged OnPlane, growing the solid's array as needed, and counts the loops.
YELT_ROUTINE int socpfc(const platform::PlaneData& plane, const SideFlag* vertexSides, void* base, void*,
                        std::int64_t& start, int& handle, int& capacity, SideFlag* loopSides, SideFlag* edgeSides,
                        int& loopCount, int& error);

}  // namespace yelt
