// Places to attach checks and dumps of faceted solids while debugging. They do nothing but clear their error words.
#pragma once

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

YELT_ROUTINE void chtest(const int& before, const PackedPolySolid& solid, const int& after, int& error);
YELT_ROUTINE void chdunf(const void*, const void*, const void*, const void*, const void*, int& error);
YELT_ROUTINE void chdump();
YELT_ROUTINE void chucod();
YELT_ROUTINE void chufac();
YELT_ROUTINE void jfdum1();
YELT_ROUTINE void jfdum2();
YELT_ROUTINE void jfdump();
YELT_ROUTINE void ystdun(const void*, int& error);
YELT_ROUTINE void ystdut(const void*, const void*, const void*, int& error);

/// Called with an edge at which the topology is found wrong: keeps the error word where a debugger can see it, and
/// shows the edge's vertices to `solr01` and the edge to `solr02`.
YELT_ROUTINE int solten(const int& error, const int& edge, const PolyEdge* edges, const Vec3* vertices);
YELT_ROUTINE int solr01(const int& vertex, const Vec3* vertices);
YELT_ROUTINE int solr02(const int& edge, const PolyEdge* edges);

}  // namespace yelt
