// The host's composite curves, member by member.
//
// The members are edges, on chain 122 in the order of the curve. Block 2 is a 16-bit count, then a bit for each member
// that is set when it runs against the curve. Block 45 holds the whole length, that of each member, and two spare
// reals.
#pragma once

#include <cstdint>

#include "platform/curves.h"

namespace yelt::platform {

/// Makes a composite curve without members.
YELT_HOST_ROUTINE int defccv(Element& composite, int& error);

// These append a member. `reversed` is a byte: 255 or 0.

YELT_HOST_ROUTINE int ccvln(const Element& composite, const std::uint8_t& reversed, const LineData& line,
                            const double* range, Element& member, int& error);
YELT_HOST_ROUTINE int ccvcrv(const Element& composite, const std::uint8_t& reversed, const int& units, const void* arcs,
                             const double* range, Element& member, int& error);
YELT_HOST_ROUTINE int ccvcan(const Element& composite, const std::uint8_t& reversed, const ConicData& conic,
                             const Element& plane, Element& member, int& error);

YELT_HOST_ROUTINE int ccvsen(const Element& composite, const Element& member, std::uint8_t& reversed);
/// Works out block 45 again.
YELT_HOST_ROUTINE int ccvdes(const Element& composite, int& error);
/// Turns the sense bits of `count` members into those of the reversed curve: in the opposite order, each inverted.
YELT_HOST_ROUTINE int invbi2(void* bits, const int& count);

}  // namespace yelt::platform
