// The geometry in the record of a primitive: its profile, its points, axes and sizes, and its placement.
#pragma once

#include "history/logical.h"
#include "platform/maths.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// The profile of a prism, pyramid, pipe, revolution or sweep: the number of its elements, the four reals of its plane
/// (not for a pipe or a sweep), and whether it is closed, which is whether it has profile words. `wordCount` is set
/// only when it has.
YELT_ROUTINE int soclp1(const Element& primitive, int& elementCount, double* plane, LogicalByte& closed, int& wordCount,
                        int& error);
/// Copies the profile words.
YELT_ROUTINE int soclto(const Element& primitive, int* words, int& error);

namespace GeometricItem {
inline constexpr int Reference = 0;
inline constexpr int Point = 1;
inline constexpr int Direction = 2;
inline constexpr int Plane = 3;
inline constexpr int Length = 4;
inline constexpr int Angle = 5;
}  // namespace GeometricItem

/// Reads item `index` (1 to 4) of a GeometricItem kind from block 14 or its alternate, 214: up to four reals.
YELT_ROUTINE int soclp2(const Element& primitive, const int& block, const int& item, const int& index, double* values,
                        int& error);
/// `soclp2` on block 14.
YELT_ROUTINE int soclpt(const Element& primitive, const int& item, const int& index, double* values, int& error);

/// An element's positioning matrix. `placed` is 0 when that is exactly the identity, or when the
/// element has none, and then the matrix is not written.
YELT_ROUTINE int soclmp(const Element& element, int& placed, platform::Placement& matrix, int& error);

}  // namespace yelt
