// Catching up the profile of a revolution with its axis.
#pragma once

#include "history/reevaluation/profiles.h"

namespace yelt {

/// Takes the lines on the axis out of an open profile, which must be allowed, and leads its ends to the axis; turns a
/// closed profile round until its one line on the axis, if any, comes last. The old elements stay wherever they still
/// serve. The changes go to the account of history/reevaluation/replacement.h, and every pair's primitive is told the
/// new form of its profile.
YELT_ROUTINE int sofuva(const ProfilePair* pairs, const int& pairCount, const int& removalAllowed, const void* base,
                        WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide, int& error);

}  // namespace yelt
