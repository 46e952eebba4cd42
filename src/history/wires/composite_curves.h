// Copying curves, and reversing and taking apart composite curves.
#pragma once

#include "platform/maths.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Copies a line, a curve or a composite curve under a placement. It sends no report; after a failure, 27 for a
/// singular placement, nothing is made. An element without geometry gives copy 0 and no error.
YELT_ROUTINE int dplccv(const Element& element, const platform::Placement& placement, Element& copy, int& error);

/// Take a member out of a composite curve: `ccvsup` erases it, `ccvsun` keeps it. An element that is no member is
/// told to the user, and is no failure.
YELT_ROUTINE int ccvsup(const Element& curve, const Element& member, int& error);
YELT_ROUTINE int ccvsun(const Element& curve, const Element& member, int& error);

/// Makes a composite curve run the other way.
YELT_ROUTINE int invccv(const Element& curve, int& error);

/// Logical: two angles name one point of a circle, within the model tolerance.
YELT_ROUTINE int langeq(const double& radius, const double& first, const double& second);

}  // namespace yelt
