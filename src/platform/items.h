// Groups of items (type 35).
#pragma once

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// The subtypes of the items whose parents are faces.
namespace ItemKind {
inline constexpr int Faces = 52;
inline constexpr int MoreFaces = 53;
}  // namespace ItemKind

/// Lists the items of a group, in their order, in a work array of elements that the caller releases.
YELT_HOST_ROUTINE int lecitm(const Element& group, const void* base, WorkArrayDescriptor& items, int& error);

}  // namespace yelt::platform
