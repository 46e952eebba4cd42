// What a test can ask of the loader of bodies.
#pragma once

#include "platform/linkage.h"

namespace yelt::standin {

/// Makes the n-th reading of a topology or geometry record from now fail with 89, once; 0 fails none.
YELT_HOST_API void failRecordRead(int n);

}  // namespace yelt::standin
