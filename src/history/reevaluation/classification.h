// Telling what is wrong with the profile of a primitive, and between which of its elements.
#pragma once

#include "history/reevaluation/profiles.h"

namespace yelt {

/// The words of `sobrac` for a profile that can still be worked on.
namespace ProfileVerdict {
inline constexpr int Sound = 0;
inline constexpr int Gap = 15;
inline constexpr int OtherFault = 17;
inline constexpr int Unjoined = 40;  ///< the host's own word
inline constexpr int Degenerate = 286;
}  // namespace ProfileVerdict

/// Judges a primitive (a designation) by the first fault of its profile. After a failure the word is the error, which
/// is `Gap` too for a closed profile that does not close.
YELT_ROUTINE int sobrac(const Element& designation, int& word);

namespace FaultKind {
inline constexpr int Between = 1;  ///< its elements are the two around it, and 0
inline constexpr int Within = 2;   ///< its elements are the one before, its own and the one after
}  // namespace FaultKind

/// Lists the faults of a primitive's profile: for each its FaultKind, its class, three designations of parents (0 where
/// there is none) and, in `points`, three reals. The class tells what stands on either side: 1 two lines, 2 a line and
/// a curve, 3 a line and a circle, 4 two curves, 5 a curve and a circle, 6 two circles, and with nothing on one side 7
/// for a fault within an element and 8 for one between two. The array of `kinds` holds the next four lists too.
/// `profile` gets the lines, curves and composite curves among the parents. The mode is a DecodingMode.
YELT_ROUTINE int sobrdg(const int& mode, const Element& primitive, const void* base, const void* realBase,
                        WorkArrayDescriptor& kinds, WorkArrayDescriptor& classes, WorkArrayDescriptor& firsts,
                        WorkArrayDescriptor& seconds, WorkArrayDescriptor& thirds, WorkArrayDescriptor& profile,
                        WorkArrayDescriptor& points, int& error);

/// `prxvd2` with the axis of a revolution (a designation), on lists that start at their first entry.
YELT_ROUTINE int sobrdv(const Element& revolution, const void* base, WorkArrayDescriptor& curves,
                        WorkArrayDescriptor& senses, int& contact, int& error);

}  // namespace yelt
