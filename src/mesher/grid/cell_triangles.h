// Copies a result table with every cell cut into triangles. No point is added.
#pragma once

#include <cstdint>

#include "mesher/result_table.h"
#include "support/export.h"

namespace yelt {

/// A logical that the display tessellation sets while it keeps face tables. Cells are then triangulated over the pieces
/// of their split bars.
namespace mesher {
inline int keepFaceTable = 0;
}  // namespace mesher

/// Makes the triangulated copy. Triangles keep the winding and the patch of their cell; their normals are left zero.
YELT_ROUTINE int yszetr(const int& source, int& copy, int& error);

/// Writes the triangles of one cell from `target` on, which is the first unit after the `unitsUsed` of its table, and
/// appends their new bars. They are chained, up to the one at unit `lastBlock`. `barIndex` and `pointIndex` say where
/// those tables lie, as `yuttab` does. The caller provides the room.
YELT_ROUTINE int yszmtr(const mesher::TessCell& cell, void* target, int& unitsUsed, int& cellCount,
                        const int& pointCount, const std::int64_t& barIndex, const int& samePointCount,
                        const std::int64_t& pointIndex, int& barCount, int& lastBlock, int& error);

/// `yszmtr` for a cell of any shape, with or without holes.
YELT_ROUTINE int yszbmi(const mesher::TessCell& cell, void* target, int& unitsUsed, int& cellCount,
                        const int& pointCount, const std::int64_t& barIndex, const int& samePointCount,
                        const std::int64_t& pointIndex, int& barCount, int& lastBlock, int& error);

/// Splits every loop of the packed solid in a work array of units. A loop that is refused is tried from each of its
/// edges in turn.
YELT_ROUTINE int yszptr(void* base, WorkArrayDescriptor& array, int& error);

}  // namespace yelt
