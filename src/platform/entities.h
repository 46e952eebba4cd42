// The entity database: the elements of the open model, with their parents, chains, blocks and attributes.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

// Elements

/// Type and subtype; 0 and 0, and answer 1, for an element that is not in the model.
YELT_HOST_ROUTINE int lectyp(const Element& element, int& type, int& subtype);
YELT_HOST_ROUTINE int modtyp(const Element& element, const int& type);
YELT_HOST_ROUTINE int modtys(const Element& element, const int& subtype);
/// The element that a designation names; fails with 27 when it no longer resolves.
YELT_HOST_ROUTINE int giucnz(const Element& designation, Element& element, int& error);
/// A designation of the element, valid while other elements come and go.
YELT_HOST_ROUTINE int giurec(const Element& element, Element& designation, int& error);
/// Creates an element in `area` with its parents, empty chains of the given kinds and, unless `units` is 0, one block.
YELT_HOST_ROUTINE int defel1(const int& area, const int& type, const int& subtype, const int& chainCount,
                             const int* chainKinds, const int& parentCount, const int* linkKinds,
                             const Element* parents, const int& block, const int& units, const void* words,
                             Element& element, int& error);
/// Reserves room for a new element of `units` units; `tasdat` compacts the model to make some.
YELT_HOST_ROUTINE int place(const int& section, const int& units, Element& element, int& auxiliary, int& error);
YELT_HOST_ROUTINE int tasdat();
/// Erases an element with the members of its chain 122. Its dependants lose their links to it; its parents stay.
YELT_HOST_ROUTINE int mbueff(const Element& element, int& error);
/// Answers 1 when the action ("ERASE   ", "TRANSLAT") is not allowed on the element. It changes nothing.
YELT_HOST_ROUTINE int modpos(const Element& element, const char* action, int& reason, const int& actionLength);

// Parents, ranked from 1, and dependants

YELT_HOST_ROUTINE int lecnpa(const Element& element, int& count);
/// The parent of a rank; 0 when there is none.
YELT_HOST_ROUTINE int lecpa2(const Element& element, const int& rank, Element& parent);
/// The first rank of `other` among the parents, and that link's kind; both 0, and answer 1, when it is no parent.
YELT_HOST_ROUTINE int lecnu2(const Element& element, const Element& other, int& linkKind, int& rank);
/// The parent after rank `cursor` (0 starts). After the last it answers 1, with link kind 0.
YELT_HOST_ROUTINE int lecpsu(const Element& element, const int& cursor, int& rank, int& linkKind, Element& parent);
/// The number of parents, then the first `count` of them, without and with their link kinds.
YELT_HOST_ROUTINE int lectp0(const Element& element, int& count);
YELT_HOST_ROUTINE int lectp1(const Element& element, const int& count, Element* parents);
YELT_HOST_ROUTINE int lectp2(const Element& element, const int& count, int* linkKinds, Element* parents);
/// Appends a parent.
YELT_HOST_ROUTINE int ajopar(const Element& element, const int& linkKind, const Element& parent, int& error);
/// Puts another element in the place of the parent of a rank, keeping the link's kind.
YELT_HOST_ROUTINE int modpa2(const Element& element, const int& rank, const Element& parent, int& error);
/// Removes the parent of a rank; later ranks close up.
YELT_HOST_ROUTINE int suppar(const Element& element, const int& rank);
YELT_HOST_ROUTINE int lecnfi(const Element& element, int& count);
/// The dependant after position `cursor` (0 starts), oldest link first; 1 after the last.
YELT_HOST_ROUTINE int recfil(const Element& element, const int& cursor, int& position, Element& dependant);

// Chains: rings of elements, by kind

/// The member after `cursor` (0 starts) on the ring of `element`. Back at `element` it gives that, and answers 1.
YELT_HOST_ROUTINE int lecchn(const int& kind, const Element& element, const Element& cursor, Element& next);
/// The length of the ring, `element` included.
YELT_HOST_ROUTINE int nomeci(const int& kind, const Element& element, int& count);
/// The member after `element`; 0, and answer 1, when it is alone.
YELT_HOST_ROUTINE int recchn(const Element& element, const int& kind, Element& partner);
/// Makes `member` the last member of the ring of `element`.
YELT_HOST_ROUTINE int ajochn(const int& kind, const Element& member, const Element& element);
/// Moves `member` to the place right after `predecessor`.
YELT_HOST_ROUTINE int modchn(const int& kind, const Element& member, const Element& predecessor);
YELT_HOST_ROUTINE int supchn(const int& kind, const Element& member);

// Description blocks, measured in 8-byte units. A block stays where it is until it is removed or changes its length.

/// Unit i of the block is entry decale(9) + address + i - 1 of `data`.
YELT_HOST_ROUTINE int adres1(const Element& element, const int& block, std::int64_t& address, int& units);
YELT_HOST_ROUTINE int adresc(const Element& element, const int& block, void*& bytes, int& units);
/// Adds a block that the element does not have.
YELT_HOST_ROUTINE int ajodes(const Element& element, const int& block, const int& units, const void* words, int& error);
/// Replaces a block that the element has.
YELT_HOST_ROUTINE int moddes(const Element& element, const int& block, const int& units, const void* words, int& error);
/// Adds or replaces a block.
YELT_HOST_ROUTINE int defdes(const Element& element, const int& block, const int& units, const void* words, int& error);
YELT_HOST_ROUTINE int supdes(const Element& element, const int& block, int& error);

// Attributes

/// The visual word: colour, line style and show state.
YELT_HOST_ROUTINE int lecivi(const Element& element, int& visual);
YELT_HOST_ROUTINE int modvis(const Element& element, const int& visual);
YELT_HOST_ROUTINE int lecniv(const Element& element, int& level);
YELT_HOST_ROUTINE int modniv(const Element& element, const int& level);
/// The identifier, blank-padded to `capacity` characters; `length` is 0 when the element has none.
YELT_HOST_ROUTINE int lecide(const Element& element, int& length, char* text, const int& capacity);
YELT_HOST_ROUTINE int ajoide(const Element& element, const int& length, const char* text, int& error);
/// The scratch integer, which anybody may use for the length of one call.
YELT_HOST_ROUTINE int lecztr(const Element& element, int& value);
YELT_HOST_ROUTINE int modztr(const Element& element, const int& value, int& error);

}  // namespace yelt::platform
