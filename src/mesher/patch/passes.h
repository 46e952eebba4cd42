// The two passes that mesh one patch, each working on the loaded context.
//
// The boundary pass samples the boundary, lays a grid over the surface and cuts the boundary at the grid's lines. The
// interior pass keeps the parts of those lines that lie inside, and leaves the patch as regions of at most one cell.
// Between the two, the borders of neighbouring patches may be made to match.
//
// Several steps are handed the arrays of the grid table. These are always the loaded patch's own, and the steps reach
// them through its context.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// The boundary pass. A sub-patch keeps the boundary that it was given. Whether or not the pass succeeds, the patch is
/// left with point and segment tables of exactly the size in use. `buffer` is a scratch area in `data`.
YELT_ROUTINE int ysyf21(const int& patch, WorkAreaDescriptor& buffer, int& error);

/// The interior pass. `work` is a scratch area in `data`.
YELT_ROUTINE int ysyf22(const int& patch, WorkAreaDescriptor& work, int& error);

// Hooks for tracing the interior pass. They do nothing.

YELT_ROUTINE void ysyfd1();
YELT_ROUTINE void ysyfd3();
YELT_ROUTINE void ysyfd4();
YELT_ROUTINE int ysyfd5();
YELT_ROUTINE void ysyfd6();
YELT_ROUTINE int ysyfd7();
YELT_ROUTINE int ysyfd9();
YELT_ROUTINE int ysyfda();

}  // namespace yelt
