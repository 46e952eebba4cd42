// Which way the loops of the pieces are turned.
#pragma once

#include <cstdint>

#include "support/export.h"
#include "support/work_array.h"
#include "visual/hidden_lines/records.h"

namespace yelt {

/// Fills the piece tables with the planes of a piece's loops in the view; the caller has made room for them. A loop is
/// edge-on when it looks narrower than the view's tolerance across the whole piece, whose `box` is in the view, or has
/// no plane. With bit 0 of `mark` each loop record keeps its facing, for the polylines along it.
YELT_ROUTINE int vshfac(PackedPolySolid& solid, const FloatBox& box, const hlr::Matrix4& matrix, const int& mark,
                        int& status);

namespace hlr {

/// The face pieces of the element whose polylines are being built.
class SideMap {
 public:
  /// The table that the places are in.
  Table<const HlrFrRecord> pieces;
  /// By a piece's number within the element; 0 where it has no face piece.
  WorkArray<int> places;
  bool closed = false;

  int placeOf(int number) const { return places.has(number) ? places[number] : 0; }

  /// Reads the facing that `vshfac` has marked. Returns 1, with the error of `pladfa`, for a loop that is not there,
  /// and with 36 when there is no room to take the marks of the piece.
  int readFacing(int place, int face, int loop, Facing& facing, int& error);

  void forgetElement();

 private:
  struct PieceMarks {
    int firstFace = 0;  ///< 1 + where its faces start in `faceStarts_`; 0 while it has not been read
    int faceCount = 0;
  };

  /// Takes the marks of the piece at `place`, when it is first asked for. False when there is no room for them.
  bool readMarks(int place);

  /// The marks of the loops of the pieces read so far, face after face, so that each piece is walked once and not
  /// once for each bar. By place.
  WorkArray<PieceMarks> marksOf_;
  WorkArray<int> placesRead_;
  /// Where the marks of each face's loops start in `marks_`, counted from 0, and after the last face of a piece, where
  /// its marks end.
  WorkArray<int> faceStarts_;
  WorkArray<std::int16_t> marks_;
};

}  // namespace hlr
}  // namespace yelt
