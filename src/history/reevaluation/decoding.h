// Decoding the profile of a primitive into new curves, and putting in those that differ in kind from the old ones.
#pragma once

#include "history/reevaluation/profiles.h"

namespace yelt {

/// A mode of `soddcd` is a sum: 1 or 2, plus 10 or nothing.
namespace DecodingMode {
inline constexpr int KeepOld = 1;  ///< an old element stands for itself where its new curves are of its own kinds
inline constexpr int AllNew = 2;
inline constexpr int AsStored = 10;  ///< the host is not to simplify the curves
}  // namespace DecodingMode

/// Decodes all the profiles of a primitive (a designation). `curves` gets the designations that stand for its lines,
/// curves and composite curves, and `senses` those of the decoded curves. `loops` gets the number of profiles, and for
/// each the number of its loops and their sizes. `pieceCounts` gets for each old element how many entries of `curves`
/// stand for it, and then for each 2, or 1 when it has a member without extent. After a failure no new curve is left.
YELT_ROUTINE int soddcd(const int& mode, const Element& primitive, const void* base, WorkArrayDescriptor& curves,
                        WorkArrayDescriptor& senses, WorkArrayDescriptor& loops, WorkArrayDescriptor& pieceCounts,
                        int& error);

/// Lists for each old element of the profile the one element that is to stand for it: itself, or a new one.
YELT_ROUTINE int sodccv(const Element& primitive, const void* base, WorkArrayDescriptor& elements, int& error);

/// Pairs a list one to one with the parents of the last pair's primitive (see history/reevaluation/replacement.h).
YELT_ROUTINE int sodrep(const ProfilePair* pairs, const int& pairCount, Element* news, const int& newCount,
                        const void* base, WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide, int& error);

/// `sodccv`, then `sodrep`, for a prism, pyramid, pipe or revolution.
YELT_ROUTINE int sodecl(const ProfilePair* pairs, const int& pairCount, const void* base, WorkArrayDescriptor& oldSide,
                        WorkArrayDescriptor& newSide, int& error);

}  // namespace yelt
