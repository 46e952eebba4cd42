// Small listings and look-ups on elements.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Fills a 32-bit list with the words of a solid's history, without the count word.
YELT_ROUTINE int solidh(const Element& solid, const void* base, WorkArrayDescriptor& words, int& error);

/// Looks for an invalid curve among designations: the two words of `result` are (1, its position), or (0, 0).
YELT_ROUTINE int solive(const Element* curves, const int& count, int* result, int& error);

/// Lists parents, as a short list (history/short_list.h). Mode 0 takes the operands that are not of subtype 97, mode 1
/// all but those, mode 3 all the operands, and other modes above 0 every parent. `counter` counts the parents that are
/// not operands, and the operands of subtype 97 that were taken.
YELT_ROUTINE int sorcfs(const Element& element, const int& mode, Element* base, WorkArrayDescriptor& list, int& counter,
                        int& error);

/// How a link or a curve bounds a face of a body: its sense there, seen from outside the material, and +1 on the outer
/// loop or -1 on an inner one. Both are 0 when the face is not the body's, or the edge not the face's.
YELT_ROUTINE int ytsifv(const Element& body, const Element& face, const Element& edge, int& sense, int& side,
                        int& error);

/// The solid that a path starts from, its type (17), and the path's kind.
YELT_ROUTINE int lecpts(const Element& path, Element& solid, int& type, int& kind, int& error);

/// Logical: the value is on a stack of 32-bit entries.
YELT_ROUTINE int mempil(const int& value, const int& stack);
/// Logical: the value is among the first `count` entries.
YELT_ROUTINE int memtab(const int& value, const int* table, const int& count);

}  // namespace yelt
