// All that a hidden-line run keeps between its stages. There is one run at a time.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "faceted/edge_records.h"
#include "support/export.h"
#include "support/work_array.h"
#include "visual/hidden_lines/box_index.h"
#include "visual/hidden_lines/records.h"

namespace yelt {
class RukYeltHLRMotor;
}

namespace yelt::hlr {

/// What the mode word chose.
struct RunOptions {
  static constexpr int kNoView = -1;
  // Bits of `optionWord`.
  static constexpr int kProject = 1, kAnalyseBorders = 2, kAllBorders = 4;

  bool routePointer = false;  ///< the host is reached through the function pointers, not through a motor
  int optionWord = 0;
  bool closedContours = false;  ///< a polyline that is seen whole goes out as one contour
  bool referencePiece = false;  ///< the nearest piece is a mask: what it covers is not drawn at all
  bool mustNotBeEmpty = false;
  bool coplanarHides = false;  ///< the host may let an element hide later ones that lie in its faces
  bool cullFaces = false;      ///< providers test each face of a form that crosses the window's edge
  int viewNumber = kNoView;

  bool onMotorRoute() const { return optionWord > 0; }
};

struct Window {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

/// The view as the host gave it. It outlives the run, since the next may ask for the same again.
struct HostView {
  static constexpr int kParallel = 1, kPerspective = 2;

  int projKind = kParallel;
  int hlrDisplayWord = 0;
  double scale = 1;
  Placement axes;  ///< carries the model into the view
  Vec3 eye;
  double eyeOffset = 0;
  int hostFlag = 0;
  double depthMax = 0;
  double depthMin = 0;
  Window window;
  double hostTol = 0;
};

/// The view with what follows from it. In a perspective, `eye` is lowered by its offset.
struct View : HostView {
  /// The scene is cut off this far in front of the eye.
  static constexpr double kEyeClearance = 1e-5;

  Matrix4 viewMatrix;
  Matrix4 perspMatrix;
  double nearDepth = 0;
  double farDepth = 0;
  Plane eyePlane;  ///< in the model, positive on the side that is seen
  double lengthTol = 0;

  bool perspective() const { return projKind == kPerspective; }
  bool clipsDepth() const { return hostFlag == 1; }
  Box volume() const { return {window.xMin, window.xMax, window.yMin, window.yMax, depthMin, depthMax}; }

  /// What the length tolerance amounts to at a projected depth.
  double depthTolerance(double z) const {
    if (!perspective()) return lengthTol;
    const double reach = z + eye.z - farDepth;
    return reach * reach * (lengthTol / ((eye.z - farDepth) * (eye.z - nearDepth)));
  }
};

/// The pieces of the scene, and the progress of taking them in.
struct Scene {
  WorkArray<HlrFrRecord> frTable;
  WorkArray<Matrix4> matTable;
  WorkArray<Matrix4> frMatTable;
  TableSizes frSums;
  /// The faces cut at the eye plane, whose loops are no longer those that their polylines name; by their views' starts.
  std::unordered_set<std::int64_t> cutPieces;

  bool takingIn = false;  ///< only then may instances be added: the later stages hold on to the tables
  bool sizingPass = true;
  std::int64_t piecesExpected = 0;
  std::int64_t placementsExpected = 0;
  int elemCounter = 0;
  bool metElement = false;
  bool abortIntake = false;
  bool projectStop = false;  ///< a solid could not be projected: nothing more is taken in
  int skinClosed = 0;        ///< the host's answer for the instance being taken in
  WorkArray<Element> parentScratch;
  /// The boxes of the solids met in the sizing pass, for the pass that takes them in.
  std::unordered_map<Element, FloatBox> solidBoxes;
};

/// What the pieces hide and show.
struct WorkTables {
  WorkArray<BodyRow> bodies;
  WorkArray<Vec3> vertices;
  WorkArray<SvlRow> svls;
  WorkArray<LoopRow> loops;
  WorkArray<FloatBox> holes;
  WorkArray<BarRow> bars;
  WorkArray<int> points;  ///< vertex numbers

  Table<const Vec3> verticesOf(const BodyRow& body) const {
    return vertices.table().slice(body.vertices.first, body.vertices.count);
  }
};

/// The tables of the one piece whose rows are being built.
/// The line words of each face of the body at hand, numbered from 1: in room of their own for a body of up to 50
/// faces, which therefore never runs short, and in a work array for a larger one.
class FaceLineWords {
 public:
  static constexpr int kBuiltIn = 50;

  /// False when a body of more than 50 faces finds no room.
  [[nodiscard]] bool setFaceCount(int faces) {
    count_ = 0;
    if (faces > kBuiltIn && !grown_.resizeUncleared(faces)) return false;
    count_ = faces;
    return true;
  }
  bool has(int face) const { return face >= 1 && face <= count_; }
  LineWords& operator[](int face) { return count_ <= kBuiltIn ? builtIn_[face - 1] : grown_[face]; }
  const LineWords& operator[](int face) const { return count_ <= kBuiltIn ? builtIn_[face - 1] : grown_[face]; }

 private:
  std::array<LineWords, kBuiltIn> builtIn_{};
  WorkArray<LineWords> grown_;
  int count_ = 0;
};

struct PieceTables {
  WorkArray<int> edgeInWindow;
  WorkArray<EdgeFaceRecord> edgeRecords;
  WorkArray<int> loopsBeforeFace;
  WorkArray<LoopPlane> loopPlanes;
  FaceLineWords faceWords;

  /// The matrix of the piece before, and the last matrix inverted: the pieces of an instance share them.
  struct LastMatrix {
    int matIndex = -1, frMatIndex = -1;
    Matrix4 matrix;
  } lastMatrix;
  struct LastInverse {
    bool made = false;
    Matrix4 matrix, inverse;
  } lastInverse;

  const LoopPlane& planeOf(int face, int loop) const { return loopPlanes[loopsBeforeFace[face] + loop]; }
};

/// A regular grid over the drawing whose cells list the bodies that reach into them, nearest first. Solid-like bodies
/// and polylines have a layer of cells each.
struct BodyGrid {
  static constexpr int kSolidLayer = 0, kPolylineLayer = 1;

  struct Axis {
    double origin = 0;
    double cellSize = 0;
    int cells = 1;

    /// From 0. What lies outside, or is not a number, falls into a border cell.
    int cellOf(float coordinate) const {
      const double position = (coordinate - origin) / cellSize;
      return position >= cells ? cells - 1 : position > 0 ? static_cast<int>(position) : 0;
    }
  };
  struct CellRange {
    int firstColumn, lastColumn, firstRow, lastRow;
  };
  /// With the sides of the body's box, so that a cell is read without leaving it.
  struct Entry {
    Reach reach;
    int body;
    std::uint8_t firstColumn, firstRow;  ///< of the cells that list the body
    bool hasLoops, hasBars;
  };

  Axis x, y;
  WorkArray<Rows> cells;
  WorkArray<Entry> entries;
  bool nearestFirst = false;  ///< a scene with one solid-like body is not ordered by depth

  CellRange cellsUnder(const FloatBox& box) const {
    return {x.cellOf(box.xMin), x.cellOf(box.xMax), y.cellOf(box.yMin), y.cellOf(box.yMax)};
  }
  Rows& cell(int layer, int column, int row) { return cells[(layer * y.cells + row) * x.cells + column + 1]; }
};

/// Indices within one body or face, made when a large one is first searched; by the number of its row.
struct FineIndices {
  using ByRow = std::unordered_map<int, BoxIndex>;

  ByRow svlsOfBody;
  ByRow loopsOfSvl;
  ByRow barsOfSvl;

  /// By bar number: what each bar covers in the drawing, within the view's tolerance. A row's bars get theirs when the
  /// row is first searched, since most bars are compared with many others.
  ReachColumns barReaches;
  std::vector<std::uint8_t> svlsReached;  ///< by row number; bytes, not bits, since each search reads one
};

struct HlrCommonState {
  /// On the function-pointer route, a handle of the host's choice. It stays after the run.
  RukYeltHLRMotor* motor = nullptr;
  bool running = false;
  int runStatus = 0;  ///< the last serious failure of any run
  RunOptions options;
  HostView hostView;
  View view;

  Scene scene;
  WorkTables work;
  PieceTables piece;
  BodyGrid grid;
  FineIndices fine;
};

/// Made when the library is loaded, and never destroyed: the host's work arrays may be gone by the time it is unloaded.
extern HlrCommonState& theRunState;

/// The state of the current run, or what is left of the last.
inline HlrCommonState& run() { return theRunState; }

}  // namespace yelt::hlr

namespace yelt {

/// Makes the run's tables ready for a new scene. `vshiap` does so for the run's sequence. Neither can fail.
YELT_ROUTINE int vshgei(int& status);
YELT_ROUTINE int vshiap(int& status);
/// Releases the scene with the arrays of its pieces, and the grid.
YELT_ROUTINE int vshgef();

/// Start and end of the work tables.
YELT_ROUTINE int vshgin();
YELT_ROUTINE int vshgfi();

/// Releases all that a run holds.
YELT_ROUTINE int vshfin();

}  // namespace yelt
