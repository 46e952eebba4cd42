// Cuts bars into visible and hidden segments, and hands these to the host in batches.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/visibility/bar.h"

namespace yelt {
namespace hlr {

/// The most segments that the drawing puts into one batch.
inline constexpr int kLargestBatch = 500;

}  // namespace hlr

/// Cuts a bar at the entries of two framed lists: what `hidden` covers is hidden, what `covered` covers is left out.
///
/// The arrays of two are for the visible and the hidden batch, which lie one after the other in `segments` and
/// `codes`, `capacity` entries each. A full batch is sent when more comes for it. Hidden segments are left out when
/// their line word is 0.
YELT_ROUTINE int vshstb(const double* hidden, const int& hiddenCount, const double* covered, const int& coveredCount,
                        const Vec3& start, const Vec3& end, const int& code, const int* lineWords, int* contourFlags,
                        int* batchCounts, const int* pens, const int& capacity, hlr::Segment* segments, int* codes,
                        int& status);

/// Sends one batch, taken out of the perspective, and clears `count`. The host is given a count of -1 for several
/// segments that are one contour (bit 0 of `contourFlag`).
YELT_ROUTINE int vshvec(hlr::Segment* segments, int* codes, int& count, const int& lineWord, const int& pen,
                        const int& lineClass, const int& contourFlag, int& status);

}  // namespace yelt
