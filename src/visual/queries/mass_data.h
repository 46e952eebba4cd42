// The volume, centre of gravity and inertia of solids, volumes and faces, as block 13 keeps them.
#pragma once

#include "history/logical.h"
#include "platform/topology.h"
#include "support/export.h"

namespace yelt {

/// Modes of `sold13`.
namespace MassMode {
inline constexpr int Volume = 1;
inline constexpr int Area = 2;  ///< for an open solid
}  // namespace MassMode

/// Stores a density in the element's mass data, which are computed first if it has none. When a service fails the
/// error is 1997, and the service's own is in `gmacer`.
YELT_ROUTINE int gsdifv(const int& model, const Element& designation, const double& density, int& error);

/// The mass data of a solid: its stored ones (`found`), or else the sums over its first `formCount` forms, with a
/// density of 0. Forms that enclose nothing give 186.
YELT_ROUTINE int sold13(const Element& solid, const int& formCount, const int& mode, platform::MassData& mass,
                        LogicalByte& found, int& error);

}  // namespace yelt
