// Curves as wholes: their descriptions, their validity, and their joining into composite curves.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

// These two answer 1 when the curve IS what they look for, and 0 otherwise. They give block 2 of its edge as `adres1`
// does.

/// A conic, with the address of its plane's nine reals. Kind 1 is a circular arc.
YELT_HOST_ROUTINE int adrcan(const Element& curve, int& units, std::int64_t& address, std::int64_t& planeAddress,
                             int& kind);
/// A curve of polynomial arcs.
YELT_HOST_ROUTINE int adrcrv(const Element& curve, int& units, std::int64_t& address);

/// Checks a curve: the error is 27 when it cannot be evaluated or its arcs do not join.
YELT_HOST_ROUTINE int vercou(const Element& curve, int& error);

/// Sorts `count` curves into chains that join end to end. `chained` receives the curves chain by chain, `reversed` a
/// byte for each (255: it runs against its chain), and `chainStarts` (room for `count`) the position from 1 of each
/// chain's first curve. A chain runs the way of the first of its curves in the input. `curveClass` is for `creccv`.
YELT_HOST_ROUTINE int triccv(const int& count, const Element* curves, int& curveClass, const std::uint8_t& closedOnly,
                             const std::uint8_t& mayReverse, Element* chained, std::uint8_t* reversed, int& chainCount,
                             int* chainStarts, int& error);
/// Makes one composite curve for each chain, of copies of the curves' edges. On failure it makes none.
YELT_HOST_ROUTINE int creccv(const int& count, const Element* chained, const std::uint8_t* reversed,
                             const int& chainCount, const int* chainStarts, const int& options, const int& curveClass,
                             Element* composites, int& error);

}  // namespace yelt::platform
