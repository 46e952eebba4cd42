// The fields of a visual word. Bit 6 (the display-mode flag), bits 14 and 15 (the marks of a face) and bit 31 (opaque)
// are fixed; the other fields are reached through these routines.
#pragma once

#include <cstdint>

#include "platform/linkage.h"

namespace yelt::platform {

/// An opaque element has a colour of its own. The flag is a byte: 255 or 0.
YELT_HOST_ROUTINE int velopq(const int& visual, std::uint8_t& opaque);
YELT_HOST_ROUTINE int veeopq(int& visual, const std::uint8_t& opaque);
/// Colours are numbered from 1 to 128; writing another number changes nothing.
YELT_HOST_ROUTINE int velcol(const int& visual, int& colour);
YELT_HOST_ROUTINE int veecol(int& visual, const int& colour);
/// The show state: 1 shown, 0 not.
YELT_HOST_ROUTINE int velshp(const int& visual, int& shown);
YELT_HOST_ROUTINE int veeshp(int& visual, const int& shown);
/// 1 for an element that may be displayed at all.
YELT_HOST_ROUTINE int veldtp(const int& visual, int& displayable);
/// Write the line attribute and the element attribute.
YELT_HOST_ROUTINE int veeatl(int& visual, const int& lineAttribute);
YELT_HOST_ROUTINE int veeael(int& visual, const int& elementAttribute);
/// The visual word that a new element of a type gets.
YELT_HOST_ROUTINE int defvis(const int& type, int& visual);

/// The directions of `vishdk`.
namespace DisplayWord {
inline constexpr int Decode = 1;
inline constexpr int Encode = 2;
}  // namespace DisplayWord

/// Reads or writes the display mode of a word; writing keeps the word's other bits. The flags are bytes,
/// `hiddenMode` is 0 to 2 and `lineType` 1 to 4.
YELT_HOST_ROUTINE int vishdk(const int& direction, int& word, std::uint8_t& hidesLines, std::uint8_t& hidesOthers,
                             int& hiddenMode, int& lineType, std::uint8_t& wireframe);

}  // namespace yelt::platform
