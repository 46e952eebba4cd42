// The pieces into which a plane divides one loop, none of whose edges crosses it. The solid only gains the chords.
#pragma once

#include <cstdint>

#include "faceted/cut/sides.h"
#include "faceted/triangulation/contours.h"
#include "platform/maths.h"

namespace yelt {

/// A loop record that has the attribute, group and normal of the loop that was divided.
struct LoopPiece : InPlaceRecord<LoopPiece> {
  std::int16_t units;  ///< this head included
  SideFlag side;
  std::int16_t spare[2];

  int bytes() const { return units * kUnitBytes; }
  PolyLoop& loop() { return *atByteOffset<PolyLoop>(this, sizeof *this); }
};

/// The head of the caller's area that takes the pieces.
struct PieceArea : InPlaceRecord<PieceArea> {
  std::int16_t capacity;  ///< in units; set by the caller
  std::int16_t nextUnit;
  SideFlag side;  ///< of a loop that is not divided
  std::int16_t count;

  /// Enough for the pieces of any loop, as far as the format can hold them.
  static int unitsFor(const PolyLoop& loop);

  RecordRange<LoopPiece> pieces() { return {atByteOffset<LoopPiece>(this, sizeof *this), count}; }
};

struct EdgeTableState {
  int count;
  int wordsLeft;  ///< the room behind the table
};

/// Finds the side of a loop or, where it has none, builds its pieces. Chords are appended to the edges and flagged
/// OnPlane. Errors: 203 a run of fewer than three edges, 301 an edge crosses the plane, 250 no room, 23 no division.
YELT_ROUTINE int phface(const Vec3* vertices, const int& vertexCount, const SideFlag* vertexSides, PolyEdge* edges,
                        EdgeTableState& edgeState, SideFlag* edgeSides, const PolyLoop& loop, const PolyLoop&,
                        const platform::PlaneData& plane, PieceArea& pieces, PieceArea&, int& error);

/// The two pieces of a loop that meets the plane in just two vertices of its outer boundary: the negative one first.
YELT_ROUTINE int phfac1(const SideFlag* vertexSides, PolyEdge* edges, EdgeTableState& edgeState, SideFlag* edgeSides,
                        const PolyLoop& loop, const Vec3& normal, const PairList& pairs, const RunSlot* runs,
                        const int& firstVertex, const int& secondVertex, PieceArea& pieces, PieceArea&, int& error);

/// The pieces of any loop: a chord joins neighbours along the plane's trace wherever the stretch between them is
/// inside.
YELT_ROUTINE int phfac2(const Vec3* vertices, const int& vertexCount, const SideFlag* vertexSides, PolyEdge* edges,
                        EdgeTableState& edgeState, SideFlag* edgeSides, const PolyLoop& loop, const PolyLoop&,
                        const RunSlot* runs, const PairList& pairs, const platform::PlaneData& plane, PieceArea& pieces,
                        PieceArea&, int& error);

}  // namespace yelt
