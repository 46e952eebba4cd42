// The pieces of one element, as the providers build them and as the host hands them in.
//
// The engine draws polyhedral pieces only. An element has face pieces, which hide and are drawn, and after them
// polyline pieces, which are the curves between its faces.
#pragma once

#include <cstdint>
#include <string_view>

#include "faceted/packed_solid.h"
#include "platform/commons.h"
#include "platform/types.h"

namespace yelt::hlr {

/// What the engine does with a piece. The pieces of a run are ordered by this number.
namespace PieceClass {
inline constexpr int None = 0;
inline constexpr int ClosedForm = 1;  ///< a faceted solid's own form
inline constexpr int OpenForm = 2;    ///< a form whose inside can be seen
inline constexpr int ClosedMesh = 3;  ///< a meshed face of a closed body
inline constexpr int OpenMesh = 4;    ///< a meshed face of an open body
inline constexpr int WiredMesh = 5;   ///< a meshed face whose free borders are wires
inline constexpr int Polyline = 6;    ///< the curve between two faces
inline constexpr int Lines = 7;       ///< edges that belong to no face piece
inline constexpr int Points = 8;
inline constexpr int Wire = 9;      ///< a free border, drawn with its face
inline constexpr int Dropped = 10;  ///< it neither hides nor shows anything

constexpr bool isSolidLike(int pieceClass) { return pieceClass >= ClosedForm && pieceClass <= WiredMesh; }
constexpr bool isForm(int pieceClass) { return pieceClass == ClosedForm || pieceClass == OpenForm; }
/// Whether the back of its loops can never be seen.
constexpr bool isClosed(int pieceClass) { return pieceClass == ClosedForm || pieceClass == ClosedMesh; }
}  // namespace PieceClass

/// The mark of an edge of a piece says when the edge is drawn.
namespace EdgeMark {
inline constexpr int Sharp = 0;
inline constexpr int Facet = 1;     ///< as a silhouette, or when facets are asked for
inline constexpr int Diagonal = 2;  ///< as a silhouette only
inline constexpr int Contact = 3;   ///< between tangent faces: like a sharp edge
inline constexpr int UnderPolyline = 4;
inline constexpr int Thickness = 5;  ///< sharp, and marked with the view number where it is no silhouette
inline constexpr int UnderWire = 6;
}  // namespace EdgeMark

/// Bits of a face's attribute word.
namespace FaceBit {
inline constexpr int OwnLineType = 1 << 14;
inline constexpr int NotShown = 1 << 15;
}  // namespace FaceBit

/// What a provider is asked to make. A label is eight characters, passed with its length after the error word.
namespace Label {
inline constexpr int kLength = 8;
inline constexpr char Plain[] = "HLR     ";
inline constexpr char AllBorders[] = "HLR    3";
inline constexpr char Project[] = "PROJECT ";
inline constexpr char Project1[] = "PROJECT1";
inline constexpr char Project2[] = "PROJECT2";
inline constexpr char ProjectLibrary[] = "PROJ24-4";

constexpr bool isProjection(const char* label) { return std::string_view{label, kLength}.starts_with("PROJECT"); }
}  // namespace Label

/// What a loop of a polyline or wire piece holds in place of a normal: where its one edge lies in the face pieces on
/// its two sides. Pieces, faces and loops count from 1; 0 is none.
struct PolylineSides {
  std::int32_t piece[2];
  std::int32_t face[2];
  std::int32_t loop[2];

  static PolylineSides& of(PolyLoop& loop) { return reinterpret_cast<PolylineSides&>(loop.normal); }
  static const PolylineSides& of(const PolyLoop& loop) { return reinterpret_cast<const PolylineSides&>(loop.normal); }
};
static_assert(sizeof(PolylineSides) == sizeof(Vec3));

/// A face as the history names it. The face record of a polyline piece ends with those of its two sides.
struct FaceName {
  std::int16_t irel;
  std::int16_t key;

  static FaceName* of(PolyFace& face) { return atByteOffset<FaceName>(&face, kUnitBytes); }
};

/// The head of a piece; its packed solid follows. A polyline has vertices and edges of its own, and one loop for each
/// edge. A wire has neither: the runs of its one face name edges of its face piece.
struct HlrPieceRecord : InPlaceRecord<HlrPieceRecord> {
  static constexpr int kHeadUnits = 3;

  std::int32_t identifier;  ///< of the face or the curve
  std::int32_t solidUnits;
  std::int32_t number;     ///< handed to the host with the piece's lines
  std::int32_t wireCount;  ///< of a face piece
  std::int32_t sides[2];   ///< of a polyline, the identifiers of its faces; a wire has the first only

  int units() const { return kHeadUnits + solidUnits; }
  int bytes() const { return units() * kUnitBytes; }
  BlockView block() const { return {atByteOffset<void>(this, sizeof *this), std::int64_t{solidUnits} * kUnitBytes}; }
  PackedPolySolid& solid() { return PackedPolySolid::at(block().data()); }
  const PackedPolySolid& solid() const { return PackedPolySolid::at(block().data()); }

  static HlrPieceRecord& before(PackedPolySolid& solid) {
    return *atByteOffset<HlrPieceRecord>(&solid, -std::int64_t{kHeadUnits} * kUnitBytes);
  }
};
static_assert(sizeof(HlrPieceRecord) == std::size_t{HlrPieceRecord::kHeadUnits} * kUnitBytes);

/// The head of the list: the face pieces follow it, then the trailer, then the polyline pieces, wires last.
struct HlrPieceList : InPlaceRecord<HlrPieceList> {
  struct Trailer {
    std::int32_t polylineCount;
    std::int32_t reserved;
  };

  std::int32_t faceCount;
  std::int32_t trailerUnit;  ///< from 1; 0 when there is no trailer

  /// The list at the start of a block, provided that all its pieces lie within the block; otherwise null. It does not
  /// look inside the pieces.
  static HlrPieceList* in(BlockView block);

  Trailer* trailer() const {
    return trailerUnit == 0 ? nullptr : atByteOffset<Trailer>(this, (std::int64_t{trailerUnit} - 1) * kUnitBytes);
  }
  int polylineCount() const { return trailerUnit == 0 ? 0 : trailer()->polylineCount; }
  int pieceCount() const { return faceCount + polylineCount(); }

  RecordRange<HlrPieceRecord> faces() const { return {atByteOffset<HlrPieceRecord>(this, kUnitBytes), faceCount}; }
  RecordRange<HlrPieceRecord> polylines() const {
    return {atByteOffset<HlrPieceRecord>(trailer(), kUnitBytes), polylineCount()};
  }
};

/// The host's name for the same layout.
using TabPol = HlrPieceList;

// A descriptor of pieces, be it of a whole list or the view of one packed solid, counts 8-byte units of `data`, and its
// start names the first of them.

inline std::int64_t unitInData(const void* record) { return byteOffsetOf(record, platform::data) / kUnitBytes + 1; }

inline BlockView blockAt(const WorkArrayDescriptor& units) {
  if (units.count <= 0) return {};
  return {entryAt<double>(platform::data, units.start), units.count * kUnitBytes};
}
inline HlrPieceList& listAt(const WorkArrayDescriptor& list) {
  return *reinterpret_cast<HlrPieceList*>(entryAt<double>(platform::data, list.start));
}
inline PackedPolySolid& solidAt(const WorkArrayDescriptor& view) {
  return PackedPolySolid::at(entryAt<double>(platform::data, view.start));
}

/// The one face of the wire at `view`; null unless it lies within the view and names edges up to `edgeCount` only.
const PolyFace* wireFaceAt(const WorkArrayDescriptor& view, int edgeCount);

/// The view of a packed solid that lies in the array of `handle`; 0 for one that lies in the model.
inline WorkArrayDescriptor viewOf(BlockView solid, std::int64_t handle) {
  return {handle, unitInData(solid.data()), solid.units(), solid.units(), EntryKind::Bits64};
}

}  // namespace yelt::hlr
