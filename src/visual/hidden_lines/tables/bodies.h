// Builds the work tables: carries each piece into the view as a body with its SVL rows. A piece that gets no row
// becomes a dropped one. A `place` is a piece's number in the table sorted by class.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/records.h"
#include "visual/hidden_lines/tables/facing.h"

namespace yelt {

namespace hlr {

/// A solid-like piece, as the polylines of its element look for it.
struct SolidEntry {
  int place;
  int frNo;
  int elemSerial;
};

}  // namespace hlr

/// Builds the tables for all pieces that are drawn. After a failure none is left.
YELT_ROUTINE int vshwfr(const Table<hlr::HlrFrRecord>& pieces, const hlr::HlrRunCounts& counts,
                        const hlr::TableSizes& sizes, int& status);

/// A solid-like piece: a row for each face, for each pair of faces that meet, and for each wire. A face that claims
/// wires when its element has none gives 27.
YELT_ROUTINE int vshwso(const Table<hlr::HlrFrRecord>& pieces, const int& place, const hlr::HlrRunCounts& counts,
                        int& status);
/// A polyline, or other lines.
YELT_ROUTINE int vshwpl(hlr::HlrFrRecord& piece, const int& place, hlr::SideMap& sides, int& status);
/// A set of points.
YELT_ROUTINE int vshwpt(hlr::HlrFrRecord& piece, const int& place, int& status);

/// Maps the face pieces of a polyline's element. `solids` is sorted by element.
YELT_ROUTINE int vshwpi(const hlr::HlrFrRecord& polyline, const Table<const hlr::SolidEntry>& solids,
                        hlr::SideMap& sides, int& status);

/// Starts the body row of a piece, and links the piece to it.
YELT_ROUTINE int vshent(hlr::HlrFrRecord& piece, const int& bodyRow, int& status);
/// Shrinks the boxes of a piece and of its body to that of the body's SVL rows.
YELT_ROUTINE int vshben(hlr::HlrFrRecord& piece, const int& bodyRow, int& status);

}  // namespace yelt
