// What the tests of the grid tessellator share: an open table store, and results read back as plain polygons.
#pragma once

#include <vector>

#include "mesher/result_table.h"
#include "mesher/scope.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"

namespace yelt::meshtest {

inline constexpr double kNoStep = 1e5;

struct Polygon {
  std::vector<int> bars;
  std::vector<int> corners;
  Vec3 normal;
  int column, row;  ///< of its patch record
};

/// A result table in place. Only the first loop of each cell is read.
struct Result {
  explicit Result(int handle);

  /// Each cell as a fan.
  TriangleMesh mesh() const;
  /// Expects a surface without cracks, T-junctions or turned cells: every bar is passed once each way, but for the
  /// bars of the border kind, which are passed once.
  void expectSewn() const;

  mesher::TessResultTable& header;
  Table<Vec3> points, normals;
  Table<mesher::TessParameter> parameters;
  Table<mesher::TessBar> bars;
  std::vector<Polygon> cells;
};

class GridTest : public HostTest {
 protected:
  GridTest() { ysyvin(mesher::ScopeMode::Outermost, error); }
  ~GridTest() override { ysyvou(error); }

  int tessellate(Element surface, double sag, double step = kNoStep, int withNormals = 1);
  int triangulate(int table);
  /// An unmerged grid of unit squares in z = 0, from the origin.
  int unitGrid(int nu, int nv);
  void expectReport(int status, int step, const char* routine);
};

/// The half with y > 0 of a sphere of radius 10 about the origin: four patches and two poles.
Element halfSphere(int type = 5);

}  // namespace yelt::meshtest
