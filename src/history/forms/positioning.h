// Positioning: the matrix along a path, and a profile swept between two placed planes.
#pragma once

#include "platform/maths.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// Where `solmpp` stops, besides after the first primitive that is not a macro.
namespace PathEnd {
inline constexpr int BeforeLast = 1;
inline constexpr int FirstSolid = 2;
inline constexpr int SecondSolid = 3;
}  // namespace PathEnd

namespace MatrixKind {
inline constexpr int Other = 0;
inline constexpr int Identity = 1;
inline constexpr int Isometry = 2;
inline constexpr int Similarity = 3;
inline constexpr int Affine = 4;
}  // namespace MatrixKind

/// Composes the transformations of the instances and primitives on a stack. The orientation is 1
/// when the determinant is positive, else -1.
YELT_ROUTINE int solmpp(const int& stack, const int& mode, int& kind, int& orientation, platform::Placement& matrix,
                        int& error);

/// Makes the prism of a profile between two limits. With mode 0 a limit is `plane` moved by its distance along the
/// direction; with mode 1 it is a plane of its own, which the second limit can only be when the first is.
YELT_ROUTINE int swepri1(const Vec3& direction, const int& profileCount, const Element* profile, const Element& plane,
                         const int& firstMode, const double& firstDistance, const Element& firstPlane,
                         const int& secondMode, const double& secondDistance, const Element& secondPlane,
                         Element& primitive, int& error);

}  // namespace yelt
