// Normals for shaded display: one for each corner of each facet, smooth within a face and broken along sharp edges.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "platform/types.h"
#include "support/export.h"

namespace yelt {

/// The sum of the normals of the facets around a corner: it is not of unit length.
struct FloatNormal {
  float x, y, z;
};

/// The head of the table of normals, which follow it.
struct NormalTable : InPlaceRecord<NormalTable> {
  std::int32_t count;
  std::int32_t spare;

  Table<const FloatNormal> normals() const { return {atByteOffset<FloatNormal>(this, sizeof *this), count}; }
};

/// The normal numbers of a run's corners, where its edges start; or just one, when all take the loop's own normal.
struct ShadedRun : InPlaceRecord<ShadedRun> {
  static constexpr int kLastPlainNumber = 32767;  ///< a higher one is stored as this minus it

  std::int16_t count;

  int bytes() const { return (1 + count) * static_cast<int>(sizeof(std::int16_t)); }
  Table<std::int16_t> stored() { return {atByteOffset<std::int16_t>(this, sizeof *this), count}; }
  /// The number of the normal at a corner, from 1.
  int normalAt(int corner) const {
    const int word = *entryAt<std::int16_t>(this, 1 + (count == 1 ? 1 : corner));
    return word < 0 ? kLastPlainNumber - word : word;
  }
};

/// A loop whose corners all take its own normal has a single run, however many it has in the solid.
struct ShadedLoop : InPlaceRecord<ShadedLoop> {
  std::int16_t units;
  std::int16_t runCount;
  std::int16_t spare[2];

  int bytes() const { return units * kUnitBytes; }
  RecordRange<const ShadedRun> runs() const { return {atByteOffset<ShadedRun>(this, sizeof *this), runCount}; }
};

struct ShadedFace : InPlaceRecord<ShadedFace> {
  std::int16_t units;
  std::int16_t loopCount;
  std::int16_t spare[6];

  int bytes() const { return units * kUnitBytes; }
  RecordRange<const ShadedLoop> loops() const { return {atByteOffset<ShadedLoop>(this, sizeof *this), loopCount}; }
};

/// The faces, loops and runs of a solid again, with normal numbers in place of edges.
struct ShadedSolid : InPlaceRecord<ShadedSolid> {
  std::int16_t unused;
  std::int16_t faceCount;
  std::int16_t spare[2];

  RecordRange<const ShadedFace> faces() const { return {atByteOffset<ShadedFace>(this, sizeof *this), faceCount}; }
};

/// Fills two arrays of 8-byte units in `data`, with their starts at Origin::OneBelow: a ShadedSolid and a NormalTable.
/// It reports nothing; errors 1 to 5 tell which array was refused.
YELT_ROUTINE int virnor(const PackedPolySolid& solid, const PackedPolySolid& sameSolid,
                        const PackedPolySolid& sameAgain, WorkArrayDescriptor& shaded, WorkArrayDescriptor& normals,
                        int& error);

/// Sums the normals around the vertices of one face. `codes` starts as the edges' marks and is rewritten; `states`,
/// zero on entry, and `sums` have two entries for each vertex of the solid. `metCount` takes the face's vertex count.
YELT_ROUTINE void vircno(const PolyFace& face, const PolyFace& sameFace, const PolyEdge* edges, const int& vertexCount,
                         std::int16_t* codes, int* states, int& metCount, FloatNormal* sums, const void* unused);

/// Writes the face that `vircno` has summed, and appends its normals to the `normalCount` in the table.
YELT_ROUTINE int virsno(const PolyFace& face, const PolyFace& sameFace, const PolyEdge* edges,
                        const std::int16_t* codes, ShadedFace& shaded, WorkArrayDescriptor& normals, int& normalCount,
                        const int* states, const FloatNormal* sums, int& error);

}  // namespace yelt
