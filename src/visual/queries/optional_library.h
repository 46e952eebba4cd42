// The geometry library that serves element types 18 and 24, where the host has it installed.
//
// Each routine forwards to the library's routine of the same name. Unless the library is there with all seven of them,
// each does nothing and returns 0, so that such elements come out empty.
#pragma once

#include "platform/box.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Looks the library up. The first of the other routines to be called does so, once for the process.
YELT_ROUTINE void iaolib();

/// Start and end of a use.
YELT_ROUTINE int iaoiap();
YELT_ROUTINE int iaofin();

// As `mvhbel`, `mvhnfr`, `mvhcfr` and `mvhbfr` of the host.

YELT_ROUTINE int iaobel(const Element& element, FloatBox& box, int& noBox, int& error);
YELT_ROUTINE int iaonfr(const char* label, const Element& element, const int& mode, int& count,
                        WorkArrayDescriptor& pieces, int& error, int labelLength);
YELT_ROUTINE int iaocfr(const char* label, const Element& element, const int& number, const WorkArrayDescriptor& pieces,
                        int& pieceClass, WorkArrayDescriptor& view, int& graphic, double* matrix, int& error,
                        int labelLength);
YELT_ROUTINE int iaobfr(const Element& element, const int& number, const WorkArrayDescriptor& pieces, FloatBox& box,
                        int& error);

/// Where the packed solid of a piece lies among the units that `iaonfr` made: `offset` of them come before it.
YELT_ROUTINE int iagafp(const void* pieces, const int& number, int& offset, int& units, int& error);

}  // namespace yelt
