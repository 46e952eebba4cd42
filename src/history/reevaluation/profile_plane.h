// The plane in which the profile of a prism, a pyramid or a revolution lies.
#pragma once

#include "history/logical.h"
#include "history/reevaluation/profiles.h"

namespace yelt {

/// Finds the plane of the profile of a working copy (a designation), and stores it in every pair's primitive. That of a
/// revolution is made to hold the axis exactly.
YELT_ROUTINE int sobrp1(const ProfilePair* pairs, const int& pairCount, const Element& copy, int& error);

/// `valid` is 1 when the primitive is of one of those kinds. It fails when the stored equation is that of no plane.
YELT_ROUTINE int sobrp2(const Element& primitive, const int& unused1, const int& unused2, const int& unused3,
                        int& valid, int& error);

namespace reevaluation {

/// What the parameters of a primitive say of its profile.
struct StoredProfile {
  double plane[4] = {};
  LogicalByte closed = 0;

  [[nodiscard]] bool read(Element primitive, int& error);
  /// Makes a plane element to work on. Making it is check `firstStep`, and taking its designation the one after it.
  Fault makePlane(int firstStep, Element& designation) const;
};

}  // namespace reevaluation
}  // namespace yelt
