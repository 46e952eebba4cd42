// Points along the line in which a plane meets a loop.
#pragma once

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

struct TracePoint {
  Vec3 point;
  int vertex;
  int insideCount;
};
static_assert(sizeof(TracePoint) == 32);

/// Sorts points that lie on a line along the coordinate axis nearest to it. Errors: 1 fewer than two points, 2 not on
/// a line within twice the model tolerance, 3 they coincide.
YELT_ROUTINE int triopt(TracePoint* points, const int& count, int& error);

/// Raises the count of each point that lies in a loop or on its boundary. `work` takes a point for each of its edges.
YELT_ROUTINE int toptes(TracePoint* points, const int& count, const PolyLoop& loop, const Vec3* vertices,
                        const PolyEdge* edges, Vec3* work, Vec3* sameWork);

}  // namespace yelt
