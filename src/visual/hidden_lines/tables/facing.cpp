#include "visual/hidden_lines/tables/facing.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>

#include "faceted/addresses.h"
#include "support/status.h"
#include "visual/hidden_lines/run_state.h"

namespace yelt {

using namespace hlr;

namespace {

// A loop record keeps its facing in the two bytes of its group word.
constexpr int kFrontMark = 0x00FF;
constexpr int kEdgeOnMark = 0xFF00;

/// `inverse` carries the view back to the piece, whose vertices and edges are given.
LoopPlane planeInView(Table<const Vec3> vertices, Table<const PolyEdge> edges, const PolyLoop& loop,
                      const Matrix4& inverse, double edgeOnSlope) {
  constexpr double kLeastFrontSlope = 1e-12;
  constexpr LoopPlane kNoPlane{{.edgeOn = true}, {}};
  if (loop.runCount < 1) return kNoPlane;
  const PolyRun& firstRun = loop.runs().nth(1);
  if (firstRun.edgeCount < 1) return kNoPlane;

  const Vec3& corner = vertices[edges[firstRun.edges()[1]].a];
  const Plane image = inverse.pullBack({loop.normal, -dot(loop.normal, corner)});
  const double scale = length(image.normal);
  if (!std::isnormal(scale) || !std::isfinite(image.offset)) return kNoPlane;

  const Plane plane{image.normal / scale, image.offset / scale};
  const bool edgeOn = edgeOnSlope >= std::abs(plane.normal.z);
  return {{.front = !edgeOn && plane.normal.z >= kLeastFrontSlope, .edgeOn = edgeOn}, plane};
}

/// Bit for bit, so that a matrix is taken for the last one only when it is the very same.
bool isSameMatrix(const Matrix4& one, const Matrix4& other) {
  return std::equal(std::begin(one.cells), std::end(one.cells), std::begin(other.cells), [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  });
}

/// A matrix that cannot be inverted gives 0, so that all loops come out edge-on. `last` keeps the last one asked for.
const Matrix4& inverseOf(const Matrix4& matrix, PieceTables::LastInverse& last) {
  if (last.made && isSameMatrix(last.matrix, matrix)) return last.inverse;
  last.matrix = matrix;
  last.made = true;
  int status = 0;
  if (platform::ynmimr(4, matrix.cells, last.inverse.cells, status) != 0) last.inverse = {};
  return last.inverse;
}

}  // namespace

int vshfac(PackedPolySolid& solid, const FloatBox& box, const Matrix4& matrix, const int& mark, int& status) {
  const double edgeOnSlope = run().view.hostTol / distance(box.lowCorner(), box.highCorner());
  PieceTables& tables = run().piece;
  const Matrix4& inverse = inverseOf(matrix, tables.lastInverse);
  // Taken once: the loops' marks are written into the solid, and the planes into the tables, as the loops are read.
  const Table<int> loopsBeforeFace = tables.loopsBeforeFace.table();
  const Table<LoopPlane> loopPlanes = tables.loopPlanes.table();
  const Table<const Vec3> vertices = solid.vertices();
  const Table<const PolyEdge> edges = solid.edges();
  int faces = 0, loops = 0;
  for (PolyFace& face : solid.faces()) {
    loopsBeforeFace[++faces] = loops;
    for (PolyLoop& loop : face.loops()) {
      const Facing facing = (loopPlanes[++loops] = planeInView(vertices, edges, loop, inverse, edgeOnSlope)).facing;
      if (mark & 1) loop.group = static_cast<std::int16_t>(facing.edgeOn ? kEdgeOnMark : facing.front ? kFrontMark : 0);
    }
  }
  status = Status::Ok;
  return 0;
}

int SideMap::readFacing(int place, int face, int loop, Facing& facing, int& error) {
  if ((marksOf_.empty() || marksOf_[place].firstFace == 0) && !readMarks(place)) {
    error = Status::NoMemory;
    return 1;
  }
  const PieceMarks& piece = marksOf_[place];
  const int* const starts = faceStarts_.data() + (piece.firstFace - 1);

  // A loop that is not there gets the report of `pladfa`.
  const bool hasFace = face >= 1 && face <= piece.faceCount;
  const int firstLoop = hasFace ? starts[face - 1] : 0;
  if (!hasFace || loop < 1 || loop > starts[face] - firstLoop) {
    int loopUnit = 0, faceUnit = 0;
    pladfa(pieces[place].solid(), face, loop, loopUnit, faceUnit, error);
    return 1;
  }
  const int marks = marks_.data()[firstLoop + loop - 1];
  facing = {.front = (marks & kFrontMark) != 0, .edgeOn = (marks & kEdgeOnMark) != 0};
  return 0;
}

bool SideMap::readMarks(int place) {
  if (marksOf_.empty() && !marksOf_.assign(pieces.size(), {})) return false;
  const PackedPolySolid& solid = pieces[place].solid();
  if (!placesRead_.append(place) || !faceStarts_.reserve(std::int64_t{faceStarts_.size()} + solid.faceCount + 1))
    return false;
  marksOf_[place] = {1 + faceStarts_.size(), solid.faceCount};
  for (const PolyFace& face : solid.faces()) {
    if (!faceStarts_.append(marks_.size())) return false;
    for (const PolyLoop& loop : face.loops())
      if (!marks_.append(loop.group)) return false;
  }
  return faceStarts_.append(marks_.size());
}

void SideMap::forgetElement() {
  for (int place : placesRead_) marksOf_[place] = {};
  placesRead_.clear();
  faceStarts_.clear();
  marks_.clear();
}

}  // namespace yelt
