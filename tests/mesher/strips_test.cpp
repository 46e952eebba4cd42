// The strip builders on small triangulations, and against the plain greedy rule on large ones.
#include "mesher/output/strips.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>

#include "tests/fixture.h"

namespace yelt {
namespace {

using namespace mesher;
using Triangles = std::vector<std::array<int, 3>>;

// Builds the linked sides that the strip builders work on. The mesh and the records look into the
// vectors of this object, so a copy would still point into the original.
struct Builder {
  explicit Builder(const Triangles& triangles) : words(StripRecords::roomFor(static_cast<int>(triangles.size()))) {
    auto& [start, end, next, previous, twin, incidence] = tables;
    std::map<std::pair<int, int>, int> sides;
    for (const auto& corners : triangles) {
      // Sides are numbered from 1, which leaves 0 free to mean no twin. The second triangle has
      // sides 4, 5 and 6: after 6 comes 4, and before 4 comes 6.
      const int first = static_cast<int>(start.size()) + 1;
      for (int k = 0; k < 3; ++k) {
        start.push_back(corners[k]);
        end.push_back(corners[(k + 1) % 3]);
        next.push_back(first + (k + 1) % 3);
        previous.push_back(first + (k + 2) % 3);
        sides[{start.back(), end.back()}] = first + k;
      }
    }
    incidence.resize(*std::max_element(start.begin(), start.end()));
    for (std::size_t k = 0; k < start.size(); ++k) {
      // Neighbours of like winding run along their common side in opposite directions, so the twin
      // is found under the swapped ends. A missing key yields 0, which marks a border side.
      twin.push_back(sides[{end[k], start[k]}]);
      // An inner edge is met twice, once from each triangle, and a border edge once, so the
      // weights 1 and 2 count each edge as two. The hub of a closed wheel of seven spokes gets 14.
      for (int vertex : {start[k], end[k]}) incidence[vertex - 1] += twin[k] != 0 ? 1 : 2;
    }
    const auto view = [](std::vector<int>& values) {
      return Table<int>{values.data(), static_cast<int>(values.size())};
    };
    // The views are taken last, as a vector that still grows may move its storage.
    mesh = {view(start), view(end), view(next), view(previous), view(twin), view(incidence)};
    records.words = words.data();
  }

  std::vector<int> written() const { return {words.begin(), words.begin() + records.length}; }

  std::vector<int> tables[6], words;
  StripMesh mesh;
  StripRecords records;
};

/// Triangles around vertex 1.
Triangles wheel(int spokes, bool closed) {
  Triangles triangles;
  // An open wheel leaves out the closing triangle: seven spokes then make six triangles.
  for (int k = 0; k < spokes - !closed; ++k) triangles.push_back({1, 2 + k, 2 + (k + 1) % spokes});
  return triangles;
}

/// A grid with random diagonals and holes.
Triangles raggedGrid(int size, unsigned seed) {
  std::mt19937 random{seed};
  Triangles triangles;
  for (int cell = 0; cell < size * size; ++cell) {
    // A row has one more point than it has cells: with a size of 14, cell 14 starts the second row
    // at point 16, and the corner above it is 31.
    const int a = 1 + cell + cell / size, b = a + 1, c = b + size + 1, d = c - 1;
    if (random() % 40 == 0) continue;
    for (const auto& half : random() % 4 == 0 ? Triangles{{a, b, d}, {b, c, d}} : Triangles{{a, b, c}, {a, c, d}})
      triangles.push_back(half);
  }
  return triangles;
}

TEST(StripBuilder, FansGoAroundVerticesOfSevenEdgesOrMore) {
  const auto fansOf = [](const Triangles& triangles) {
    Builder builder{triangles};
    ysysfa(builder.mesh, builder.records);
    return builder.written();
  };
  EXPECT_EQ(fansOf(wheel(6, true)), std::vector<int>{});
  // A record is its kind, its count and its vertices, hub first. The closed fan names rim vertex 8
  // at both ends, so it counts 9 where the open one counts 8.
  EXPECT_EQ(fansOf(wheel(7, true)), (std::vector{3, 9, 1, 8, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(fansOf(wheel(7, false)), (std::vector{3, 8, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(StripBuilder, LoneTrianglesShareTheLastRecord) {
  Builder builder{{{1, 2, 3}, {4, 5, 6}, {6, 5, 7}, {8, 9, 10}}};
  yszst0(builder.mesh, builder.records);
  // The two triangles along edge 5-6 form a strip of four vertices. The other two follow together
  // in one record of six.
  EXPECT_EQ(builder.written(), (std::vector{1, 4, 4, 5, 6, 7, 2, 6, 1, 2, 3, 8, 9, 10}));
  EXPECT_EQ(builder.records.count, 2);
}

TEST(StripBuilder, ChoosesTheStripsThatAFullScanWould) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    // The builders change their tables as they go, so each way needs its own copy of the same
    // grid.
    Builder fast{raggedGrid(14, seed)}, scan{raggedGrid(14, seed)};
    ysyst0(fast.mesh, fast.records);

    std::vector<int> lone;
    // Each pass measures the strips from the border sides still free and takes the longest, until
    // none is found.
    for (int best = -1; best != 0;) {
      int bestLength = best = 0, bestTurn = 0, length = 0, turn = 0;
      for (int side : scan.mesh.start.numbers()) {
        if (scan.mesh.start[side] < 0 || scan.mesh.twin[side] != 0) continue;
        ysyst3(scan.mesh, side, length, turn);
        // The strict comparison lets the first of equally long strips win; a different choice
        // would change the rest.
        if (length > bestLength) std::tie(best, bestLength, bestTurn) = std::tuple{side, length, turn};
      }
      if (best != 0) ysyst2(scan.mesh, best, bestTurn, scan.records);
      if (bestLength != 3) continue;
      // A strip of three vertices is a lone triangle: its record of 2 + 3 words is taken back, and
      // its vertices are kept for the last record.
      scan.records.length -= 5;
      lone.insert(lone.end(), &scan.words[scan.records.length + 2], &scan.words[scan.records.length + 5]);
    }

    std::vector<int> expected = scan.written();
    if (!lone.empty()) expected.insert(expected.end(), {StripKind::Triangles, static_cast<int>(lone.size())});
    expected.insert(expected.end(), lone.begin(), lone.end());
    EXPECT_EQ(fast.written(), expected) << "seed " << seed;
  }
}

}  // namespace
}  // namespace yelt
