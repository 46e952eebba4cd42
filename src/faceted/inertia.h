// Area and volume integrals of a packed solid.
#pragma once

#include "faceted/packed_solid.h"
#include "support/export.h"

namespace yelt {

/// Integrals over a volume or an area, with x, y and z measured from a reference point.
struct InertiaSums {
  double skinArea = 0;  ///< of a volume: the area of its outer shell
  double measure = 0;   ///< the volume, or the area
  Vec3 first;           ///< of x, y and z
  Vec3 second;          ///< of x², y² and z²
  Vec3 products;        ///< of yz, xz and xy
};
static_assert(sizeof(InertiaSums) == 11 * sizeof(double));

/// Integrates over the loops as a surface. Fails with 186 on a run whose edges do not chain.
YELT_ROUTINE int inepol(const PackedPolySolid& solid, const PackedPolySolid& sameSolid, const Vec3& reference,
                        InertiaSums& sums, int& error);

/// Integrates over the enclosed volume. To tell the outer shell from cavities it writes the loops' groups.
YELT_ROUTINE int inesol(PackedPolySolid& solid, PackedPolySolid& sameSolid, const Vec3& reference, InertiaSums& sums,
                        int& error);

}  // namespace yelt
