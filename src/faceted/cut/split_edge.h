// Splits an edge of a packed solid at a new vertex, in place.
//
// The edge (a, b) becomes (a, v), and a new last edge (v, b) with the same mark enters the runs beside it. The record
// must have room for kUnitsPerSplit more units. `edge` takes the new edge's number. `loops` holds the two loops that
// use the edge, with face 0 for none. Errors: 250 a count or length would pass 32767, 401 a run does not chain.
#pragma once

#include <cstdint>

#include "faceted/walkers.h"

namespace yelt {

/// A vertex, an edge, and a word in each of two loops.
inline constexpr int kUnitsPerSplit = 6;

/// Finds the loops itself, and tests the point first: one that coincides with an end of the edge changes nothing.
/// Errors: 101 the edge has no length, 102 the point is off its line, 103 the point is beyond its ends.
YELT_ROUTINE int plyapt(PackedPolySolid& solid, PackedPolySolid&, int& edge, const Vec3& point, LoopPlace* loops,
                        int& error);
/// Tests the point, and is told the loops.
YELT_ROUTINE int plyap1(PackedPolySolid& solid, PackedPolySolid&, int& edge, const Vec3& point, const LoopPlace* loops,
                        int& error);
/// Trusts the point, and gives the new edge the old one's entry of `edgeValues`.
YELT_ROUTINE int plyap2(PackedPolySolid& solid, PackedPolySolid&, int& edge, const Vec3& point, const LoopPlace* loops,
                        std::uint64_t* edgeValues, int& error);
/// Refers to the next vertex number without adding that vertex, which the caller supplies.
YELT_ROUTINE int plyap3(PackedPolySolid& solid, PackedPolySolid&, int& edge, const void*, const void*,
                        const LoopPlace* loops, int& error);
/// Trusts the point.
YELT_ROUTINE int plyap4(PackedPolySolid& solid, PackedPolySolid&, int& edge, const void*, const void*,
                        const Vec3& point, const LoopPlace* loops, int& error);

struct EdgeSplit {
  int a, b, mark;  ///< the edge as it was
  int vertex;
  int oldEnds[2];  ///< (a, vertex)
  int newEnds[2];  ///< (vertex, b)
  int newEdge;
};

/// Puts the new edge of a split before or after one use of the old one, as the run travels. The positions are those of
/// an EdgeUse. Errors, not reported: 250, and 1 when neither neighbour touches the edge.
YELT_ROUTINE int plcb2f(PackedPolySolid& solid, PackedPolySolid&, const int& faceUnit, const int& loopUnit,
                        const int& runWord, const int& edgeWord, const EdgeSplit& split, int& error);

}  // namespace yelt
