// Finding the faults of a contour: gaps, and elements that go nowhere.
#pragma once

#include "platform/types.h"
#include "platform/vec3.h"
#include "support/export.h"

namespace yelt {

namespace ContourItem {
inline constexpr int InnerGap = 1;     ///< between two arcs of one curve
inline constexpr int Gap = 2;          ///< between two elements
inline constexpr int Degenerate = 31;  ///< an element that is too short to count
inline constexpr int Bypassed = 32;    ///< an element whose ends coincide, between two that meet without it
}  // namespace ContourItem

/// The designations of the elements before and after an item; the same one twice for an item within an element.
struct ItemElements {
  Element before;
  Element after;
};

/// Lists the items of a contour, whose designations are given in order. A gap counts from the fine tolerance up; a
/// closed contour that misses its start by more than the model tolerance fails with 15. The outputs need room for as
/// many items as `prxmjo` counts junctions. Mode 1 calls `swcto1` first, mode 0 does not.
YELT_ROUTINE int tpbcpt(const int& mode, const Element* elements, const int& count, const int& closed, Vec3* points,
                        int* codes, ItemElements* pairs, int& itemCount, int& error);

/// The hooks around a check, at which tolerances could be switched. They switch none: `state` is 0.
YELT_ROUTINE void swcto1(int& state, double& tolerance0, double& tolerance1, double& tolerance2, double& tolerance3);
YELT_ROUTINE void swcto2();

}  // namespace yelt
