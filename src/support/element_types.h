// The numbers by which the entity database tells elements, blocks, chains and links apart.
#pragma once

#include "platform/types.h"

namespace yelt {

namespace ElementType {
inline constexpr int Set = 0;  ///< a workspace, or one of its sets
inline constexpr int Point = 1;
inline constexpr int Line = 2;
inline constexpr int Curve = 3;
inline constexpr int Plane = 4;
inline constexpr int Surface = 5;
inline constexpr int Face = 6;
inline constexpr int Volume = 7;
inline constexpr int AxisSystem = 8;
inline constexpr int CompositeCurve = 12;
inline constexpr int Skin = 13;
inline constexpr int OpenSolid = 16;  ///< a polyhedral surface, built like a solid
inline constexpr int Solid = 17;
inline constexpr int ForeignSolid = 18;  ///< a solid of another modeller, with faceted forms
inline constexpr int ForeignShape = 24;  ///< one whose forms are computed on demand
inline constexpr int FaceSet = 27;
inline constexpr int Instance = 28;
inline constexpr int ItemGroup = 35;
inline constexpr int Path = 36;
inline constexpr int SplineSurface = 47;
inline constexpr int EdgeOnlyForm = 200;  ///< a faceted element that is checked by its edges only
inline constexpr int Indirection = 232;   ///< its real type is its subtype
inline constexpr int LineEdge = 246;
inline constexpr int CurveEdge = 247;
inline constexpr int ConicEdge = 248;
inline constexpr int Link = 249;  ///< one face's use of an edge
inline constexpr int OpenForm = 253;
inline constexpr int ClosedForm = 254;
inline constexpr int Primitive = 255;  ///< a primitive or an operation; its subtype says which
inline constexpr int HostInstance = 777;

constexpr bool hasHistory(int type) { return type == Solid || type == OpenSolid; }
/// Such an element carries the data of another, whose type is its subtype.
constexpr bool borrowsData(int type) { return type == 244 || type == 245; }
constexpr bool isForm(int type) { return type == ClosedForm || type == OpenForm; }
}  // namespace ElementType

/// The types that only the host or the optional library can read.
namespace ForeignType {
inline constexpr int BoxOnly = 11;  ///< a box in a drawing; the host shades it itself
inline constexpr int LibrarySolid = 18;
inline constexpr int LibraryShape = 24;
inline constexpr int ImplicitSurface = 25;  ///< the host makes a surface of it on demand
inline constexpr int Bounded = 29;          ///< known to us by its box alone
inline constexpr int Expanded = 38;         ///< the host expands it into faceted forms
inline constexpr int HostCut = 41;          ///< the host cuts these two into pieces itself
inline constexpr int HostCut2 = 42;
inline constexpr int SplineCurve = 46;
}  // namespace ForeignType

/// Subtypes of a resolved form.
namespace FormKind {
inline constexpr int Piece = 0;   ///< facets, or labels over B-rep faces
inline constexpr int Holder = 1;  ///< its parents are the final pieces of an exact solid
inline constexpr int Branch = 2;  ///< its parents are the pieces of one branch of the history
}  // namespace FormKind

namespace Block {
inline constexpr int Header = 2;  ///< an element's main data: status, geometry or packed solid
inline constexpr int Range = 3;   ///< the part of its support that an edge or link uses
inline constexpr int History = 11;
inline constexpr int MassData = 13;
inline constexpr int Parameters = 14;
inline constexpr int Placement = 34;
inline constexpr int Lengths = 45;  ///< of a surface's patch sides; of a curve, its junction gaps
inline constexpr int CanonicalKind = 51;
inline constexpr int Senses = 59;  ///< of the faces of a piece
inline constexpr int Activity = 172;
inline constexpr int PathKind = 190;
inline constexpr int SmartShape = 195;
inline constexpr int StoredSubtype = 204;
inline constexpr int SecondHistory = 211;
inline constexpr int FaceCounts = 224;
}  // namespace Block

namespace Chain {
inline constexpr int ResolvedForms = 122;  ///< of a solid
inline constexpr int Members = 122;        ///< the edges of a curve or composite curve
inline constexpr int EdgeLinks = 124;      ///< an edge and the links that use it
}  // namespace Chain

/// What a parent is to its dependant.
namespace LinkKind {
inline constexpr int Plain = 0;
inline constexpr int Operand = 6;   ///< a primitive of a solid's history
inline constexpr int Inactive = 8;  ///< a primitive that the history leaves out for now
inline constexpr int Piece = 22;    ///< a piece of a form
}  // namespace LinkKind

}  // namespace yelt
