// Normals for the results in the table store.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Writes the unit normal of `surface` at each point of a parameter table, reversed when `orientation` is -1. A new
/// table is made when `normalTable` is 0 or too small.
YELT_ROUTINE int ysynor(const Element& surface, const int& pointCount, const int& parameterTable,
                        const int& orientation, int& normalTable, int& error);

/// Writes into each cell of a result the unit normal of its outer loop.
YELT_ROUTINE int ysynrm(const int& table, int& error);

}  // namespace yelt
