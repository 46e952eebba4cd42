// The class layer's answers in the kernel's calling style. The five that the kernel itself asks for are declared in
// history/callbacks.h; these three serve the host only.
#pragma once

#include "history/callbacks.h"

namespace yelt {

/// GetSolidInfos(), with its status as the result.
YELT_ROUTINE int getsolidinfo(const Element& element, int& state, int& historyLength, int& formCount);

/// The surface code and surface number of a face of a primitive.
YELT_ROUTINE int soscjf(const Element& primitive, const int& djrel, int& itysur, int& numsur, int& error);

/// The face number of a surface of a pyramid, a vase or a sweep, without asking the model. A side of a sweep is named
/// by 65536 x its piece of the centre curve + its piece of the profile, which has `count` pieces.
YELT_ROUTINE int soljrl(const int& subtype, const int& itysur, const int& numsur, const int& count, int& djrel,
                        int& error);

}  // namespace yelt
