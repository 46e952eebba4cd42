// Reads the topology of the element to mesh into the run's patches, edges and vertices.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Takes `faces` of an element, in their order, or all its faces when `count` is 0. A face that lies on both sides of
/// one of its edges is dropped.
YELT_ROUTINE int ysyt01(const Element& element, const int& count, const Element* faces, int& error);

/// Makes the run's vertex for a vertex record of the loaded body, and enters it in `vertexMap` for that record and for
/// all that coincide with it.
YELT_ROUTINE int ysyt02(const int& vertex, int* vertexMap, const int& vertexCount, int& error);

}  // namespace yelt
