// Small tools on the runs, loops and edges of a packed solid. They work in the caller's arrays.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "faceted/triangulation/contours.h"
#include "support/export.h"

namespace yelt {

/// Writes the coordinates of a closed run's vertices in the order of travel. A broken chain is error 1.
YELT_ROUTINE int ordfac(const PolyRun& run, const PolyEdge* edges, const Vec3* vertices, Vec3* points, int& error);

/// In units.
struct PairListRoom {
  int capacity;
  int used;
};

inline constexpr int kBrokenChain = 400;

/// Appends each edge of a run with the vertex at which it is entered. Fails with 256 without room, with 527 past 32767
/// pairs, or with kBrokenChain.
YELT_ROUTINE int phcont(const std::int16_t* run, const int& count, const PolyEdge* edges, const void* unused,
                        PairList& pairs, PairListRoom& room, int& error);

/// Finds the first edge between the two vertices of `pair`; returns 1, without a report, when there is none.
YELT_ROUTINE int verif5(const PolyEdge* edges, const int& edgeCount, const std::int16_t* pair, int& edge);

/// Finds the edge between two vertices, or appends it with mark 0: the caller leaves room for one. Fails with 3999 on
/// equal vertices, and with 527 when the table holds as many edges as can be numbered.
YELT_ROUTINE int phcreb(PolyEdge* edges, int& edgeCount, const int& first, const int& second, int& edge, int& error);

/// The error of `solpmf` and `phmoy` for a loop that is not flat, or lies on a line.
inline constexpr int kNoUsablePlane = -2;

/// Sets a loop's normal to that of its mean plane, on the side of `reference`; a triangle's follows its own winding.
/// `work` takes a point for each edge of the loop. A loop that is not flat gets its normal, and kNoUsablePlane.
YELT_ROUTINE int solpmf(PolyLoop& loop, PolyLoop& sameLoop, const Vec3& reference, Vec3* work, const Vec3* vertices,
                        const PolyEdge* edges, int& error);

/// `solpmf` on the side of the loop's present normal. It hands out the normal also with kNoUsablePlane.
YELT_ROUTINE int phmoy(const Vec3* vertices, const int& vertexCount, const PolyEdge* edges, const int& edgeCount,
                       PolyLoop& loop, PolyLoop& sameLoop, double& nx, double& ny, double& nz, const void* unused,
                       int& error);

/// The PointPosition, in x and y, of a point against a polygon with holes, given as the lists that `sofpt1` writes.
YELT_ROUTINE int facpoz(const Vec3& point, const int& runCount, const std::int16_t* vertexLists, const Vec3* vertices,
                        void* scratch, const double& tolerance, int& position, int& error);

/// The vector, as long as the edge, that points from an edge into the loop at `loopUnit`; 5 if the loop lacks it.
YELT_ROUTINE int sovmat(const int& edge, const PackedPolySolid& solid, const PackedPolySolid& sameSolid,
                        const int& loopUnit, Vec3& inward, int& error);

}  // namespace yelt
