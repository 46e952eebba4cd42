// The surface mesher's entry.
#pragma once

#include "platform/types.h"
#include "support/export.h"

namespace yelt {

namespace mesher {
inline constexpr int kNothingMeshed = 3991;
inline constexpr int kNoFaces = 3992;

/// An entry of the fourth output in modes 1 and 2.
struct FaceResult {
  Element face;
  int result;  ///< the new element, or the face's result table; 0 or -1 when the face gave none
};

/// An entry of the fourth output in mode 3.
struct FaceStrips {
  Element face;   ///< negated when the face is plane
  int firstWord;  ///< where its record count stands in the third output
};
}  // namespace mesher

/// Meshes `faces` of an element, or all of it when `faceCount` is 0 or one of them is no face. Chords keep within `sag`
/// of the surface and are about `step` long at most; a value outside the model's range stands for the default sag, or
/// for no step. The outputs are the caller's to release, and depend on the mode among the options:
///
///   1  `out4`, with room for one FaceResult: a new faceted element.
///   2  `out4`: a FaceResult for each entry of `faces`, whose faces alone are meshed; `out3`: the table of shared
///      edges, when asked for. It needs a scope.
///   3  `out1`, `out2`: points and normals, counted in doubles; `out3`: strip records; `out4`: FaceStrips; `borders`.
///   4  `out1`, `out2`: the interior and the border points, as Vec3.
YELT_ROUTINE int ysymsh(const Element& element, const int& faceCount, const Element* faces, const double& sag,
                        const double& step, const void* base1, WorkArrayDescriptor& out1, const void* base2,
                        WorkArrayDescriptor& out2, const void* base3, WorkArrayDescriptor& out3, const void* base4,
                        WorkArrayDescriptor& out4, const void* bordersBase, WorkArrayDescriptor& borders, int& error);

/// Does nothing.
YELT_ROUTINE int ysymp0();

}  // namespace yelt
