// Takes the host's scene in: one record for each piece that may reach into the window.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

/// Has the host go through its instances twice, to size the tables and to fill them. Only lack of memory, or of a
/// motor, is a failure. `one` is passed on to `pfnHLRYeltad`.
YELT_ROUTINE int vshnel(const int& one, const int& unused1, const int& unused2, int& status);

/// Takes in one instance: of kind 1 for one that the host draws itself, otherwise an element of the model. It always
/// returns 0. Status 36 ends the run; any other leaves out this instance only. Outside `vshnel` it is 3999.
YELT_ROUTINE int vshpar(const int& kind, const Element& element, const int& hostWord, const int& serial,
                        const int& visual, const hlr::Placement& placement, int& status);

/// The place to recognise a piece that an earlier instance has stored. It never finds one.
YELT_ROUTINE int vshdit(const hlr::HlrFrRecord& piece, const int& type, const int& number, const int& storedCount,
                        const hlr::HlrFrRecord* stored, int& found, hlr::HlrFrRecord& record, int& status);

}  // namespace yelt
