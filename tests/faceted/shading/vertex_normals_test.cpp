/*
 * Runs virnor on small solids and checks the normal found at each corner. Shading makes the call
 * once, in its constructor, and owns the shaded copy and the table of normals that the call fills.
 * forEachCorner then walks the solid and its shaded copy side by side, so both must keep faces and
 * loops in the same order.
 */
#include "faceted/shading/vertex_normals.h"

#include "faceted/run_walk.h"
#include "samples/polygons.h"
#include "support/work_array.h"
#include "tests/faceted/shapes.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using VertexNormals = HostTest;

struct Shading {
  explicit Shading(const PackedPolySolid& solid) { virnor(solid, solid, solid, copy, table, error); }

  const ShadedSolid& shaded() { return reinterpret_cast<ShadedSolid&>(copy.table<double>(Origin::OneBelow)[1]); }
  Table<const FloatNormal> normals() {
    return reinterpret_cast<NormalTable&>(table.table<double>(Origin::OneBelow)[1]).normals();
  }

  /// Calls `visit(loop, vertex, normal)` at each corner.
  template <class Visit>
  void forEachCorner(const PackedPolySolid& solid, Visit visit) {
    auto shadedFace = shaded().faces().begin();
    for (const PolyFace& face : solid.faces()) {
      auto shadedLoop = (*shadedFace).loops().begin();
      for (const PolyLoop& loop : face.loops()) {
        // The chain is built on the first run alone, so corners round a hole are not visited.
        const EdgeChain chain{loop.runs().nth(1), solid.edges().data()};
        chain.walk(chain.closedStart(), [&](int position, int vertex, int) {
          const auto [x, y, z] = normals()[(*shadedLoop).runs().nth(1).normalAt(position)];
          visit(loop, solid.vertices()[vertex], Vec3{x, y, z});
        });
        ++shadedLoop;
      }
      ++shadedFace;
    }
  }

  ScopedDescriptor copy, table;
  int error = -1;
};

/// The side of a cylinder about the z axis, with smooth edges between its facets.
PolySolidWriter tube(int sides, int facetsPerFace) {
  PolySolidWriter writer;
  for (Vec2 point : samples::regularOutline({0, 0}, 1000, sides))
    for (double z : {0, 1}) writer.addVertex({point.x, point.y, z});
  for (int side = 0; side < sides; ++side) {
    if (side % facetsPerFace == 0) writer.beginFace();
    // Side k joins the vertex pairs 2k+1, 2k+2 and 2k+3, 2k+4. With 8 sides the last one has here
    // = 15 and next = 17 % 16 = 1, which closes the tube.
    const int here = 2 * side + 1, next = (here + 2) % (2 * sides);
    writer.addLoop({{here, next, next + 1, here + 1}});
    writer.markEdge(here, here + 1, 1);
  }
  return writer;
}

TEST_F(VertexNormals, AFlatLoopTakesOneNormal) {
  const OwnedPolySolid cube = cubeFacets().solid();
  Shading shading{*cube};
  shading.forEachCorner(*cube, [](const PolyLoop& loop, Vec3, Vec3 normal) { EXPECT_EQ(normal, loop.normal); });
  EXPECT_EQ(std::tuple(shading.normals().size(), shading.table.count, shading.copy.count), std::tuple(6, 10, 25));

  Shading holed{*samples::PlanarPolygon{samples::perforatedSquare(2, 5)}.asSolid()};
  const ShadedLoop& loop = holed.shaded().faces().nth(1).loops().nth(1);
  EXPECT_EQ(std::tuple(loop.units, loop.runCount, holed.normals().size()), std::tuple(2, 1, 1));
}

TEST_F(VertexNormals, SmoothFacetsShareTheirNormalsAndSharpOnesDoNot) {
  PolySolidWriter writer = tube(8, 8);
  writer.markEdge(1, 2, 3);
  const OwnedPolySolid solid = writer.finish();
  Shading{*solid}.forEachCorner(*solid, [](const PolyLoop& loop, Vec3 vertex, Vec3 normal) {
    // Normals are sums and are not scaled to length 1. Two unit normals 45 degrees apart each lie
    // pi/8 from the radius, so their sum points along it with length 2 cos(pi/8), about 1.848. At
    // x = 1000 the edge marked 3 keeps them apart.
    const Vec3 smooth = 2 * std::cos(kPi / 8) * Vec3{vertex.x, vertex.y, 0} / 1000;
    EXPECT_TRUE(isNear(normal, vertex.x == 1000 ? loop.normal : smooth, 1e-6)) << vertex;
  });
}

TEST_F(VertexNormals, ACreaseWithinAFaceHasASumOnEachSide) {
  // A roof: each slope is two triangles, and the ridge 1-2 is sharp.
  Facets roof{{{0, 0, 1}, {0, 1, 1}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, 1, 0}},
              {{1, 3, 4}, {1, 4, 2}, {1, 2, 6}, {1, 6, 5}}};
  PolySolidWriter writer = roof.writer(true);
  for (int end : {3, 4, 5, 6}) writer.markEdge(1, end, 1);
  for (auto [a, b] : {std::pair{2, 4}, {2, 6}, {3, 4}, {5, 6}}) writer.markEdge(a, b, 1);
  const OwnedPolySolid solid = writer.finish();
  Shading{*solid}.forEachCorner(*solid, [](const PolyLoop& loop, Vec3 vertex, Vec3 normal) {
    EXPECT_TRUE(isNear(normalized(normal), loop.normal, 1e-6)) << vertex;
  });
}

TEST_F(VertexNormals, NumbersGoOnPastTheSixteenBitLimit) {
  const OwnedPolySolid solid = tube(9000, 3000).finish();
  Shading shading{*solid};
  // The solid itself fits 16-bit counts with 18000 vertices and 27000 edges, while 9000 loops of
  // four corners give 36000 normals, more than 32767.
  ASSERT_EQ(shading.normals().size(), 36000);
  shading.forEachCorner(*solid, [](const PolyLoop& loop, Vec3, Vec3 normal) {
    ASSERT_TRUE(isNear(normalized(normal), loop.normal, 1e-3));
  });
}

TEST_F(VertexNormals, TheErrorNamesTheArrayThatWasRefused) {
  const OwnedPolySolid solid = tube(100, 100).finish();
  std::vector<int> errors;
  failEachAllocation([&] { errors.push_back(Shading{*solid}.error); });
  // Six attempts fail and the last succeeds with 0. The list follows the order of the requests, so
  // reordering them in virnor changes it.
  EXPECT_EQ(errors, (std::vector{4, 3, 1, 2, 5, 1, 0}));
  EXPECT_TRUE(takeReports().empty());
}

}  // namespace
}  // namespace yelt
