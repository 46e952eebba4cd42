// Whether the counts, lengths and numbers of a packed solid agree, so that it can be walked.
#pragma once

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

/// What the structure check finds wrong, in the order in which it looks.
namespace StructureError {
inline constexpr int NoVertices = 1;
inline constexpr int NoFaces = 2;
inline constexpr int NoEdges = 3;
inline constexpr int NoRoomForFaces = 4;
inline constexpr int FaceTooShort = 5;
inline constexpr int FaceOverruns = 6;
inline constexpr int BadLoopCount = 7;
inline constexpr int LoopTooShort = 8;
inline constexpr int LoopOverruns = 9;
inline constexpr int BadRunCount = 10;
inline constexpr int BadEdgeCount = 11;
inline constexpr int RunOverruns = 12;
inline constexpr int GapAfterRuns = 13;
inline constexpr int GapAfterLoops = 14;
inline constexpr int GapAfterFaces = 15;
}  // namespace StructureError

/// Where the check failed, and the last of each anomaly that it met. An anomaly is no error.
struct StructureContext {
  int face = 0;  ///< of the error, or of the edge number out of range
  int loop = 0;
  int run = 0;
  int badEdgePosition = 0;  ///< within its run
  int dirtyFace = 0;        ///< the loop whose last unit is not filled up with zeros
  int dirtyLoop = 0;
  int badEdgeEntry = 0;  ///< with a vertex or a mark out of range
  int dirtyEdgeTable = 0;

  bool operator==(const StructureContext&) const = default;
};

/// Gives a StructureError or 0. It reads nothing beyond the length that the record's head states.
YELT_ROUTINE void soveco(const PackedPolySolid& solid, const PackedPolySolid& sameSolid, int& error);

/// The same check, which also tells at which unit it stopped and what it saw.
YELT_ROUTINE void sovec2(const PackedPolySolid& solid, const PackedPolySolid& sameSolid, int& stopUnit,
                         StructureContext& context, int& error, int& anomaly);

/// Whether every face, loop and run lies within what holds it. Gaps do no harm. It reports nothing.
bool facesCanBeWalked(const PackedPolySolid& solid);

}  // namespace yelt
