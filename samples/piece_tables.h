// Tables of pieces (TabPol), as a host hands them to the hidden-line engine.
#pragma once

#include <cstdint>
#include <vector>

#include "faceted/packed_solid.h"
#include "visual/hidden_lines/piece_list.h"

namespace yelt::samples {

/// The 8-byte words of a packed solid or of a table.
using Words = std::vector<std::uint64_t>;

Words wordsOf(const PackedPolySolid& solid);
inline BlockView blockOf(Words& words) { return {words.data(), std::ssize(words) * kUnitBytes}; }

/// An open polyline through the points, with no faces on its sides.
Words polylineThrough(const std::vector<Vec3>& points);
Words pointSet(const std::vector<Vec3>& points);

/// The solid as one face piece, with identifier 1.
Words tableOfWhole(const PackedPolySolid& solid);

/// Lines only. Each has its number, from 1, as identifier.
Words tableOfLines(const std::vector<Words>& polylines);

/// The solid as one face piece, with identifier 1, and the polylines after it, identified from 1001 on: a host may
/// hand the curves of a single face so.
Words tableOfFaceAndLines(const PackedPolySolid& solid, const std::vector<Words>& polylines);

/// The solid as the engine's providers would give it: a piece for each face, identified by its number, and a polyline
/// for each pair of faces that meet, identified from 1001 on. With `wires`, which only a table kept for an element of
/// the model may have, each edge of a free border is a wire.
Words tableByFace(const PackedPolySolid& solid, bool wires = false);

}  // namespace yelt::samples
