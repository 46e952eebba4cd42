// Turning runs of loose curves into single elements.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

namespace MergeMode {
inline constexpr int Chains = 0;    ///< sorts the curves into chains, and makes a composite curve of each
inline constexpr int Absorb = 1;    ///< likewise, but a chain on one circle or one line becomes its first curve
inline constexpr int AsListed = 2;  ///< the list is one chain already
}  // namespace MergeMode

/// Rewrites a list of curves (element numbers) as one element for each chain: first the chains that are, or have
/// become, a single curve, then the new composite curves. The curves that these replace are erased.
YELT_ROUTINE int soecon(const int& mode, const void* base, WorkArrayDescriptor& curves, int& error);
/// `soecon` that carries a parallel list along, unless it is empty. A composite curve gets the value of its oldest
/// curve, negated when that runs against it; in mode `Absorb` the composite curve is turned round instead.
YELT_ROUTINE int soecos(const int& mode, const void* base, WorkArrayDescriptor& curves, const void* companionBase,
                        WorkArrayDescriptor& companions, int& error);

/// Merge arcs of one circle, each of which meets those before it, and segments of one line, in any order. In mode
/// `Absorb` the first curve takes the whole and the others are erased; otherwise `made` is a new curve. `merged` is 0,
/// without an error, for curves that are not of that kind.
YELT_ROUTINE int soecoc(const int& mode, const int& count, const Element* curves, int& merged, Element& made,
                        int& error);
YELT_ROUTINE int soecol(const int& mode, const int& count, const Element* curves, int& merged, Element& made,
                        int& error);

/// Makes one composite curve of each group of more than one designation, whose size then becomes 1.
YELT_ROUTINE int sodwcc(Element* designations, int& count, int* groupSizes, const int& groupCount, int& error);

}  // namespace yelt
