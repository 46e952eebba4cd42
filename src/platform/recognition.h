// Which simple shape a surface has. Surfaces are given by their designations.
#pragma once

#include "platform/box.h"
#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

namespace SurfaceClass {
inline constexpr int Unknown = 0;
inline constexpr int Cone = 100;
inline constexpr int Cylinder = 101;
inline constexpr int Sphere = 102;
inline constexpr int Torus = 103;
inline constexpr int Plane = 104;
inline constexpr int Tube = 105;  ///< a circle swept along a curve
}  // namespace SurfaceClass

/// The SurfaceClass that a surface was made as.
YELT_HOST_ROUTINE int ytlfch(const Element& surface, int& surfaceClass, int& error);

namespace FittedShape {
inline constexpr int None = 0;
inline constexpr int Cylinder = 1;
inline constexpr int Sphere = 2;
inline constexpr int Extrusion = 3;  ///< straight in one direction, but not round
}  // namespace FittedShape

/// The FittedShape that the points of a curved surface within a box lie on.
YELT_HOST_ROUTINE int ysizs1(const Element& surface, const FloatBox& box, int& shape, int& error);

}  // namespace yelt::platform
