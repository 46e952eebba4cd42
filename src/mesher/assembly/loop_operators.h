// Cuts a loop in two, or joins two loops of a group, where a vertex meets a half-edge.
#pragma once

#include "mesher/assembly/edge_operators.h"

namespace yelt {
namespace mesher {

/// Where on a half-edge a vertex meets it.
namespace Contact {
inline constexpr int AtStart = -1;
inline constexpr int Inside = 0;
inline constexpr int AtEnd = 1;
}  // namespace Contact

}  // namespace mesher

/// Cuts a loop where the start of `from` meets `onto`. At an end of `onto` the vertex is merged into that end, which
/// for a neighbour only collapses the half-edge between them; inside, `onto` is bent to pass through the vertex, and
/// `ratio` says where. The two parts become separate regions, or a region and a hole; one of two sides is removed.
YELT_ROUTINE int ysym16(const int& loop, const int& from, const int& onto, const int& contact, const double& ratio,
                        mesher::ChangedLoops& changed, int& error);

/// Joins two loops of a group in the same way, into one that passes twice through the vertex. `fromLoop` survives
/// unless `survivor` names `ontoLoop`.
YELT_ROUTINE int ysym15(const int& survivor, const int& fromLoop, const int& from, const int& ontoLoop, const int& onto,
                        const int& contact, const double& ratio, mesher::ChangedLoops& changed, int& error);

/// Cuts a loop wherever it passes twice through a point. The parts that are cut off are not examined.
YELT_ROUTINE int ysym22(const int& loop, int& changed, int& error);

/// Runs `ysym22` on each pending group.
YELT_ROUTINE int ysym12(int& error);

/// Gives the PointPosition of a point of its patch against a loop seen along `normal`, within the sag or the model
/// tolerance, whichever is larger. The point is outside when `normal` is no unit vector.
YELT_ROUTINE int ysym19(const int& loop, const int& point, int& placed, const Vec3& normal, int& error);

/// After a cut, moves the holes that no longer lie in `loop` to the group of `newLoop`.
YELT_ROUTINE int ysymci(const int& loop, const int& newLoop, int& error);

}  // namespace yelt
