// The elements of the model that carry a packed solid, and the solids that they hang on.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Stores a record of `units` units as a new element of type 254, 253 or 200, on the chain of forms of `owner` unless
/// that is 0. Bit 0 of `check` asks for the validity check of that type on top of the structure check, and bit 0 of
/// `retry` for compacting the model when it is full. A failure erases `owner`: no solid stays without its form.
YELT_ROUTINE int soldfr(const Element& owner, const int& type, const std::uint8_t& check, const std::uint8_t& unused,
                        const std::uint8_t& retry, PackedPolySolid& solid, const int& units, Element& form, int& error);

/// `soldfr`, checking and retrying, with the type of form that suits `owner`.
YELT_ROUTINE int defpel(const Element& owner, PackedPolySolid& solid, const int& units, Element& form, int& error);

/// Creates a solid (type 17), or with the names ending in "su" an open one (type 16), for faceted forms to hang on.
YELT_ROUTINE int defpso(const int& subtype, const std::int16_t* history, const int& historyUnits,
                        const Element* parents, const int& parentCount, Element& solid, int& error);
YELT_ROUTINE int defpsu(const int& subtype, const std::int16_t* history, const int& historyUnits,
                        const Element* parents, const int& parentCount, Element& solid, int& error);
YELT_ROUTINE int dftpso(const void* unused1, const void* unused2, const int& subtype, const std::int16_t* history,
                        const int& historyUnits, const Element* parents, const int& parentCount, Element& solid,
                        int& error);
YELT_ROUTINE int dftpsu(const void* unused1, const void* unused2, const int& subtype, const std::int16_t* history,
                        const int& historyUnits, const Element* parents, const int& parentCount, Element& solid,
                        int& error);

/// Counts the sub-elements of an element of type 253: 0 unless its subtype is 50, 51 or 52.
YELT_ROUTINE int sonkit(const Element& element, int& count, int& error);

}  // namespace yelt
