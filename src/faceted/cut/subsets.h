// Takes things out of a packed solid, which stays compact and well formed. Counts and positions are trusted.
// Where the solid is passed more than once it is the same record, named once for each width of word.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

/// Drops the edges that no loop uses. `newNumbers` takes, for each old edge, its new number or 0.
YELT_ROUTINE void soelba(int* newNumbers, PackedPolySolid& solid, PackedPolySolid&);

/// Drops the vertices that no edge uses. `newNumbers` takes, for each old vertex, its new number or 0.
YELT_ROUTINE void soelpt(int* newNumbers, PackedPolySolid& solid, PackedPolySolid&, PackedPolySolid&);

/// Copies the loops whose entry of `selection` (one for each loop, in record order) equals `value`, with the edges and
/// vertices that they need. Every face stays, if need be empty. `target` needs room for the whole of `source`.
YELT_ROUTINE int soelfc(const PackedPolySolid& source, const std::int16_t* selection, const std::int16_t& value,
                        PackedPolySolid& target, int& units, int& error);

/// Removes a loop, and its face too when that has no other: `emptied` is then 0xFF, and otherwise 0.
YELT_ROUTINE void soelfa(const int& faceUnit, const int& loopUnit, PackedPolySolid& solid, PackedPolySolid&,
                         PackedPolySolid&, std::uint8_t& emptied);

/// Removes one edge number from its run. The positions are those of an EdgeUse.
YELT_ROUTINE void soelbr(const int& faceUnit, const int& loopUnit, const int& runWord, const int& edgeWord,
                         PackedPolySolid& solid, PackedPolySolid&, PackedPolySolid&);

/// Replaces one mark by another in the first `count` edges. A negative count clears the low byte of every mark instead.
YELT_ROUTINE void somrbr(const int& oldMark, const int& newMark, const int& count, PolyEdge* edges);

}  // namespace yelt
