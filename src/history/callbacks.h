// The five questions that the kernel puts to the class layer. They are defined in primitives/.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Whether a solid keeps exact pieces under a holder: 1, or 0 for a faceted solid and for any other element. The
/// result is the status itself, so callers test the error word.
YELT_ROUTINE int solbrp(const Element& element, int& answer, int& error);

/// Resolved form `number`, from 1, of a solid. A `state` of -1 is replaced by the answer of `solbrp`.
YELT_ROUTINE int sofraa(const Element& solid, int& state, const int& number, Element& form, int& error);

/// Resolved form `number` of a solid, or that piece of a holder or branch form.
YELT_ROUTINE int sofran(const Element& solid, const int& number, Element& form, int& error);

/// The face number, within a primitive, of a surface code and surface number.
YELT_ROUTINE int soljrf(const Element& primitive, const int& itysur, const int& numsur, int& djrel, int& error);

/// How many face numbers a primitive takes.
YELT_ROUTINE int solnsu(const Element& primitive, int& count, int& error);

}  // namespace yelt
