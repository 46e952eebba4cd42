// Fitting a profile to the axis that it is turned about.
//
// The lists are those of the host's decoder, in one base and each with its start one below its first entry: the curves
// (designations), their senses, the sizes of their groups, and for each curve the number of the element that it stands
// for, or 0. `axis` is the designation of a line.
#pragma once

#include "history/logical.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Erases the lines that lie on the axis, which would turn into nothing. Apart from those at the start they must follow
/// one another. A closed profile that loses some is opened there.
YELT_ROUTINE void prxvge(const double& tolerance, const Element& axis, const void* base, WorkArrayDescriptor& curves,
                         WorkArrayDescriptor& senses, WorkArrayDescriptor& groupSizes, WorkArrayDescriptor& origins,
                         LogicalByte& closed, int& error);

/// Leads each end of an open profile to the axis by a radial line; two ends at one station are joined instead.
YELT_ROUTINE void prxvdr(const Element& axis, const void* base, WorkArrayDescriptor& curves,
                         WorkArrayDescriptor& senses, WorkArrayDescriptor& groupSizes, WorkArrayDescriptor& origins,
                         const LogicalByte& closed, int& error);

/// Counts the lines of a closed profile that lie on the axis, and turns the lists round until these come last.
YELT_ROUTINE void prxvg2(const double& tolerance, const Element& axis, const void* base, WorkArrayDescriptor& curves,
                         WorkArrayDescriptor& senses, WorkArrayDescriptor& groupSizes, WorkArrayDescriptor& origins,
                         int& onAxisCount, int& error);

/// Which ends of an open profile lie on the axis.
namespace AxisContact {
inline constexpr int None = 0;
inline constexpr int Both = 1;
inline constexpr int FirstOnly = 2;
inline constexpr int LastOnly = 3;
}  // namespace AxisContact

/// Adds to an open profile that touches the axis the stretch of the axis between its ends: last when the last end
/// touches, and otherwise first.
YELT_ROUTINE int prxvd2(const Element& axis, const void* base, WorkArrayDescriptor& curves, WorkArrayDescriptor& senses,
                        int& contact, int& error);

}  // namespace yelt
