// The subtypes of a primitive element: what kind of shape or operation it is.
#pragma once

namespace yelt::PrimitiveType {

inline constexpr int IsolatedSolid = 0;
inline constexpr int Cuboid = 3;
inline constexpr int Prism = 4;
inline constexpr int Sphere = 5;
inline constexpr int Pyramid = 6;
inline constexpr int Cylinder = 7;
inline constexpr int Pipe = 8;
inline constexpr int Cone = 9;
inline constexpr int Vase = 10;  ///< a profile turned about an axis
inline constexpr int Torus = 11;
inline constexpr int Offset = 12;
inline constexpr int Projection = 14;
inline constexpr int Volume = 16;
inline constexpr int Close = 18;
inline constexpr int Macro = 20;
inline constexpr int Void = 21;
inline constexpr int SecondVolume = 22;
inline constexpr int Sweep = 24;
inline constexpr int Fillet = 26;
inline constexpr int Draft = 28;
inline constexpr int Chamfer = 30;
inline constexpr int Shell = 32;
inline constexpr int Mirror = 34;
inline constexpr int Until = 36;
inline constexpr int Pattern = 38;
inline constexpr int Thickness = 40;
inline constexpr int RigidBody = 42;
inline constexpr int Transformation = 44;
inline constexpr int Import = 46;
inline constexpr int FrinImport = 47;
inline constexpr int Trim = 48;
inline constexpr int Sort = 97;
inline constexpr int SplitPlane = 99;
inline constexpr int IsolatedSurface = 100;
inline constexpr int WarpedFace = 102;
inline constexpr int PlanarFace = 104;
inline constexpr int Skin = 106;

/// The operations that add faces of their own to the branch that they work on.
constexpr bool isFeature(int subtype) {
  return subtype == Fillet || subtype == Draft || subtype == Chamfer || subtype == Shell || subtype == Thickness;
}

/// The operations that mean nothing without the branch that they work on.
constexpr bool isContextual(int subtype) {
  return isFeature(subtype) || subtype == Until || subtype == Transformation || subtype == Trim;
}

/// These have no shape of their own: they change the body that they are applied to.
constexpr bool isModifier(int subtype) { return isFeature(subtype) || subtype == Transformation; }

}  // namespace yelt::PrimitiveType
