// A perspective has no image of what lies in or behind the plane of the eye, so that is cut off each piece first.
#pragma once

#include <vector>

#include "support/export.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

/// Cuts a solid-like piece (any other gives 3999), whose `placement` counts with bit 0 of `placed`. When something
/// had to be cut off, `view` becomes that of a new work array. `skipped` is -1 when nothing is left.
YELT_ROUTINE int vshprs(const int& placed, const hlr::Matrix4& placement, const hlr::Plane& eyePlane,
                        const int& pieceClass, WorkArrayDescriptor& view, int& skipped, int& error);

namespace hlr {

/// Cuts the pieces of one instance, faces first.
class EyePlaneCut {
 public:
  enum class Outcome { Kept, Dropped, NoMemory };

  /// The record may come back with a new work array, which is the caller's, and with another class.
  Outcome apply(HlrFrRecord& piece);

 private:
  /// A face with wires as it was before the cut, which renumbers the edges that they name.
  struct UncutFace {
    int identifier;
    const PackedPolySolid* solid;
  };

  Outcome cutFaces(HlrFrRecord& piece, const Plane& plane);
  Outcome detachWire(HlrFrRecord& wire, const Plane& plane) const;

  std::vector<UncutFace> uncutFaces_;
};

}  // namespace hlr
}  // namespace yelt
