// The records of a hidden-line run. Geometry is in view coordinates: x and y in the drawing, z towards the eye.
#pragma once

#include <cstdint>

#include "faceted/packed_solid.h"
#include "platform/box.h"
#include "platform/types.h"
#include "visual/hidden_lines/matrix.h"
#include "visual/hidden_lines/piece_list.h"

namespace yelt::hlr {

/// Which face or curve a piece stands for.
struct PieceIdentity {
  static constexpr int kContour = 1;    ///< a sharp polyline, whose segments may go out as one contour
  static constexpr int kNotMasked = 2;  ///< the reference piece does not mask it

  int identifier = 0;
  int sides[2] = {};
  int flags = 0;
};

/// One piece ("FR") of one instance. The host's providers read it too, and it starts with its element.
struct HlrFrRecord {
  Element elem = 0;
  int hostWord = 0;
  int instSerial = 0;
  int frCount = 0;     ///< of its element, as far as it was known in advance
  int elemSerial = 0;  ///< from 1, among the instances taken in
  int type = 0;
  int subtype = 0;
  int frNo = 0;  ///< from 1 within its element; after the depth ordering, its place when the work tables were built
  int frClass = PieceClass::None;
  int visual = 0;
  std::int64_t bodyRowLink = 0;  ///< the number of its body row
  WorkArrayDescriptor frData;    ///< its packed solid, with the handle of the array that this lies in
  std::int64_t spare = 0;
  int matIndex = 0;    ///< of the instance's placement; 0 for none
  int frMatIndex = 0;  ///< of the piece's own matrix; 0 for none
  FloatBox box{};
  int graphClass = 0;  ///< the base of its labels, or, negated, its one label
  int opaque = 0;
  PieceIdentity identity;

  PackedPolySolid& solid() const { return solidAt(frData); }
};
static_assert(sizeof(HlrFrRecord) == std::size_t{19} * kUnitBytes);

/// The `graphClass` of a piece whose lines all have one label.
constexpr int asOnlyLabel(int label) { return static_cast<int>(0u - static_cast<unsigned>(label)); }

/// Where the classes end in the ordered table of pieces.
struct HlrRunCounts {
  int lastSolid = 0;
  int lastPolyline = 0;  ///< `lastSolid` when coincident lines are not looked for
  int lastDrawn = 0;     ///< wires and dropped pieces follow
  int pieces = 0;
  int elements = 0;
};

/// The room that pieces need in the work tables, in words; the constants say how many make a row.
struct TableSizes {
  static constexpr int kBodyWords = 11, kVertexWords = 3, kSvlWords = 12, kLoopWords = 10, kHoleWords = 3;
  static constexpr int kBarWords = 4, kEdgeRecordWords = 6, kLoopPlaneWords = 5;

  // Tables that hold all pieces.
  int bodies = 0, vertices = 0, svls = 0, loops = 0, holes = 0, bars = 0, points = 0;
  // Tables that hold one piece at a time.
  int edgeStates = 0, edgeRecords = 0, faceOffsets = 0, loopPlanes = 0;
};

/// Consecutive rows of a work table.
struct Rows {
  int first = 1;
  int count = 0;

  Numbers numbers() const { return {first, first + count - 1}; }
};

/// How the visible and the hidden part of a line are drawn; 0 for not at all.
struct LineWords {
  int visible = 0;
  int hidden = 0;
};

/// Who is told whether the points of a piece are visible.
enum class PointOutput { None, Host, OptionalLibrary };

/// A piece in the view.
struct BodyRow {
  FloatBox box{};
  Rows svls;
  bool hasLoops = false;
  bool hasBars = false;
  bool insideWindow = false;  ///< its bars need no clipping
  int frClass = PieceClass::None;
  PointOutput pointOutput = PointOutput::None;
  int hostWord = 0;
  int instSerial = 0;
  Element elem = 0;
  int graphClass = 0;
  int flags = 0;  ///< of its PieceIdentity
  int elemSerial = 0;
  Rows vertices;
  const PackedPolySolid* solid = nullptr;
};

/// What is drawn under one header ("SVL"): a face, the edges between two faces, a polyline, a wire or some points.
struct SvlRow {
  FloatBox box = FloatBox::empty();
  Rows loops;
  Rows bars;
  Rows points;
  int faces[2] = {};   ///< on its two sides
  int pieces[2] = {};  ///< of those faces: places in the table of pieces, and body rows after the depth ordering
  int label = 0;
  int identifier = 0;
  int sideIdentifiers[2] = {};
  LineWords words;

  void setSides(int firstFace, int secondFace, int firstPiece, int secondPiece) {
    faces[0] = firstFace;
    faces[1] = secondFace;
    pieces[0] = firstPiece;
    pieces[1] = secondPiece;
  }
  void identify(const PieceIdentity& identity) {
    identifier = identity.identifier;
    sideIdentifiers[0] = identity.sides[0];
    sideIdentifiers[1] = identity.sides[1];
  }
};

/// A planar polygon that hides what lies behind it.
struct LoopRow {
  FloatBox box;
  int number;  ///< within its face
  int firstHole;
  Plane plane;  ///< positive towards the eye
  const PolyLoop* record;
};

/// An edge that is drawn ("bar").
struct BarRow {
  int edge;      ///< negated when its own body hides it
  int faces[2];  ///< on its two sides; along a polyline or a wire they change from one surface patch to the next
  int loops[2];  ///< within those faces
  int silhouette;

  int edgeNumber() const { return edge < 0 ? -edge : edge; }
};

/// How a loop is turned. An edge-on loop is not a front one.
struct Facing {
  bool front = false;
  bool edgeOn = false;
};

struct LoopPlane {
  Facing facing;
  Plane plane;  ///< with a unit normal, pointing out of the body
};

}  // namespace yelt::hlr
