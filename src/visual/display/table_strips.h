// The triangles of a result table as coloured strips and fans.
#pragma once

#include <cstring>

#include "mesher/output/strips.h"
#include "platform/types.h"
#include "support/export.h"
#include "visual/display/shades.h"

namespace yelt {
namespace display {

/// The head of a group of the strip list. Its vertex numbers follow.
struct StripGroupHead {
  static constexpr int kWords = 6;

  int colourFlag;  ///< -1 set, 1 clear
  Colour colour;
  int kind;  ///< a StripKind
  int count;

  static StripGroupHead of(const Shade& shade, int kind, int count) {
    return {shade.opaque ? -1 : 1, shade.colour, kind, count};
  }

  /// Gives the place of the first vertex number.
  int* writeAt(int* word) const {
    std::memcpy(word, this, sizeof *this);
    return word + kWords;
  }
};
static_assert(sizeof(StripGroupHead) == StripGroupHead::kWords * sizeof(int));

/// Side k runs from corner k to the next.
struct TableTriangle {
  int bars[3];
  int corners[3];
};

/// The first and the second triangle on a bar; 0 for none.
struct BarUses {
  int triangles[2];
};

}  // namespace display

/// Appends the points of a result table to `vertices`, its normals (if it has any) to `normals`, and groups that cover
/// its triangles to `strips`. The first two count doubles, three for each point. Cells that are no triangles are passed
/// over; a bar with three triangles gives 3999.
YELT_ROUTINE int yszfan(const int& colourFlag, const display::Colour& colour, const int& table, const int& triangleList,
                        const void* vertexBase, WorkArrayDescriptor& vertices, const void* normalBase,
                        WorkArrayDescriptor& normals, const void* stripBase, WorkArrayDescriptor& strips, int& error);

/// Lays triangles out as half-edges, in `work`, an array of integers in `data` that the caller releases.
YELT_ROUTINE int yszext(const int& triangleCount, const display::TableTriangle* triangles, const display::BarUses* uses,
                        const int& pointCount, WorkArrayDescriptor& work, mesher::StripMesh& mesh, int& error);

}  // namespace yelt
