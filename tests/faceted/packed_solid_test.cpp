#include <random>
#include <tuple>

#include "faceted/addresses.h"
#include "tests/faceted/shapes.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using PackedSolid = HostTest;

TEST_F(PackedSolid, ACubeHasTheStoredLayout) {
  const OwnedPolySolid cube = cubeFacets().solid();
  EXPECT_EQ(cube->edgeTableUnit, 78);
  EXPECT_EQ(ilnsol(*cube, *cube), 86);
  EXPECT_EQ(cube->box, (FloatBox{0, 1, 0, 1, 0, 1}));

  int loopUnit = 0, faceUnit = 0;
  ASSERT_EQ(pladfa(*cube, 3, 1, loopUnit, faceUnit, error), 0);
  EXPECT_EQ(std::pair(faceUnit, loopUnit), std::pair(46, 48));
  EXPECT_TRUE(isNear(cube->atUnit<PolyLoop>(loopUnit).normal, {0, -1, 0}));

  pladfa(*cube, 7, 1, loopUnit, faceUnit, error);
  pladfa(*cube, 1, 2, loopUnit, faceUnit, error);
  EXPECT_EQ(faceUnit, 30);
  EXPECT_EQ(takeReports(), (Reports{{89, "ICOD =          1 ( PLADFA  );"}, {89, icodText(2, "PLADFA")}}));
}

// Five vertices, one face without loops, and one to four edges. The edge table starts after the head (5 units), the
// vertices (3 each) and the face (2), at unit 23; its edges take 6 bytes each, so 1 to 4 of them end the record in unit
// 23, 24, 25 and again 25 (24 bytes fill three 8-byte units).
TEST_F(PackedSolid, TheEdgeTableEndsTheRecordInWholeUnits) {
  constexpr int kEdgeTableUnit = 5 + 3 * 5 + 2 + 1;
  const int lengths[] = {kEdgeTableUnit, kEdgeTableUnit + 1, kEdgeTableUnit + 2, kEdgeTableUnit + 2};
  for (int edges : oneTo(4)) {
    PolySolidWriter writer;
    for (int x : oneTo(5)) writer.addVertex({1.0 * x, 0, 0});
    writer.beginFace();
    for (int a : oneTo(edges)) writer.markEdge(a, a + 1, 0);
    const OwnedPolySolid solid = writer.finish();
    ASSERT_EQ(solid->edgeTableUnit, kEdgeTableUnit);
    EXPECT_EQ(ilnsol(*solid, *solid), lengths[edges - 1]);
    EXPECT_EQ(solid.capacity(), lengths[edges - 1]);

    int loopUnit = 0, faceUnit = 0;
    EXPECT_EQ(pladfa(*solid, 1, 1, loopUnit, faceUnit, error), 1);
    EXPECT_EQ(std::tuple(faceUnit, loopUnit, error), std::tuple(kEdgeTableUnit - 2, 0, 89));
    EXPECT_EQ(takeReports(), (Reports{{89, icodText(2, "PLADFA")}}));
  }
}

TEST_F(PackedSolid, ARecordThatIsLetInCanBeWalked) {
  OwnedPolySolid whole = cubeFacets().solid();
  EXPECT_NE(PackedPolySolid::in(whole.block()), nullptr);
  EXPECT_EQ(PackedPolySolid::in(whole.block().part(0, 85 * kUnitBytes)), nullptr);

  // Each place of a run of four takes every edge number from 1 to the count, and no other.
  PolyRun& run = whole->faces().nth(1).loops().nth(1).runs().nth(1);
  ASSERT_EQ(run.edgeCount, 4);
  const int edgeCount = whole->edgeCount;
  for (int place : oneTo(4))
    for (const auto& [edge, fits] : {std::pair{0, false}, std::pair{1, true}, std::pair{edgeCount, true},
                                     std::pair{edgeCount + 1, false}, std::pair{-1, false}}) {
      OwnedPolySolid copy = whole;
      copy->faces().nth(1).loops().nth(1).runs().nth(1).edges()[place] = static_cast<std::int16_t>(edge);
      EXPECT_EQ(PackedPolySolid::in(copy.block()) != nullptr, fits) << "edge " << edge << " at " << place;
    }

  // Each end of each edge takes every vertex number from 1 to the count, and no other; the mark is not an end.
  const int vertexCount = whole->vertexCount;
  ASSERT_GT(whole->edgeCount, 8);
  for (int edge : whole->edges().numbers())
    for (const auto& [end, vertex, fits] :
         {std::tuple{0, 0, false}, std::tuple{0, 1, true}, std::tuple{1, vertexCount, true},
          std::tuple{1, vertexCount + 1, false}, std::tuple{0, -1, false}, std::tuple{2, 0, true}}) {
      OwnedPolySolid copy = whole;
      PolyEdge& changed = copy->edges()[edge];
      (end == 0 ? changed.a : end == 1 ? changed.b : changed.mark) = static_cast<std::int16_t>(vertex);
      EXPECT_EQ(PackedPolySolid::in(copy.block()) != nullptr, fits) << "edge " << edge << " end " << end;
    }

  std::mt19937 random{1};
  for (int trial = 0; trial < 5000; ++trial) {
    OwnedPolySolid damaged = whole;
    const Table<std::int16_t> words = damaged.block().as<std::int16_t>();
    words[1 + static_cast<int>(random() % words.size())] =
        static_cast<std::int16_t>(trial % 2 ? random() : random() % 20);
    const PackedPolySolid* solid = PackedPolySolid::in(damaged.block());
    if (!solid) continue;
    for (const PolyFace& face : solid->faces())
      for (const PolyLoop& loop : face.loops())
        for (const PolyRun& run : loop.runs())
          for (int edge : run.edges())
            ASSERT_TRUE(solid->edges().has(edge) && solid->vertices().has(solid->edges()[edge].b));
  }
}

}  // namespace
}  // namespace yelt
