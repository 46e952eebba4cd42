// Whether an old element can take the geometry of a new one, rather than be replaced by it.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

namespace Likeness {
inline constexpr int Different = 0;
inline constexpr int Alike = 2;       ///< the blocks of the one fit the other
inline constexpr int Compatible = 4;  ///< they have the same role, but another form
}  // namespace Likeness

/// The Likeness of two elements, plus 1 when the old one is free to change.
YELT_ROUTINE int sotcpa(const Element& old, const Element& fresh, const int& operationsAllowed, int& code, int& error);

/// `free` is 1 when the host lets the element move and nothing rests on it but primitives, if those are allowed. On the
/// way it erases the links on the element that no face uses.
YELT_ROUTINE int sotcme(const Element& element, const int& operationsAllowed, int& free, int& error);
YELT_ROUTINE int sotcco(const Element& old, const Element& fresh, int& likeness, int& error);

/// The lengths of the four sides of a patch surface.
YELT_ROUTINE void surcot(const Element& designation, double& left, double& right, double& bottom, double& top,
                         int& error);

}  // namespace yelt
