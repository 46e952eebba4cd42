// Finding the primitives that stand on the same profile, in the same place, and so must be caught up together.
#pragma once

#include "history/reevaluation/profiles.h"

namespace yelt {

/// A primitive that uses some of a profile. Its parents are `count` entries of the mapped lists, after `offset` others.
struct CandidateRecord {
  Element primitive;
  Element solid;
  int offset;
  int count;
};
static_assert(sizeof(CandidateRecord) == 16);

/// The warnings of `sopapa`, which add up.
namespace SharingWarning {
inline constexpr int OtherElements = -1;  ///< a candidate has parents outside the profile
inline constexpr int Indirection = -2;    ///< a primitive was passed over, since it has an indirection for a parent
}  // namespace SharingWarning

/// Makes a stack of the candidates in the set of a profile. Their parents go to two short lists (history/short_list.h):
/// to `own` as they are, and to `mapped` with the elements of the profile replaced by their `partners`. All but the
/// stack's handle are element numbers. On success the error word is a SharingWarning, or 0.
YELT_ROUTINE int sopapa(const Element* profile, const Element* partners, const int& count, int& stack,
                        Element* mappedBase, WorkArrayDescriptor& mapped, Element* ownBase, WorkArrayDescriptor& own,
                        int& error);

/// Lists, as a short list, each primitive of the same kind, profile, placement and axis with its solid, and last the
/// given one with its own.
YELT_ROUTINE int sopaco(const Element& designation, ProfilePair* base, WorkArrayDescriptor& pairs, int& error);

}  // namespace yelt
