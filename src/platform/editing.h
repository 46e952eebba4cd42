// Partial edits of description blocks, and the making and erasing of resolved forms.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/maths.h"
#include "platform/types.h"

namespace yelt::platform {

// Blocks

/// Overwrite `count` words of a block in place, from word `position` (from 1) of that width.
YELT_HOST_ROUTINE int modat2(const Element& element, const int& block, const int& position, const int& count,
                             const std::int16_t* words);
YELT_HOST_ROUTINE int modat4(const Element& element, const int& block, const int& position, const int& count,
                             const void* words);
/// Replaces block 2.
YELT_HOST_ROUTINE int moddat(const Element& element, const int& units, const void* words, int& error);
/// `ajodes` for a temporary element.
YELT_HOST_ROUTINE int dftdes(const Element& element, const int& block, const int& units, const void* words, int& error);
/// The text that a block holds, without its padding and cut to `capacity`.
YELT_HOST_ROUTINE int crcchn(const void* words, const int& units, int& length, char* text, const int& capacity);

// Erasing

/// Erases an element that has been taken off its chains.
YELT_HOST_ROUTINE int mbuef2(const Element& element, int& error);
/// Takes back an element that has just been created.
YELT_HOST_ROUTINE int supele(const Element& element);
/// Erases a face or a body, with those of its faces, links, edges and surfaces that nothing else uses. A piece that
/// some form still has stays.
YELT_HOST_ROUTINE int soxeff(const Element& designation, int& error);

// Resolved forms

/// Switch on and off the mode in which new elements are parts of a solid rather than elements of the user's.
YELT_HOST_ROUTINE int sofmod(int& error);
YELT_HOST_ROUTINE int sogmod();
/// Makes a form without pieces.
YELT_HOST_ROUTINE int defbrp(Element& form, int& error);
/// Makes a piece, open or closed as its faces are, from its label table (block 2) and its senses (block 59).
YELT_HOST_ROUTINE int defvel(const void* labels, const int& labelUnits, const void* senses, const int& senseUnits,
                             const Element* faces, const int* linkKinds, const int& faceCount, Element& piece,
                             int& error);
/// Adds a piece to the final pieces of a solid, whose holder is made when it has none.
YELT_HOST_ROUTINE int sofrlx(const Element& solid, const Element& piece, int& error);
/// Gives a new solid the way it is shown.
YELT_HOST_ROUTINE int vi173c(const Element& solid, int& error);

/// Makes a primitive from a canonical one, under a frame; `record` is its four-word creation record.
YELT_HOST_ROUTINE int prxpri1(const Element& canonical, const Placement& frame, const int* record, Element& primitive,
                              int& error);

}  // namespace yelt::platform
