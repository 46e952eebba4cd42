// The host's analysis of contours: lines, curves and composite curves that lie end to end.
#pragma once

#include <cstdint>

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt {

/// The error words of `conton` that are answers.
namespace ContourShape {
inline constexpr int Planar = 0;
inline constexpr int Warped = 17;
inline constexpr int Straight = 23;
inline constexpr int PartlyOpen = 161;  ///< of `contou`, which has left out the elements that close no loop
}  // namespace ContourShape

/// The mode of `conton` in which `plane` holds, on entry, two points that are to lie in the plane too.
inline constexpr int kContourWithAxis = 2;

namespace DecoderOption {
inline constexpr int AsStored = 0;  ///< one curve for each edge
inline constexpr int Simplest = 3;  ///< a curve is cut at its corners, and what is straight becomes a line
}  // namespace DecoderOption

/// Asks `dcdfcs` for the last profile, whose number it then gives.
inline constexpr int kLastProfile = 0;

namespace platform {

/// The plane of a contour: a unit normal (a, b, c) and d, with ax + by + cz + d = 0. A warped contour gets a plane near
/// it, a straight one none. `work` (`count` entries) and `workWords` (`count` + 1) are the host's scratch.
YELT_HOST_ROUTINE int conton(const int& count, const Element* elements, const int& mode, int* work,
                             std::int16_t* workWords, double* plane, int& error);
/// Sorts a planar contour into closed loops, the outer one first. `structure` receives their number, then their sizes.
YELT_HOST_ROUTINE int contou(const int& count, const Element* elements, Element* ordered, int& orderedCount,
                             std::int16_t* structure, double* plane, int& error);

/// The sense, 1 or -1, in which each curve continues the one before. Fails where a gap exceeds the tolerance.
YELT_HOST_ROUTINE int sensco(const Element* curves, const int& count, int* senses, const double& tolerance, int& error);
/// Closes the small gaps of a loop of plain curves, and drops the curves that are too short to count. A loop that needs
/// neither is left as it is. Otherwise every entry becomes a new curve, or 0, and the former curves stay the caller's.
/// `junctions` is the number of places at which the loop could be faulty, and bounds the items of `tpbcpt`.
YELT_HOST_ROUTINE int prxmjo(Element* curves, const int& count, int& junctions, int& error);

/// Decodes a profile of a primitive into new plain curves (designations), loop by loop, each with its sense, 1 or -1.
/// A group is the curves made for one edge; members of a composite curve that have no extent get none. The start of
/// each list is one below its first entry. After a failure no curve is left, but the lists are still to be released.
YELT_HOST_ROUTINE int dcdfcs(const Element& designation, int& profile, const int& option, const void* base,
                             WorkArrayDescriptor& loopSizes, WorkArrayDescriptor& curves, WorkArrayDescriptor& senses,
                             WorkArrayDescriptor& groupSizes, int& error);

}  // namespace platform
}  // namespace yelt
