// From the mesher's result tables, one for each face, to packed solids and the chains of bars that lie between them.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {
namespace hlr {

/// The flag that `vshtmp` gives a face which it had to leave out.
inline constexpr int kFaceDropped = -2;

struct MeshedFace {
  std::int32_t identifier;
  std::int32_t reserved;
  WorkArrayDescriptor solid;  ///< of the faces that lie in one array, the first has its handle
};
static_assert(sizeof(MeshedFace) == std::size_t{6} * kUnitBytes);

/// The head of a list of MeshedFaces.
struct MeshedFaceList : InPlaceRecord<MeshedFaceList> {
  std::int64_t count;
  std::int64_t units;  ///< of all their solids

  static constexpr std::int64_t unitsFor(std::int64_t faces) { return 2 + 6 * faces; }
  Table<MeshedFace> faces() const { return {atByteOffset<MeshedFace>(this, sizeof *this), static_cast<int>(count)}; }
};

/// The bars that one edge of the model has in the meshes of its faces.
struct EdgePolyline : InPlaceRecord<EdgePolyline> {
  struct Side {
    std::int32_t bar;
    std::int32_t face;  ///< the face record and the loop that lie along the first side's bar
    std::int32_t loop;
  };
  struct Position {
    Side sides[2];
  };

  Element edge;
  std::int32_t units;      ///< this head included
  std::int32_t values[2];  ///< of its faces; the second is 0 for an edge of one face
  std::int32_t barCounts[2];

  static constexpr int unitsFor(int positions) { return 3 + 3 * positions; }
  int bytes() const { return units * kUnitBytes; }
  bool isOneSided() const { return values[1] == 0; }
  /// Those that have a bar on a side. Both sides run the way of the first.
  Table<Position> positions(int side) const { return {atByteOffset<Position>(this, sizeof *this), barCounts[side]}; }
};
static_assert(sizeof(EdgePolyline) == std::size_t{3} * kUnitBytes &&
              sizeof(EdgePolyline::Position) == std::size_t{3} * kUnitBytes);

struct HlrEdgePolylineTable : InPlaceRecord<HlrEdgePolylineTable> {
  std::int32_t count;
  std::int32_t positionCount;

  RecordRange<EdgePolyline> polylines() const { return {atByteOffset<EdgePolyline>(this, sizeof *this), count}; }
};

}  // namespace hlr

/// Packs the result tables of faces `first` to `last` into one new array in `base`, a solid for each face with a
/// positive flag, and appends them to `list`, which has the room. A face record gets the face's attribute and, with bit
/// 0 of `options`, its name; otherwise the face's number and the next.
///
/// A face that is too large for the format, or whose table is not sound, gets kFaceDropped and makes `warning` -1.
YELT_ROUTINE int vshtmp(const int& first, const int& last, const int* identifiers, const int* tables,
                        const std::uint8_t& options, const int* attributes, const int* names, const void* base,
                        hlr::MeshedFaceList& list, int* flags, const void* unused, int& warning, int& error);

/// Writes an HlrEdgePolylineTable for a table of shared edges, into the array that `polylines` holds if it has one. An
/// edge's second face counts only when its flag is positive. A failure releases the array.
YELT_ROUTINE int vshpll(const int& faceCount, const int* tables, const int* flags, const int* sharedEdges,
                        const int* values, WorkArrayDescriptor& polylines, const void* base, int& error);

}  // namespace yelt
