// Putting new elements in the place of old ones, and keeping account of it.
//
// The account is two parallel lists of designations in one base, which the caller owns and which grow from call to
// call. A record is (old, new) for a replacement, (old, 0) for a loss, (0, new) for a gain, and (old, -old) for an
// element that has been updated in place. The old elements of the first two forms are the caller's to erase.
#pragma once

#include "history/reevaluation/profiles.h"

namespace yelt {

/// What comes next when an old and a new list are walked together.
namespace PairingCode {
inline constexpr int Both = 1;
inline constexpr int OldOnly = 0;
inline constexpr int NewOnly = -1;
}  // namespace PairingCode

/// The mode of `sovrap` in which the primitives get their parents anew even when both lists are empty.
inline constexpr int kAlwaysRelink = 1;

/// Walks the two lists of designations as the codes say, and then makes `news` the parents of every pair's primitive.
/// An old element that only those use takes the geometry of its partner, and its place in `news`, if it can.
YELT_ROUTINE int sovrap(const int& mode, const ProfilePair* pairs, const int& pairCount, const int* codes,
                        Element* news, const Element* olds, const int& newCount, const int& oldCount, const void* base,
                        WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide, int& error);

/// `sovrap` with the parents of the last pair's primitive as the old list. Modes 2 and 3 first check that the pairs and
/// the new elements are all there.
YELT_ROUTINE int sovrep(const int& mode, const ProfilePair* pairs, const int& pairCount, const int* codes,
                        Element* news, const int& newCount, const void* base, WorkArrayDescriptor& oldSide,
                        WorkArrayDescriptor& newSide, int& error);

/// Makes a list the parents of an operation; all are designations. After a failure it has its former parents.
YELT_ROUTINE int socpar(const Element& operation, const Element* parents, const int& count, int& error);

}  // namespace yelt
