// How finely the host wants an element divided into facets, and the kind of element (type 38) that it divides itself.
#pragma once

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// The sets of display parameters.
namespace DisplaySet {
inline constexpr int General = 2;
inline constexpr int HiddenLines = 6;
}  // namespace DisplaySet

/// The sag and the step of an element's own set, and of the default set of a type. Where there is no such set they
/// answer 1 and leave both as they are.
YELT_HOST_ROUTINE int vi173r(const Element& element, const int& set, double& sag, double& step);
YELT_HOST_ROUTINE int vi173s(const int& type, const int& set, double& sag, double& step);

// Type 38. `context` is the number that `giunum` gives.

/// Expands the element whose designation is given negated into a new faceted solid, which the caller erases. `part`
/// is -1, for all of it.
YELT_HOST_ROUTINE int litsexp(const int& context, const int& negatedDesignation, const int& part, const double& sag,
                              const double& step, Element& expansion, int& error);
/// The element's stored values, in a work array of floats that the caller releases. The first is an integer.
YELT_HOST_ROUTINE int litread(const int& context, const Element& designation, const void* base,
                              WorkArrayDescriptor& values, int& error);

}  // namespace yelt::platform
