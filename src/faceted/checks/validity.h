// Whether a packed solid is a sound body: the graded check and its topological sub-checks. Results are 0 when sound,
// and 1 for a level, mode or check set that does not exist.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

/// What kind of body is expected.
namespace CheckLevel {
inline constexpr int ClosedSolid = 1;
inline constexpr int OpenShell = 2;
inline constexpr int OpenChains = 3;
}  // namespace CheckLevel

namespace CheckMode {
inline constexpr int Quick = 1;
inline constexpr int Thorough = 2;
}  // namespace CheckMode

/// Runs the sub-checks until one fails, and reports its result plus its offset: box 50, counts 100, edges 150, chains
/// 200, valence 250, planes 300, coincidence 350, orientation 400. Result 2 is a bad mode or lack of memory. `context`
/// takes five integers. The solid ends as it was, and nothing is read beyond the length that its head states.
YELT_ROUTINE void soveto(PackedPolySolid& solid, const int& level, const int& mode, int& longestRun, int& valence,
                         int* context, int& result);

/// The stored box: 2 inverted, 5 too flat for a closed solid; when thorough, 3 no vertices to compare it with, 4 too
/// small, 6 too wide.
YELT_ROUTINE void sovet1(const PackedPolySolid& solid, const int& mode, const int& level, int& result);

/// The counts: too few 2 vertices, 3 edges, 4 edges in the run at face, loop and run `context[0..2]`, 5 usable loops.
YELT_ROUTINE void sovet2(const PackedPolySolid& solid, const int& level, int* context, int& result);

/// The loops that pass an edge, from a to b and from b to a.
struct EdgePasses {
  struct Pass {
    std::int16_t face;
    std::int16_t loop;
    bool operator==(const Pass&) const = default;
  };
  Pass forward;
  Pass backward;
};
static_assert(sizeof(EdgePasses) == 8);

/// Chains and the use of edges, with one entry of `work` for each edge. It reports its own failures.
///   2  both passes in one loop: face, loop and edge in `context`
///   3  a broken chain or an edge number out of range: face, loop, run, edge and previous edge
///   4  an unused edge, 5 an open edge of a closed solid, 6 a third pass, 7 two passes one way: the edge
/// With 7, `loopUnit` names the loop of the second pass.
YELT_ROUTINE void sovet3(const PackedPolySolid& solid, const PolyEdge* edges, const int& level, EdgePasses* work,
                         int& longestRun, int& loopUnit, int* context, int& result);

namespace EdgeChecks {
inline constexpr int Degenerate = 1;
inline constexpr int Duplicates = 2;
inline constexpr int All = 3;
}  // namespace EdgeChecks

/// The edge table: 4 vertices out of range, 2 edges from a vertex to itself, 3 edges between the same two vertices.
/// The ten integers of `context` take their count, then the first of them.
YELT_ROUTINE void sovet4(const PackedPolySolid& solid, const int& checks, int* context, int& result);

}  // namespace yelt
