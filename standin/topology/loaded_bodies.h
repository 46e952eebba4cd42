// What a test can ask of the loader of bodies.
#pragma once

#include "platform/linkage.h"

namespace yelt::standin {

/// Makes the n-th reading of a topology or geometry record from now fail with 89, once; 0 fails none.
YELT_HOST_API void failRecordRead(int n);

/// Ways in which another host's loader may answer.
struct LoaderHabits {
  bool loadsIncomplete = false;   ///< `istch22` answers -1 until `istch3` has run
  bool handsOutZoneData = false;  ///< a zone's curve data is copied out, rather than left in its link
};

YELT_HOST_API LoaderHabits& loaderHabits();

}  // namespace yelt::standin
