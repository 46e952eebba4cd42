// The geometric sub-checks of the graded check, for a solid whose counts and chains are sound. They report nothing.
// Unless stated, `context` takes ten integers, and result 1 is a mode or check set that does not exist.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

struct VertexEdges {
  std::int32_t count;
  std::int16_t firstTwo[2];
};
static_assert(sizeof(VertexEdges) == 8);

namespace ValenceChecks {
inline constexpr int AlsoSuperfluous = 1;
inline constexpr int CountsOnly = 2;
}  // namespace ValenceChecks

/// The edges at each vertex, with one entry of `work` for each vertex; `valence` takes the most. Result 3: a vertex
/// out of range; 4: a vertex whose only two neighbours coincide; 5: vertices without an edge (`context`: their count
/// and the last); 6: with one (the next two entries); 7: on the line between their only two neighbours (their count
/// and the first five).
YELT_ROUTINE void sovet5(const PackedPolySolid& solid, const PackedPolySolid& sameSolid, VertexEdges* work,
                         VertexEdges* sameWork, const int& checks, int& valence, int* context, int& result);

/// Result 2: a normal that is not of unit length, which `deviation` takes; when thorough, 3: loops as thick as the
/// tolerance, `deviation` taking the greatest thickness. `context`: face and loop (the last), and the count.
YELT_ROUTINE void sovet6(const PackedPolySolid& solid, const PackedPolySolid& sameSolid, const int& mode,
                         const double& tolerance, int* context, double& deviation, int& result);

/// Result 1: vertices coincide (`context`: the count of pairs and the first four). `distance` takes the smallest.
YELT_ROUTINE void sovet7(const PackedPolySolid& solid, double& distance, int* context, int& result);

/// How runs signed by `solpsb` turn about their loop's normal. Result 1: an outer run clockwise; 2: a hole
/// anticlockwise; 3: a run without area; 4: a hole as large as its outer run; 5, 6: a loop whose holes take more than,
/// or all, its area. `context` takes three integers: face, loop and run.
YELT_ROUTINE void sovet8(const PolyFace* faces, const std::int16_t& faceCount, const PolyEdge* edges,
                         const Vec3* vertices, int* context, int& result);

}  // namespace yelt
