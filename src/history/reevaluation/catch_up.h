// Catching the model up after the host has re-evaluated a primitive.
//
// The profile is decoded and its curves are replaced where they have changed kind (decoding.h); that of a revolution is
// fitted to its axis (turned_profile.h); its plane is stored (profile_plane.h); and when it has faults
// (classification.h) it is worked out anew (joining.h). Every step writes to one account (replacement.h), from which
// the replaced elements are erased at the end. All elements here are given by their designations.
#pragma once

#include "history/reevaluation/profiles.h"

namespace yelt {

namespace CatchUpStatus {
inline constexpr int Done = 1;
inline constexpr int DoneWithWarning = 2;  ///< the profile has faults
}  // namespace CatchUpStatus

/// The host's entry. After a failure every primitive still has a whole profile, and no new element is left unused.
YELT_ROUTINE int sorat3(const Element& old, const Element& fresh, int& status, int& error);

/// Lists the indirections among the parents of a primitive.
YELT_ROUTINE int sofali(const Element& primitive, const void* base, WorkArrayDescriptor& indirections, int& error);

/// The modes of `sorpar`. In any other the primitive is caught up alone, and the replaced elements stay.
namespace CatchUpMode {
inline constexpr int Shared = 2;         ///< with all the primitives on its profile; the replaced elements stay
inline constexpr int AloneErasing = 3;   ///< the replaced elements are erased at once, and faults are only told
inline constexpr int SharedErasing = 4;  ///< both
}  // namespace CatchUpMode

/// Runs the steps. On success the error word is a warning, or 0.
YELT_ROUTINE int sorpar(const Element& old, const Element& fresh, const int& reserved, const int& mode,
                        const void* base, WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide, int& error);

/// The last step: replaces a profile that has faults. On success the error word is that of `sovser`.
YELT_ROUTINE int sovrat(const int& mode, const ProfilePair* pairs, const int& pairCount, const void* base,
                        WorkArrayDescriptor& oldSide, WorkArrayDescriptor& newSide, int& error);

/// The bits of the states that `sorppo` gives.
namespace EraseState {
inline constexpr int Refused = 1;
inline constexpr int Indirection = 4;
}  // namespace EraseState

/// Erases the old elements of an account that were replaced or lost, and drops the records of those that were updated.
/// The indirections that had no record get one, with themselves; their list is left all 0.
YELT_ROUTINE int sorppo(const void* base, WorkArrayDescriptor& indirections, WorkArrayDescriptor& oldSide,
                        WorkArrayDescriptor& newSide, WorkArrayDescriptor& states, int& error);

}  // namespace yelt
