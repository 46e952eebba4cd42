// Working out anew a profile that has faults, loop by loop, with its gaps closed where they have to be.
#pragma once

#include "history/logical.h"
#include "history/reevaluation/profiles.h"

namespace yelt {

/// The error word, with result 0, of a profile in which some loop has a fault.
inline constexpr int kProfileHasFaults = 5555;

namespace NewListState {
inline constexpr int Complete = 1;
inline constexpr int Shortened = 2;  ///< the join has dropped curves
}  // namespace NewListState

/// Makes new elements for the profile of a primitive (a designation), where the old ones lie. `pieceCounts` gets, for
/// each old element, 1 when the next of `news` stands for it and 0 when none does. The caller releases both lists.
YELT_ROUTINE int sovser(const Element& primitive, const void* base, WorkArrayDescriptor& pieceCounts,
                        WorkArrayDescriptor& news, int& listState, int& error);

/// Decodes the profile of a working copy into new curves, and counts how many of them stand for each parent.
YELT_ROUTINE int sovdcd(const Element& copy, const void* base, WorkArrayDescriptor& curves,
                        WorkArrayDescriptor& pieceCounts, WorkArrayDescriptor& loopSizes, WorkArrayDescriptor& senses,
                        int& error);

/// `sovran` for each loop in turn.
YELT_ROUTINE int sovwra(Element* curves, const int& count, const int* pieceCounts, const int& pieceCount,
                        const int* loopSizes, const int& loopCount, const int* senses, const LogicalByte& closed,
                        Element& workPlane, Element* chosen, int* cleared, int& error);

/// Has the host join a loop in `curves`, and gives in `chosen` the curves to go on with: the former ones when they pass
/// the check as they are, and otherwise the joined ones, in which case the former are erased. An entry of 0 is a curve
/// that is gone. `workPlane` becomes 0 when an erasure takes that plane along.
YELT_ROUTINE int sovran(Element* curves, const int& count, const int* senses, const LogicalByte& closed,
                        Element& workPlane, Element* chosen, int* cleared, int* marks, int& faultCount, int& error);

/// Replaces each curve of a list of designations by its image under the placement of a primitive.
YELT_ROUTINE int sovd34(const Element& primitive, Element* curves, const int& count, int& error);

}  // namespace yelt
