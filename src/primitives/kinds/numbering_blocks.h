// The blocks in which a primitive stores how many faces it has and which surface each lies on.
#pragma once

#include <cstdint>

#include "primitives/host_classes.h"
#include "support/export.h"

namespace yelt {

/// The `itysur` of a face: what sort of surface it is in its primitive's own description.
namespace SurfaceCode {
inline constexpr int Sphere = 1;
inline constexpr int Cylinder = 2;
inline constexpr int Cone = 3;
inline constexpr int Torus = 4;
inline constexpr int Revolved = 5;
inline constexpr int Extruded = 6;
inline constexpr int Rim = 7;  ///< closes a body along one boundary of the surface that it is made of
inline constexpr int Plane = 10;
inline constexpr int PyramidSide = 11;
inline constexpr int PipeSide = 12;
inline constexpr int Swept = 13;
inline constexpr int Given = 21;  ///< a face that the primitive takes as it is
inline constexpr int Isolated = 30;
inline constexpr int Transformed = 80;
}  // namespace SurfaceCode

/// A count computed from stored ones, which may be anything: it saturates instead of overflowing.
int boundedFaceCount(std::int64_t count);
inline int addFaceCounts(int first, int second) { return boundedFaceCount(std::int64_t{first} + second); }

// Block 224, the counts. A primitive without it has counts of 0, which is no failure.

/// `nbcoin` is 0 for a block of kind 1.
YELT_API int GetNbJrelD224Bipare(Element primitive, int& nbcoin, int& nblien, int& njrtot);
YELT_API int GetNbJrelD224Contextuelle(Element primitive, int& count);
/// The number of side faces of a primitive made from contours; 0 when they must be counted from its parents.
YELT_API int GetNbJrelD224Contour(Element primitive, int& count);
YELT_API int GetD224Infos(Element primitive, int& nbprop, int& nbracc, int& nbcoin, int& nbsimpl, int& nbshell);
/// Appends the block's links, one value to each list. A failure empties the lists and returns its step.
YELT_API int GetD224Orders(Element primitive, RukRawCollint* typ, RukRawCollint* djrel, RukRawCollint* numpar);
/// Lists the simplified faces, four values for each: its second face name, then its first. 506 when the block holds
/// fewer than it claims.
YELT_API int GetD224SimplifSolid(Element primitive, int& count, RukRawCollint& values);
/// A failure returns its step.
YELT_API int DumpD224(Element primitive);

// The surfaces and contours that a primitive is made of

/// The faces and boundaries of its surface, as block 205 stores them; 0 and 0 without it.
YELT_API int GetInfosD205(Element primitive, int& first, int& second);
/// The faces and boundaries of a plane, a surface, a face or a skin; 506 for any other element.
YELT_API int GetNbJrelBipare(Element element, int& faces, int& edges);
/// The faces of a primitive's surface, wherever their number is found first. `second` is never written.
YELT_API int GetNbJrelComplex(Element primitive, int& first, int& second);
/// How many faces a contour element gives: one for each of its curves.
YELT_API int GetNbJrelContour(Element element, int& count);

// Block 206, the explicit map, in its two forms. They return 1 without a report when there is no such block.

/// 0 for a surface that is not listed. The face number keeps the sign that it is stored with.
int GetDjrelFromItysurNumsurD206Contour(Element primitive, int itysur, int numsur, int& djrel);
/// (0, 0) for a face that is not listed.
int GetItysurNumsurFromDjrelD206Contour(Element primitive, int djrel, int& itysur, int& numsur);
/// A surface that is not listed belongs to the last face, and a face that is not listed to the last surface.
int GetDjrelFromItysurNumsurD206Import(Element primitive, int itysur, int numsur, int& djrel);
int GetItysurNumsurFromDjrelD206Import(Element primitive, int djrel, int& itysur, int& numsur);

}  // namespace yelt
