// What the record of an operation says about its size: how many parents it names, and how many faces it makes.
//
// A record that runs past the end of its block is refused with 27.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// The two counts of any operation. A subtype without a reader below gives 0 and 3.
YELT_ROUTINE int sofnct(const Element& operation, int& first, int& second, int& error);

/// Fillet: the largest parent rank named, and the number of items.
YELT_ROUTINE int sofctf(const Element& fillet, int& first, int& second, int& error);
/// Draft: all the parents that it counts, and those of its items alone.
YELT_ROUTINE int socld5(const Element& draft, int& first, int& second, int& error);
/// Chamfer: the items found, and the items announced.
YELT_ROUTINE int soclch5(const Element& chamfer, int& first, int& second, int& error);
/// Shell: its base and face counts together, and the face counts alone.
YELT_ROUTINE int socls5(const Element& shell, int& first, int& second, int& error);
/// Until: the parents of all its limits, and 0.
YELT_ROUTINE int soclu5(const Element& until, int& first, int& second, int& error);
/// Thickness: its faces, twice.
YELT_ROUTINE int socle5(const Element& thickness, int& first, int& second, int& error);
/// Trim: the sum of its entries, and 0.
YELT_ROUTINE int socllm(const Element& trim, int& first, int& second, int& error);
/// Transformation: the items that name a parent, 0, and the kind of the last item.
YELT_ROUTINE int socltr(const Element& transformation, int& first, int& second, int& lastKind, int& error);

/// 1 when the face number lies within the operation's face count, or the designation is 0; else 0.
YELT_ROUTINE int sofitop(const int& faceNumber, const Element& designation, int& answer, int& error);

}  // namespace yelt
