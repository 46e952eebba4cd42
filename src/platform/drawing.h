// What the utilities library does for a hidden-line run: its switches, the kinds of element that the host cuts into
// pieces itself, and the output of points.
#pragma once

#include "platform/box.h"
#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

// The print-out of reports

/// Answers 1 when it is on.
YELT_HOST_ROUTINE int lauprt();
YELT_HOST_ROUTINE void lprton();
YELT_HOST_ROUTINE void lprtoff();
/// Tells the user that a run ran out of memory.
YELT_HOST_ROUTINE void vsherr();

// The scene

/// `shown` is 1 when an element with that visual word is displayed in the current view, else 0.
YELT_HOST_ROUTINE int vipmdv(const Element& element, const int& visual, int& shown, int& error);
/// `hides` is 1 when the faces of the instance with host word `cover` hide the other's lines that lie in them.
YELT_HOST_ROUTINE int iaptslr(const int& covered, const int& cover, int& hides);
/// The number of faceted forms of a solid or face set.
YELT_HOST_ROUTINE int solnfr(const Element& element, int& count, int& error);

// Boxes of the kinds that only the host can read. `noBox` becomes 0 once the box is set.

/// Type 11.
YELT_HOST_ROUTINE int iwqvol(const Element& element, FloatBox& box, int& error);
/// Type 38.
YELT_HOST_ROUTINE int ugrbel(const Element& element, FloatBox& box, int& noBox, int& error);
/// Types 41 and 42.
YELT_HOST_ROUTINE int mvhbel(const Element& element, FloatBox& box, int& noBox, int& error);

// The pieces of types 41 and 42, numbered from 1. `element` is the first word of the engine's record of the piece.

/// Counts the pieces, and may put what the next two need into a work array, which the caller releases.
YELT_HOST_ROUTINE int mvhnfr(const char* label, const Element& element, const int& mode, int& count,
                             WorkArrayDescriptor& pieces, int& error, int labelLength);
YELT_HOST_ROUTINE int mvhbfr(const Element& element, const int& number, const WorkArrayDescriptor& pieces,
                             FloatBox& box, int& error);
/// A piece's class, its packed solid, whose start is an address as `adres1` gives, and its label. `matrix` (4 by 4)
/// is written only for a piece that has a frame of its own.
YELT_HOST_ROUTINE int mvhcfr(const char* label, const Element& element, const int& number,
                             const WorkArrayDescriptor& pieces, int& pieceClass, WorkArrayDescriptor& view,
                             int& graphic, double* matrix, int& error, int labelLength);

// Points. `visible` is -1 or 0.

/// For types 41 and 42.
YELT_HOST_ROUTINE int mvhaps(const Element& element, const int& label, const int& visible, int& error);
/// For the kinds of the optional geometry library.
YELT_HOST_ROUTINE int iaovpt(const Element& element, const int& label, const Vec3& point, const int& visible,
                             int& error);

}  // namespace yelt::platform
