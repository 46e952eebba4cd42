// Finding the resolved forms of a solid and measuring them. Addresses are those of `adres1` (see atDataAddress).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/box.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// The forms of an element, in the order that numbers their labels. A failed walk keeps the forms met before it.
struct FormList {
  std::vector<Element> forms;
  bool exact = false;  ///< they are the pieces of an exact solid
  int error = 0;
};

/// The walk of `sofrsa`, in the mode that suits the element unless one is given.
FormList resolvedFormsOf(Element element, int mode = -1);
/// The walk of `sofrsx`.
FormList piecesOf(Element element);
/// The forms that stand for branches of a solid's history, in the order of its chain.
std::vector<Element> branchFormsOf(Element solid);

/// The element whose data an instance, a macro or an element of type 244 or 245 carries; 0 when there is none.
Element dataSourceOf(Element element);

/// Logical: block 2 of form `number` was found. Number 0 gives the solid's own. Otherwise the error is 262.
YELT_ROUTINE int adrpel(const Element& solid, const int& number, std::int64_t& address, int& units, int& error);

/// Logical: the element is, or stands for, a solid of type 17 or 18; gives its history block (0 units when it has
/// none) and its counts. With 999 in the error word on entry, an element of type 18 answers false instead, with a
/// parent count of 999 when it has no form and 998 when it has.
YELT_ROUTINE int adrpso(const Element& element, std::int64_t& address, int& units, int& parentCount, int& formCount,
                        int& error);
/// `adrpso` for a solid of type 16.
YELT_ROUTINE int adrpsu(const Element& element, std::int64_t& address, int& units, int& parentCount, int& formCount,
                        int& error);

/// The room that any one form of a solid or face set needs. The length starts at that of the solid's own description.
YELT_ROUTINE int lrall0(const Element& element, int& units, int& vertexCount, int& edgeCount, int& loopCount,
                        int& faceCount, int& error);
/// The room that all the forms need together.
YELT_ROUTINE int lrall2(const Element& element, int& units, int& vertexCount, int& edgeCount, int& loopCount,
                        int& faceCount, int& formCount, int& error);

/// Block 2 and the type of form `number`, as the class layer finds it.
YELT_ROUTINE int sofral(const Element& solid, const int& number, std::int64_t& address, int& units, int& formType,
                        int& error);
/// The counts at the head of a form's record.
YELT_ROUTINE int sofrlh(const void* record, int& vertexCount, int& faceCount, int& edgeCount, int& edgeTableUnit);
YELT_ROUTINE int sofrbe(const void* record, FloatBox& box);

/// The box of form `number`, or of all forms for 0, of a solid, a face set or a holder. All zero on failure.
YELT_ROUTINE int solen2(const Element& element, const int& number, FloatBox& box, int& error);

/// The branch form that stands for one primitive; 0 when there is none.
YELT_ROUTINE int sofiex(const Element& solid, const std::int16_t& leaf, Element& form, int& error);
/// The piece after `cursor` (0 starts) among those of the solid's branch forms. A shared piece comes once.
YELT_ROUTINE int sofsib(const Element& solid, const Element& cursor, Element& piece, int& ended, int& error);

/// The number of B-rep faces that the hidden-line engine will find in an element.
YELT_ROUTINE int soanfa(const Element& designation, int& faceCount, int& error);

}  // namespace yelt
