// The host's element utilities: the resolved forms of a solid, and path elements.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// Answers 1 for a solid that is shown by its exact faces, 0 for a faceted solid and for anything else.
YELT_HOST_ROUTINE int lvisvl(const Element& element);
/// Answers 1 for an element that is a piece itself, and so its own one resolved form.
YELT_HOST_ROUTINE int igrprt(const Element& element);

/// The resolved form (the piece) after `cursor`; 0 or the solid itself starts. The element may also be a face set, or
/// a form: a holder or branch form gives its pieces, a piece itself. After the last, `ended` is 1 and `form` is the
/// element. `cursor` and `form` may be one variable.
YELT_HOST_ROUTINE int sofrsx(const Element& solid, const Element& cursor, Element& form, int& ended, int& error);
/// `sofrsx` with a mode: 1 walks the pieces of an exact solid, 0 the faceted forms on chain 122, and -1 is replaced
/// by the one of the two that suits the solid.
YELT_HOST_ROUTINE int sofrsa(const Element& solid, int& mode, const Element& cursor, Element& form, int& ended,
                             int& error);
/// The number of forms that `sofrsx` gives.
YELT_HOST_ROUTINE int sofrnx(const Element& solid, int& count, int& error);
/// The number of forms that `sofrsa` gives.
YELT_HOST_ROUTINE int sofrna(const Element& solid, int& mode, int& count, int& error);

/// Block 190 of a path element starts with this. The path's parents are the entries of its element stack.
struct PathHead {
  std::int32_t keyCount;
  std::int32_t kind;  ///< -3, -5, -6, -249 or -255
};

/// Makes a path element from a stack of elements and a stack of 32-bit keys (0: no keys), which stay the caller's.
YELT_HOST_ROUTINE int defpth(const int& elements, const int& keys, const int& kind, Element& path, int& error);
/// Opens a path into two new stacks, which the caller releases. On failure both are 0.
YELT_HOST_ROUTINE int lecpth(const Element& path, int& elements, int& keys, int& kind, int& error);
YELT_HOST_ROUTINE int lecptt(const Element& path, int& kind, int& error);
/// The path that holds just these stacks and is of this kind, preferring one that is in use; 0 when there is none.
YELT_HOST_ROUTINE int recpt1(const int& elements, const int& keys, const int& kind, Element& path, int& error);

}  // namespace yelt::platform
