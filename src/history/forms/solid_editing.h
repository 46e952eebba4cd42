// Making solids, and giving them forms or taking forms away.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "support/elements.h"
#include "support/export.h"

namespace yelt {

/// A new form that is erased again, with its new pieces but not their faces, unless it is kept.
struct ProvisionalForm : ProvisionalElement {
  using ProvisionalElement::ProvisionalElement;
  ~ProvisionalForm();
};

/// Creates an up-to-date solid. `history` (count word first) fills `historyUnits` units, or one less; 0 units mean no
/// history. With `shown` 1 the host also sets how the solid is shown.
YELT_ROUTINE int defsol(const int& type, const int& subtype, const int& shown, const std::int16_t* history,
                        const int& historyUnits, const Element* parents, const int& parentCount, Element& solid,
                        int& error);

/// Gives an exact solid a branch form for its whole history, made of copies of its pieces, and renews its block 195.
/// Returns 0 also on failure.
YELT_ROUTINE int solurb(const Element& solid, int& error);
/// Makes a solid without history of copies of a solid's pieces. After a failure the caller erases what it holds.
YELT_ROUTINE int solidu(const Element& solid, const int& unused, const int& unusedToo, Element& copy, int& error);
/// Copies a piece, which then shares its faces with the copy. After a failure the caller erases a copy that is not 0.
YELT_ROUTINE int sotdpx(const Element& piece, const int& unused1, const int& unused2, const int& unused3,
                        const int& unused4, Element& copy, int& error);

/// Chains a form to a solid as a branch form.
YELT_ROUTINE int sobrlx(const Element& solid, const Element& form, int& error);
/// Erases a form with its pieces.
YELT_ROUTINE int sobrdx(const Element& form, int& error);

/// Makes an 8-byte work array with the platform::ElementIdentity of each parent of a solid. The caller releases it.
YELT_ROUTINE int sonuv1(const Element& solid, const int& unused, const void* base, WorkArrayDescriptor& identities,
                        int& error);
/// Stores those identities as the solid's block 195.
YELT_ROUTINE int sonuv2(const Element& solid, const int& mode, int& error);
/// Changes the version of the first entry of block 195 with a number, provided that it is the expected one.
YELT_ROUTINE int somnib(const Element& solid, const int& unused, const int& number, const int& expectedVersion,
                        const int& unusedToo, const int& newVersion, int& error);

/// Turns an indirection into an element of the type and subtype that it stands for.
YELT_ROUTINE int solres(const Element& indirection, int& error);
/// With both flags 1, does so for every indirection in an element's family.
YELT_ROUTINE int somppa(const Element& element, const int& firstFlag, const int& secondFlag, int& error);

}  // namespace yelt
