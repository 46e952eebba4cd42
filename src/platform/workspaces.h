// The entity database, continued: where elements live, how they stand there, and their lasting identities.
//
// A workspace is an element of type 0 with its sets (type 0, subtype 0) on chain 122. Every other element is a member
// of one set, which is its area.
#pragma once

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

// Sets and workspaces

YELT_HOST_ROUTINE int rececc(const Element& element, Element& area);
/// The set behind an area of type 25.
YELT_HOST_ROUTINE int recgeo(const Element& area, Element& set);
YELT_HOST_ROUTINE int recwsp(const Element& element, Element& workspace);
/// The next element on the ring that a set forms with its members.
YELT_HOST_ROUTINE int lecisu(const Element& element, Element& next);
/// The member of a set after `cursor` (0 starts); 1 after the last.
YELT_HOST_ROUTINE int recesc(const Element& set, const Element& cursor, Element& member);
/// The element whose data an instance, a macro primitive or a stand-in element of type 244 or 245 carries; else 0.
YELT_HOST_ROUTINE int lecdpa(const Element& element, Element& source);

// Standing. The three questions answer 1 for yes.

/// Whether the element belongs to a model that is only overlaid on the current one.
YELT_HOST_ROUTINE int lelovl(const Element& element);
YELT_HOST_ROUTINE int leltem(const Element& element);
YELT_HOST_ROUTINE int lelacc(const Element& element);

/// The header of an ordinary, accessible element.
inline constexpr int kDefaultHeader = 0;
YELT_HOST_ROUTINE int modhea(const Element& element, const int& header, int& error);

// Identities

/// An element's lasting number and the version of its contents.
struct ElementIdentity {
  int number = 0;
  int version = 0;
  bool operator==(const ElementIdentity&) const = default;
};

YELT_HOST_ROUTINE int inuver(const Element& element, ElementIdentity& identity);
/// The context in which the lasting numbers of an overlaid element's model are resolved.
YELT_HOST_ROUTINE int lecnum(const Element& element, int& context);
/// Resolves lasting numbers in rows of `width` words; columns count from 1. Each row with an owner gets, in
/// `resultColumn`, the element that has its number (the owner itself for number 0), or 0 when that is gone.
YELT_HOST_ROUTINE int nummgr(const int& context, int* rows, const int& count, const int& width, const int& ownerColumn,
                             const int& numberColumn, const int& versionColumn, const int& resultColumn);
/// Makes up an identifier for an element.
YELT_HOST_ROUTINE int autele(const Element& element, int& length, char* text, const int& capacity);

// Families: an element and all that it is built on

YELT_HOST_ROUTINE int famile(const Element& element, int& family);
YELT_HOST_ROUTINE int nomedf(const int& family, int& count);
YELT_HOST_ROUTINE int fampar(const int& family, const int& count, Element* members, int* types, int* subtypes);

}  // namespace yelt::platform
