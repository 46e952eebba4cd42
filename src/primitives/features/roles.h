// Which constraint of a chamfer or a fillet one of its path elements belongs to.
//
// Records are numbered from 1 across the blocs, and use up the operation's parents in turn. The status is 27 for a path
// that is no parent, and 100 when no record reaches it, as none does in a damaged block.
#pragma once

#include "primitives/features/fillet_constraints.h"

namespace yelt {

/// The record's definition code, the sign of its edge, and that of its side.
YELT_API int RolePathDansChanfrein(Element chamfer, Element path, int& record, int& subKind, int& sign1, int& sign2);

/// `role` is the path's place, from 1, among those of its record, and `sign` that of an edge. `radius` is written for
/// the types that have just one. With a second path, the record is the FsurFsur one that has both, and role 2 says that
/// it has them the other way round. 161 for a record that contradicts this.
YELT_API int RolePathDansFillet(Element fillet, Element path, Element path2, int& record, RukCstFilletType& type,
                                int& role, int& sign, double& radius);

YELT_API int RoleRedgeDansFillet(Element fillet, Element path, int& record, int& type);

}  // namespace yelt
