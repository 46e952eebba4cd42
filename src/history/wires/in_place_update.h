// Giving an element the geometry of another, so that its number, and all that refers to it, survives a change.
// When one of these routines fails, the blocks of its target are as they were.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Makes a block of the target equal to the source's, or removes it when the source has none.
YELT_ROUTINE int pucrep(const Element& target, const Element& source, const int& block, int& error);

/// These two take designations: of two curves or edges, and of two composite curves with equally many members. The
/// links on the target's edges no longer fit, and are erased.
YELT_ROUTINE int eprcrv(const Element& target, const Element& source, int& error);
YELT_ROUTINE int eprccv(const Element& target, const Element& source, int& error);

/// Updates any element from one that is like it, both given by their designations, and draws it again.
YELT_ROUTINE int socmat(const Element& old, const Element& fresh, int& error);

/// Replaces the members of a composite curve by copies of those of another.
YELT_ROUTINE int sordid(const Element& old, const Element& fresh, int& error);

}  // namespace yelt
