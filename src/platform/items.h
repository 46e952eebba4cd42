// Groups of items (type 35).
#pragma once

#include "platform/box.h"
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

/// `isPlane` is 1 for an item of faces that stands for a whole plane, and so has no face to mesh; else 0.
YELT_HOST_ROUTINE int fr2gpl(const Element& designation, int& isPlane, int& error);
/// The box of an item's faces, curves and points.
YELT_HOST_ROUTINE int blecfr(const Element& item, FloatBox& box, int& error);

}  // namespace yelt::platform
