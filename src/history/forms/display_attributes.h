// The four display attributes of a solid, which it shares with its primitives and its resolved forms.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// The bits of an attribute mask. A negative mask brings back the colour and the mode that the last change replaced.
namespace DisplayAttribute {
inline constexpr int Version = 1;
inline constexpr int Second = 2;
inline constexpr int Colour = 4;  ///< 0: none of its own
inline constexpr int Mode = 8;
inline constexpr int All = 15;
}  // namespace DisplayAttribute

/// The defaults. That of the mode follows the host's parameter "DISPMODE".
YELT_ROUTINE int solmo0(int& version, int& second, int& colour, int& mode);

/// Sets attributes of a solid, a primitive, a form or a face set. One value follows for each bit of a positive mask,
/// lowest first, and no other argument is touched; a value of 0 stands for the default, and mask 0 for all four
/// defaults. With element 0 it only fills the defaults into the values. Failures go to the user as messages.
YELT_ROUTINE int solmod(const Element& element, const int& mask, int* first = nullptr, int* second = nullptr,
                        int* third = nullptr, int* fourth = nullptr);

/// Writes attributes into a primitive, or into all those of a solid.
YELT_ROUTINE int solmo1(const Element& element, const int& mask, const int& version, const int& second,
                        const int& colour, const int& mode, int& error);
/// Writes attributes into a form and its faces, or into all the forms of a solid or face set.
YELT_ROUTINE int solmo2(const Element& element, const int& mask, const int& version, const int& second,
                        const int& colour, const int& mode, int& error);

/// Marks a new solid as carrying a B-rep, at the current version.
YELT_ROUTINE int sombrp(const Element& solid, const int& unused, const int& unusedToo, int& error);
/// The version that a solid was made with; 0 when it does not tell.
YELT_ROUTINE int solver(const Element& solid, int& version, int& error);

}  // namespace yelt
