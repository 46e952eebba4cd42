// The host's topology library: faces, the links that bound them, and the bodies that they make up.
//
// A body is a volume, a skin, a piece of an exact solid, or a single face. Lists are work arrays given by a base and
// a descriptor whose start names entry 1; the caller releases them.
#pragma once

#include <cstdint>

#include "platform/box.h"
#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

// Faces, links and edges

/// The plane or surface under a face or a link, and its element type.
YELT_HOST_ROUTINE int recfon(const Element& face, Element& surface, int& surfaceType);
/// The line or curve element (type 2 or 3) of the edge that a link uses. Answers 1, with 0, when there is none, as
/// for a link that runs along a pole. An edge gives its curve too, and a curve itself.
YELT_HOST_ROUTINE int recsyn(const Element& link, Element& curve);
/// The sense of the body's face of a rank: +1 when the normal of its surface points out of the material, else -1.
YELT_HOST_ROUTINE int klborn(const Element& body, const int& rank, int& sense, int& error);
/// Lists the boundary of a face, in 1 + 2 * `linkCount` entries: the number of links in the outer loop; the links,
/// loop by loop; and for each, +1 or -1 as it runs with or against a walk that has the face on its left in (u, v).
YELT_HOST_ROUTINE int tofaed(const Element& face, int& linkCount, const void* base, WorkArrayDescriptor& list,
                             int& error);

/// What `soacvf` says of a curve.
namespace CurveKind {
inline constexpr int Smooth = 0;   ///< its two faces are tangent
inline constexpr int Sharp = 126;  ///< also a free edge; the one kind that is always drawn
}  // namespace CurveKind

/// The CurveKind of each of `count` curves.
YELT_HOST_ROUTINE int soacvf(const int& count, const Element* curves, int* kinds, int& error);

/// Open and close the scope in which `soxpa1` works.
YELT_HOST_ROUTINE int soxini();
YELT_HOST_ROUTINE int soxdes();
/// Goes one level down, from faces to their links or from links to their curves. The list is filled anew, with each
/// element once, in the order first met.
YELT_HOST_ROUTINE int soxpa1(const int& count, const Element* elements, const void* base, WorkArrayDescriptor& list,
                             int& error);

struct ListedFace {
  int serial;  ///< from 1
  Element face;
  int attribute;
  int sense;  ///< 0 unless asked for
};

struct ListedCurve {
  Element curve;
  int faceSerial;
  int attribute;
  int number;  ///< counts on from the last face serial, in one of the curve's records; 0 in the other
  int kind;    ///< a CurveKind
};

/// Option bits of `sorskb`.
namespace Listing {
inline constexpr int Senses = 1;
inline constexpr int Curves = 2;
inline constexpr int OwnAttributes = 4;  ///< each face's visual word, rather than the one given
}  // namespace Listing

/// Appends a ListedFace for each face of a body and, if asked, a ListedCurve for each use of a curve, sorted by curve.
/// `count` is the number of faces and curves that were numbered.
YELT_HOST_ROUTINE int sorskb(const Element& body, const int& visual, const int& options, int& count,
                             const void* faceBase, WorkArrayDescriptor& faces, const void* curveBase,
                             WorkArrayDescriptor& curves, int& error);

// Measures

/// The parameter box of a face (u min, u max, v min, v max), each value a patch number plus a fraction.
YELT_HOST_ROUTINE int volfa1(const Element& face, float* box, int& error);
/// The boxes of a face, a body, a skin, a whole surface, and a curve or composite curve.
YELT_HOST_ROUTINE int ytvifa(const Element& face, FloatBox& box, int& error);
YELT_HOST_ROUTINE int volvol(const Element& body, FloatBox& box, int& error);
YELT_HOST_ROUTINE int volski(const Element& skin, FloatBox& box, int& error);
YELT_HOST_ROUTINE int ytvosu(const Element& surface, FloatBox& box, int& error);
YELT_HOST_ROUTINE int ytvomo(const Element& curve, FloatBox& box, int& error);
/// The box of a face or a body that has no stored one.
YELT_HOST_ROUTINE int volsko(const Element& element, FloatBox& box, int& error);
/// A point well inside a face: its cell, and its parameters there.
YELT_HOST_ROUTINE int ppufac(int& column, int& row, double& u, double& v, const Element& face, int& error);

/// The 14 reals of mass data. The integrals are over the volume (of a face: over its area) and leave the density out.
struct MassData {
  double reserved;
  double measure;  ///< the volume; of a face, its area
  Vec3 centre;
  Vec3 moments;   ///< about the axes through the centre: of y² + z², x² + z², x² + y²
  Vec3 products;  ///< about the centre: of yz, xz, xy
  double area;
  double density;
  double reservedToo;
};
static_assert(sizeof(MassData) == std::size_t{14} * 8);

/// Writes `leadingCount` reals and then the MassData of a closed body, integrated over its exact faces. The count is
/// the first 16-bit word of a volume's block 2 or of a piece's block 59; the stand-in leaves those reals 0.
YELT_HOST_ROUTINE int ansvo(const Element& body, const int& leadingCount, const double& density, double* values,
                            int& error);
/// The same for a face, whose count is the first 16-bit word of its block 2.
YELT_HOST_ROUTINE int ansfac(const Element& face, const int& leadingCount, const double& density, double* values,
                             int& error);

// Making faces and bodies

/// Covers a patch surface with faces: one, or two for each direction in which it is closed. `faces` holds four.
YELT_HOST_ROUTINE int crefas(const Element& surface, int& count, Element* faces, int& error);
/// Makes a skin of faces, each with its sense.
YELT_HOST_ROUTINE int creski(const int& count, const Element* faces, const int* senses, Element& skin, int& error);
/// Copies a plane, a surface, or a face with its surface and boundary, under a placement of twelve reals: three
/// columns, then the translation.
YELT_HOST_ROUTINE int dpelfn(const Element& element, const double* placement, Element& copy, int& error);
/// Sorts faces into sets that hang together along coincident edges. The list gets the number of sets, then for each
/// its size and the positions (from 1) of its faces.
YELT_HOST_ROUTINE int tocxfa(const int& count, const Element* faces, const void* base, WorkArrayDescriptor& list,
                             int& error);
/// Makes one skin of sets of faces given one after the other, each face with its sense, and sews each set together.
YELT_HOST_ROUTINE int crevel(const int& setCount, const int* setSizes, const Element* faces, const int* senses,
                             Element& skin, int& error);

}  // namespace yelt::platform
