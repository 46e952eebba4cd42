// Runs the mesher, reads its outputs back as plain triangles, and measures them.
#pragma once

#include <array>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "mesher/mesher.h"
#include "platform/vec3.h"
#include "support/work_array.h"

namespace yelt::meshtest {

/// Sets integer options on top of the present ones.
void setOptions(std::initializer_list<std::pair<int, int>> settings);
void setRatio(int option, float ratio);
/// The display preset, with strips and fans.
void presetDisplay();

/// One run of the mesher with the present options. It owns the outputs.
struct MeshRun {
  MeshRun(Element element, double sag, double step = 0, const std::vector<Element>& faces = {});

  ScopedDescriptor out1, out2, out3, out4, borders;
  int error = -1;
};

struct Triangle {
  std::array<int, 3> points;   ///< from 0
  std::array<int, 3> normals;  ///< from 0
  Element face;
};

struct TriangleMesh {
  std::vector<Vec3> points;
  std::vector<Vec3> normals;
  std::vector<Triangle> triangles;
  std::set<int> recordKinds;

  std::array<Vec3, 3> corners(const Triangle& triangle) const {
    return {points[triangle.points[0]], points[triangle.points[1]], points[triangle.points[2]]};
  }
};

/// The positions in a strip, fan or list of `count` vertices that make its triangles, each with its true winding.
std::vector<std::array<int, 3>> expandRecord(int kind, int count);

/// The outputs of a run in mode 3, with `stride` values for each point.
TriangleMesh trianglesOf(MeshRun& run, int stride = 3);

/// The cells of the tables of a run in mode 2, each loop cut into a fan: good for areas, volumes and closure.
TriangleMesh cellsOf(MeshRun& run);

/// For each point, whether it lies on the border of its face.
std::vector<bool> faceBorderPoints(const TriangleMesh& mesh);

/// What a mesh is once its points are welded at 0.001.
struct Measures {
  int vertices = 0;
  int freeEdges = 0;      ///< passed in one direction only
  int overusedEdges = 0;  ///< passed twice in one direction
  int degenerateTriangles = 0;
  int eulerNumber = 0;
  double area = 0;
  double volume = 0;
  double longestEdge = 0;
  std::set<Element> faces;
};

Measures measure(const TriangleMesh& mesh);

}  // namespace yelt::meshtest
