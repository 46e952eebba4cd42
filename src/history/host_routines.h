// Entry routines of the solid library that only the host calls.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Makes one composite curve of lines and curves given in any order and sense, which stay in the model. The
/// diagnostic record explains a failure; 2033 means no curve, and 2034 that they do not form one chain.
YELT_ROUTINE int gcwccv(const int& model, const int& count, const Element* curves, Element& composite, int& error);

/// Renews a solid's block 195 and, when it is one up-to-date primitive, gives it the branch form of that primitive.
YELT_ROUTINE int gicinb(const int& model, const Element& solid, int& error);

/// No longer served: the output is 0 and the error word 333.
YELT_ROUTINE int girkrs(const int& unused, const int& unusedToo, int& output, int& error);

}  // namespace yelt
