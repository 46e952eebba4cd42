/*
 * Runs the mesher and turns what it wrote into plain triangles with points counted from 0, then
 * judges them as a surface. Options are set first and stay in force for the runs that follow. A
 * run's outputs are read either as strips, fans and lists or as the cells of its tables, and both
 * readings give the same kind of mesh. Measuring first welds points that lie together, because
 * separate faces may hold their own copies of a border point, and then counts directed edges to
 * find gaps and overlaps.
 */
#include "tests/mesher/mesh_checker.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>

#include <gtest/gtest.h>

#include "mesher/options.h"
#include "mesher/output/strips.h"
#include "mesher/result_table.h"

namespace yelt::meshtest {

using namespace mesher;

namespace {

constexpr double kWeldDistance = 0.001;

/// For each point, the one that stands for all those within the weld distance of it.
std::vector<int> weld(const std::vector<Vec3>& points) {
  // Along a direction in general position, few points are close to each other.
  const Vec3 sweep = normalized({0.83, 0.47, 0.29});
  // The direction has unit length, so two points within the weld distance are also that close
  // along it. Once sorted, the inner loop can stop at the first point farther on.
  std::vector<std::pair<double, int>> sorted;
  for (const Vec3& point : points) sorted.emplace_back(dot(point, sweep), static_cast<int>(sorted.size()));
  std::sort(sorted.begin(), sorted.end());

  std::vector<int> welded(points.size());
  std::iota(welded.begin(), welded.end(), 0);
  // A close later point takes over the number that the earlier one already has, so welding carries
  // on along a row: at 0, 0.0008 and 0.0016 the third point ends up under the first, though it is
  // too far from it.
  for (auto one = sorted.begin(); one != sorted.end(); ++one)
    for (auto other = one + 1; other != sorted.end() && other->first - one->first <= kWeldDistance; ++other)
      if (distance(points[one->second], points[other->second]) <= kWeldDistance)
        welded[other->second] = welded[one->second];
  return welded;
}

// Needs a chain of at least two bars. The ring starts at the end of the first bar that the second
// does not share: for bars 2-1 and 2-3 that is point 1, and the ring goes on with 2 and 3.
std::vector<int> ringOf(Table<const int> chain, Table<const TessBar> bars) {
  const TessBar &first = bars[chain[1]], &second = bars[chain[2]];
  int point = first.end == second.start || first.end == second.end ? first.start : first.end;
  std::vector<int> ring;
  for (int bar : chain) {
    ring.push_back(point);
    point = bars[bar].start == point ? bars[bar].end : bars[bar].start;
  }
  // After the last bar the walk must be back where it began, or the chain is not closed.
  EXPECT_EQ(point, ring.front());
  return ring;
}

}  // namespace

void setOptions(std::initializer_list<std::pair<int, int>> settings) {
  int error = 0;
  // Each option goes in a call of its own, so a refused one does not keep the rest from being set.
  for (const auto& [number, value] : settings) EXPECT_EQ(ysyopt(1, &number, &value, error), 0);
}

void setRatio(int option, float ratio) {
  int error = 0;
  EXPECT_EQ(ysyopt(1, &option, &ratio, error), 0);
}

void presetDisplay() {
  int error = 0;
  EXPECT_EQ(ysyotr(0, 0, 0, 1.0f, error), 0);
}

MeshRun::MeshRun(Element element, double sag, double step, const std::vector<Element>& faces) {
  using platform::data;
  const int result = ysymsh(element, static_cast<int>(faces.size()), faces.data(), sag, step, data, out1, data, out2,
                            data, out3, data, out4, data, borders, error);
  // A failed run does not fail the test here; it is checked only that the return value and the
  // error agree, and the caller looks at the error.
  EXPECT_EQ(result, error != 0);
}

std::vector<std::array<int, 3>> expandRecord(int kind, int count) {
  std::vector<std::array<int, 3>> triangles;
  for (int k = 0; k + 2 < count; k += kind == StripKind::Triangles ? 3 : 1) {
    triangles.push_back({kind == StripKind::Fan ? 0 : k, k + 1, k + 2});
    // In a strip every second triangle runs the other way. Five vertices give 0 1 2, then 2 1 3,
    // then 2 3 4. A fan of five gives 0 1 2, 0 2 3 and 0 3 4.
    if (kind == StripKind::Strip && k % 2 == 1) std::swap(triangles.back()[0], triangles.back()[1]);
  }
  return triangles;
}

TriangleMesh trianglesOf(MeshRun& run, int stride) {
  TriangleMesh mesh;
  const Table<double> values = run.out1.table<double>();
  for (int k = 0; k < values.size() / 3; ++k) mesh.points.push_back(Vec3::from(values.data() + k * stride));
  for (const Vec3& normal : run.out2.table<double>().as<Vec3>()) mesh.normals.push_back(normal);

  const Table<int> words = run.out3.table<int>();
  // With normals each vertex takes two words, point then normal; without them it takes one.
  const int width = mesh.normals.empty() ? 1 : 2;
  for (const FaceStrips& entry : run.out4.table<FaceStrips>()) {
    int word = entry.firstWord + 1;
    // The first word of a face counts its records. A record is its kind, its vertex count and its
    // vertices, so five vertices with normals take 2 + 2 * 5 = 12 words.
    for (int left = words[entry.firstWord]; left > 0; --left, word += 2 + width * words[word + 1]) {
      mesh.recordKinds.insert(words[word]);
      for (const auto& positions : expandRecord(words[word], words[word + 1])) {
        Triangle& triangle = mesh.triangles.emplace_back(Triangle{{}, {}, std::abs(entry.face)});
        for (int k = 0; k < 3; ++k) {
          triangle.points[k] = words[word + 2 + width * positions[k]] - 1;
          if (width == 2) triangle.normals[k] = words[word + 3 + 2 * positions[k]] - 1;
        }
      }
    }
  }
  return mesh;
}

TriangleMesh cellsOf(MeshRun& run) {
  TriangleMesh mesh;
  int error = 0;
  for (const FaceResult& entry : run.out4.table<FaceResult>()) {
    const TessResultTable* result = entry.result > 0 ? locateResult(entry.result, error) : nullptr;
    if (!result) continue;
    const auto table = [&](int handle) { return locateTable(handle, error); };
    // Must be taken before this table's points are added. With 8 points already there it is 7, so
    // the table's point 1 becomes index 8.
    const int before = static_cast<int>(mesh.points.size()) - 1;
    for (const Vec3& point : table(result->points).table<Vec3>(0, result->pointCount)) mesh.points.push_back(point);
    forEachCell(table(result->groups), table(result->patches), table(result->cells), [&](const TessCell& cell) {
      cell.forEachLoop([&](Table<const int> chain) {
        const std::vector<int> ring = ringOf(chain, table(result->bars).as<const TessBar>());
        for (const auto& [a, b, c] : expandRecord(StripKind::Fan, chain.size()))
          mesh.triangles.push_back({{before + ring[a], before + ring[b], before + ring[c]}, {}, entry.face});
      });
    });
  }
  return mesh;
}

std::vector<bool> faceBorderPoints(const TriangleMesh& mesh) {
  // Around an inner point, each neighbour is left once and reached once.
  std::vector<int> balance(mesh.points.size());
  // The numbers of the neighbours cancel at an inner point; anything but zero left over marks the
  // border. For a lone triangle 0 1 2, point 0 keeps 1 - 2 = -1.
  for (const Triangle& triangle : mesh.triangles)
    for (int k = 0; k < 3; ++k)
      balance[triangle.points[k]] += triangle.points[(k + 1) % 3] - triangle.points[(k + 2) % 3];
  return {balance.begin(), balance.end()};
}

Measures measure(const TriangleMesh& mesh) {
  Measures found;
  const std::vector<int> welded = weld(mesh.points);
  std::vector<std::pair<int, int>> passes;
  std::vector<bool> used(mesh.points.size());
  for (const Triangle& triangle : mesh.triangles) {
    const auto [a, b, c] = mesh.corners(triangle);
    found.area += length(cross(b - a, c - a)) / 2;
    // Sums the signed tetrahedra from the origin, so the total is the enclosed volume if the mesh
    // is closed and is negative if it is turned inside out.
    found.volume += dot(a, cross(b, c)) / 6;
    found.longestEdge = std::max({found.longestEdge, distance(a, b), distance(b, c), distance(c, a)});
    found.faces.insert(triangle.face);
    for (int k = 0; k < 3; ++k) {
      const int from = welded[triangle.points[k]], to = welded[triangle.points[(k + 1) % 3]];
      passes.emplace_back(from, to);
      used[from] = true;
      found.degenerateTriangles += from == to;
    }
  }

  // Sorting puts equal passes side by side and allows the binary search for the opposite pass.
  std::sort(passes.begin(), passes.end());
  for (std::size_t k = 0; k < passes.size(); ++k) {
    found.overusedEdges += k > 0 && passes[k] == passes[k - 1];
    found.freeEdges += !std::binary_search(passes.begin(), passes.end(), std::pair{passes[k].second, passes[k].first});
  }
  found.vertices = static_cast<int>(std::count(used.begin(), used.end(), true));
  // An inner edge is passed twice and a free one once, so adding the free ones makes the passes
  // even. One triangle: (3 + 3) / 2 = 3 edges, and 3 - 3 + 1 = 1.
  const int edges = (static_cast<int>(passes.size()) + found.freeEdges) / 2;
  found.eulerNumber = found.vertices - edges + static_cast<int>(mesh.triangles.size());
  return found;
}

}  // namespace yelt::meshtest
