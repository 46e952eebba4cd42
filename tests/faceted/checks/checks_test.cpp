/*
 * Runs the checks for faceted solids on cubes and flat plates, whole or damaged, and compares the
 * numbers they give back. damagedCube changes a finished record, while alteredCube changes the
 * facets before the record is built. sovec2 is tested for the structure, Graded wraps soveto for
 * the graded checks, and later tests call sovet4, sovet5 and sovet7 directly to compare their
 * contexts. The last test feeds random damage to soveco and soveto.
 */
#include <array>
#include <functional>
#include <random>

#include "faceted/checks/geometry.h"
#include "faceted/checks/structure.h"
#include "faceted/checks/validity.h"
#include "samples/polygons.h"
#include "tests/faceted/shapes.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using SolidChecks = HostTest;
using Damage = std::function<void(OwnedPolySolid&)>;

// Runs soveto once while being constructed and keeps its answers. The solid is taken by value, so
// a change made by the check stays in this copy and the caller's solid can be used again.
struct Graded {
  Graded(OwnedPolySolid solid, int level, int mode) {
    const std::vector<std::int16_t> before = wordsOf(solid);
    soveto(*solid, level, mode, longestRun, valence, context.data(), result);
    // Up to 400 the check must leave the record word for word as it was. Results above that are
    // exempt from the comparison.
    if (result <= 400) {
      EXPECT_EQ(wordsOf(solid), before);
    }
  }
  int result = -1, longestRun = 0, valence = 0;
  std::array<int, 5> context;
};

// Works on the finished record, so counts, lengths and boxes can be made to contradict the rest of
// it.
OwnedPolySolid damagedCube(const Damage& damage) {
  OwnedPolySolid cube = cubeFacets().solid();
  damage(cube);
  return cube;
}

// Works on vertices and rings before the record is built, for faults of shape in a record that is
// otherwise well formed.
OwnedPolySolid alteredCube(const std::function<void(Facets&)>& alter) {
  Facets facets = cubeFacets();
  alter(facets);
  return facets.solid();
}

// The outer 4 by 4 outline comes first and the holes after it. A hole has to run the other way
// round, so callers pass it reversed unless the wrong direction is what they test.
OwnedPolySolid plate(const std::vector<samples::Outline>& holes) {
  std::vector<samples::Outline> outlines{samples::rectangleOutline({0, 0}, {4, 4})};
  outlines.insert(outlines.end(), holes.begin(), holes.end());
  return samples::PlanarPolygon{outlines}.asSolid();
}

TEST_F(SolidChecks, EachBreakOfTheStructureHasItsNumber) {
  // The cube's faces start at unit 30 and are 8 units long.
  const std::tuple<int, int, Damage> cases[] = {
      {0, 87, [](auto&) {}},
      {1, 1, [](auto& s) { s->vertexCount = 0; }},
      {2, 1, [](auto& s) { s->faceCount = 0; }},
      {3, 1, [](auto& s) { s->edgeCount = -1; }},
      {4, 2, [](auto& s) { s->edgeTableUnit = 36; }},
      {5, 38, [](auto& s) { s->faces().nth(2).units = 1; }},
      {6, 70, [](auto& s) { s->faces().nth(6).units = 9; }},
      {7, 30, [](auto& s) { s->faces().nth(1).loopCount = -1; }},
      {8, 32, [](auto& s) { firstLoopOf(s).units = 3; }},
      {9, 40, [](auto& s) { firstLoopOf(s, 2).units = 7; }},
      {10, 32, [](auto& s) { firstLoopOf(s).runCount = 32767; }},
      {11, 36, [](auto& s) { firstLoopOf(s).runs().nth(1).edgeCount = -1; }},
      {12, 36, [](auto& s) { firstLoopOf(s).units = 5; }},
      {13, 37, [](auto& s) { firstLoopOf(s).runs().nth(1).edgeCount = 3; }},
      {14, 32, [](auto& s) { s->faces().nth(1).loopCount = 0; }},
      {15, 70, [](auto& s) { s->faceCount = 5; }},
  };
  // The stop is the unit where the check gave up. Face n starts at 30 + 8 * (n - 1), so a bad
  // length in face 2 stops at 38 and one in its loop at 40. A face count of 5 stops at 70, where
  // the five counted faces end.
  for (const auto& [expected, expectedStop, damage] : cases) {
    const OwnedPolySolid solid = damagedCube(damage);
    StructureContext context;
    int stop = 0, anomaly = -1;
    sovec2(*solid, *solid, stop, context, error, anomaly);
    EXPECT_EQ(std::tuple(error, stop, anomaly), std::tuple(expected, expectedStop, 0));
    // The error number is reported once under the routine's name, and the undamaged cube reports
    // nothing.
    EXPECT_EQ(takeReports(), expected ? (Reports{{expected, "SOVECO;"}}) : Reports{});
  }
}

TEST_F(SolidChecks, AnomaliesAreNotedButAreNoErrors) {
  // Several oddities at once: a zero entry in a run, a value behind the end of a run, a marked
  // edge, an edge count one too low and an edge number used again on two faces.
  const OwnedPolySolid solid = damagedCube([](auto& s) {
    firstRunOf(s, 3)[2] = 0;
    *firstRunOf(s, 4).end() = 1;
    s->edges()[5].mark = 7;
    s->edgeCount = 11;
    firstRunOf(s, 5)[2] = firstRunOf(s, 6)[4] = 1;
  });
  StructureContext context;
  int stop = 0, anomaly = 0;
  sovec2(*solid, *solid, stop, context, error, anomaly);
  // The anomaly is a flag and not a count: it is 1 although several things are odd, and the error
  // stays 0.
  EXPECT_EQ(std::pair(error, anomaly), std::pair(0, 1));
  // The leading 3, 1, 1, 2 agrees with the zero in face 3, first loop, first run, entry 2. The 4
  // and the 5 further on agree with face 4 and with the marked edge.
  EXPECT_EQ(context, (StructureContext{3, 1, 1, 2, 4, 1, 5, 1}));
}

TEST_F(SolidChecks, ACubeIsSoundAtEveryLevel) {
  for (int level : {1, 2, 3})
    for (int mode : {1, 2}) EXPECT_EQ(Graded(cubeFacets().solid(), level, mode).result, 0);
  // Three edges meet at each corner of a cube.
  EXPECT_EQ(Graded(cubeFacets().solid(), 1, 1).valence, 3);
  // A plate is flat and open, so it is graded at level 2; at level 1 the same kind of solid gets
  // 55.
  EXPECT_EQ(Graded(plate({samples::reversed(samples::rectangleOutline({1, 1}, {2, 2}))}), 2, 2).result, 0);
  EXPECT_TRUE(takeReports().empty());
}

TEST_F(SolidChecks, EachDamageHasItsCode) {
  using samples::rectangleOutline, samples::reversed;
  struct Case {
    int result, level, mode;
    OwnedPolySolid solid;
  };
  const OwnedPolySolid cube = cubeFacets().solid();
  // The cube without its last face. Its open border is an error at level 1, 205, but accepted at
  // level 2.
  const OwnedPolySolid open = alteredCube([](Facets& f) { f.rings.pop_back(); });
  // Lifting one vertex by 0.01 bends the faces that meet there. Mode 1 lets this pass and mode 2
  // answers 303.
  const OwnedPolySolid warped = alteredCube([](Facets& f) { f.vertices[6].z += 0.01; });
  const Case cases[] = {
      {1, 4, 1, cube},
      {2, 1, 3, cube},
      {52, 1, 1, damagedCube([](auto& s) { s->box.yMax = -1; })},
      {54, 1, 2, damagedCube([](auto& s) { s->box.zMax = 0.9f; })},
      {55, 1, 1, plate({})},
      {56, 1, 2, damagedCube([](auto& s) { s->box.xMin = -0.1f; })},
      {102, 1, 1, damagedCube([](auto& s) { s->vertexCount = 3; })},
      {103, 1, 1, damagedCube([](auto& s) { s->edgeCount = 5; })},
      {104, 2, 1, damagedCube([](auto& s) { firstLoopOf(s).runs().nth(1).edgeCount = 2; })},
      {105, 1, 1, alteredCube([](Facets& f) { f.rings.resize(3); })},
      {152, 1, 2, damagedCube([](auto& s) { s->edges()[2].a = s->edges()[2].b; })},
      {153, 1, 2, damagedCube([](auto& s) { s->edges()[7] = s->edges()[2]; })},
      {154, 1, 2, damagedCube([](auto& s) { s->edges()[2].a = 9; })},
      {202, 2, 1, alteredCube([](Facets& f) {
         // One ring that goes from 2 out to 7 and back to 2, so a single face uses the same edge
         // twice.
         f.rings = {{1, 2, 7, 2, 3, 4}};
       })},
      {203, 1, 1, damagedCube([](auto& s) { std::swap(firstRunOf(s)[2], firstRunOf(s)[3]); })},
      {203, 1, 1, damagedCube([](auto& s) { firstRunOf(s)[3] = 0; })},
      {203, 3, 1, damagedCube([](auto& s) { firstRunOf(s)[1] = -1; })},
      {203, 2, 1, damagedCube([](auto& s) { firstRunOf(s)[4] = 13; })},
      {204, 2, 1, damagedCube([](auto& s) { s->faceCount = 4; })},
      {205, 1, 1, open},
      {0, 2, 2, open},
      {206, 1, 1, alteredCube([](Facets& f) { f.rings.push_back(f.rings[0]); })},
      {207, 1, 1, alteredCube([](Facets& f) {
         f.rings[2] = {5, 6, 2, 1};
       })},
      {255, 1, 1, alteredCube([](Facets& f) {
         // A vertex that no ring refers to.
         f.vertex({0.5, 0.5, 0.5});
       })},
      {302, 1, 1, damagedCube([](auto& s) { firstLoopOf(s).normal.z = -1 - 1e-7; })},
      {0, 1, 1, warped},
      {303, 1, 2, warped},
      {351, 1, 2, alteredCube([](Facets& f) {
         // The second box starts 0.0005 beyond the cube, closer than the 0.001 within which sovet7
         // counts two vertices as a pair.
         f.box({1.0005, 0, 0}, {2, 1, 1});
       })},
      {401, 1, 2, damagedCube([](auto& s) { firstLoopOf(s).normal.z = 1; })},
      {402, 2, 2, plate({rectangleOutline({1, 1}, {2, 2})})},
      {403, 2, 2, plate({{{1, 1}, {2, 2}, {3, 3}}})},
      {404, 2, 2, plate({reversed(rectangleOutline({1, 1}, {5, 5}))})},
      {405, 2, 2, plate({reversed(rectangleOutline({1, 1}, {4, 5})), reversed(rectangleOutline({2, 2}, {5, 5}))})},
  };
  // Graded gets a copy of the solid, which lets the cases share cube, open and warped without one
  // check affecting the next.
  for (const Case& c : cases) EXPECT_EQ(Graded(c.solid, c.level, c.mode).result, c.result);
}

TEST_F(SolidChecks, TheReportSaysWhere) {
  Graded{damagedCube([](auto& s) { std::swap(firstRunOf(s, 2)[2], firstRunOf(s, 2)[3]); }), 1, 1};
  // The swap was made in face 2, and the line names face 2, loop 1, run 1.
  EXPECT_EQ(takeReports(), (Reports{{3, "SOVET3;"}, {203, "INFO:      0      2      1      1      0"}}));
  // Edges 2, 7 and 9 are now equal, but the report names just the first pair, 2 and 7.
  Graded{damagedCube([](auto& s) { s->edges()[9] = s->edges()[7] = s->edges()[2]; }), 1, 2};
  EXPECT_EQ(takeReports(), (Reports{{153, "INFO:      0      2      7      0      0"}}));
  Graded{damagedCube([](auto& s) { firstLoopOf(s, 5).normal.y = 2; }), 1, 1};
  // The fifth number does not fit the six places of its column and is printed as stars.
  EXPECT_EQ(takeReports(), (Reports{{302, "INFO:      0      5      1      0 ******"}}));
}

TEST_F(SolidChecks, AVertexOnAStraightSideIsSuperfluous) {
  // The second vertex is only 0.0005 off the straight line between its neighbours, so it adds
  // nothing to the shape.
  const OwnedPolySolid solid = samples::PlanarPolygon{{{{0, 0}, {1, 0.0005}, {2, 0}, {1, 1}}}}.asSolid();
  VertexEdges work[4];
  std::array<int, 10> context;
  int valence = 0, result = 0;
  sovet5(*solid, *solid, work, work, ValenceChecks::AlsoSuperfluous, valence, context.data(), result);
  // One vertex was found and it is number 2, hence the 1 and the 2 in the middle of the context.
  EXPECT_EQ(std::pair(result, context), std::pair(7, std::array{0, 0, 0, 0, 1, 2, 0, 0, 0, 0}));
}

TEST_F(SolidChecks, TheSweepFindsTheSamePairsAsComparingAll) {
  std::mt19937 random{5};
  // At 0.0004 points two grid steps apart, 0.0008, are still near each other; the wider steps
  // leave few such pairs or none.
  for (double step : {0.0004, 0.002, 1.0}) {
    PolySolidWriter writer;
    // With only 25 values for x and y, many vertices share a coordinate, which puts ties in the
    // way of a sweep over sorted values.
    for (int n = 0; n < 200; ++n) writer.addVertex(step * Vec3(random() % 25, random() % 25, random() % 2500 / 99.0));
    const OwnedPolySolid solid = writer.finish();

    // Built in the layout of the context: the count first, then the vertex numbers of the first
    // pairs.
    std::vector<int> expected{0};
    double smallest = 1e9;
    for (int i : oneTo(200)) {
      for (int j : Numbers{i + 1, 200}) {
        const double squared = squaredDistance(solid->vertices()[i], solid->vertices()[j]);
        smallest = std::min(smallest, std::sqrt(squared));
        // The limit is a distance of 0.001, squared and inclusive. The count goes on past four,
        // but only the first four pairs are written down.
        if (squared <= 1e-6 && ++expected[0] <= 4) expected.insert(expected.end(), {i, j});
      }
    }
    // Four pairs and the count fill 9 places; the rest up to 10 is padded with zeros, as it also
    // is when fewer pairs are found.
    expected.resize(10);

    // Without room to sort the vertices, every pair is compared.
    for (bool refused : {false, true}) {
      std::vector<int> context(10);
      double distance = 0;
      // The flag serves as a number: 0 lets allocations through and 1 makes the first one fail.
      // The check on allocationFailed proves that the other path was really taken.
      standin::failAllocation(refused);
      sovet7(*solid, distance, context.data(), error);
      EXPECT_EQ(standin::allocationFailed(), refused);
      EXPECT_EQ(std::tuple(context, distance, error), std::tuple(expected, smallest, expected[0] > 0));
    }
  }
}

TEST_F(SolidChecks, EdgesBetweenTheSameVerticesAreFoundWithoutRoomToSortThem) {
  OwnedPolySolid solid = damagedCube([](auto& s) { s->edges()[11] = s->edges()[9] = s->edges()[4]; });
  // Turns one of the three equal edges round, since the same two vertices in the other order must
  // still count as the same edge.
  std::swap(solid->edges()[11].a, solid->edges()[11].b);
  for (bool refused : {false, true}) {
    std::array<int, 10> context;
    int result = -1;
    standin::failAllocation(refused);
    sovet4(*solid, EdgeChecks::All, context.data(), result);
    EXPECT_EQ(standin::allocationFailed(), refused);
    // Three edges were found, listed in rising order as 4, 9 and 11 whether or not they could be
    // sorted.
    EXPECT_EQ(std::pair(result, context), std::pair(3, std::array{3, 4, 9, 11, 0, 0, 0, 0, 0, 0}));
  }
}

TEST_F(SolidChecks, RandomDamageNeverLeadsOutOfTheRecord) {
  std::mt19937 random{2};
  const OwnedPolySolid whole = cubeFacets().solid();
  for (int trial = 0; trial < 20000; ++trial) {
    // Starts from the whole cube again, so the damage of one trial does not add to the next.
    OwnedPolySolid solid = whole;
    const Table<std::int16_t> words = solid.block().as<std::int16_t>();
    // One to three words are overwritten. Odd trials use any 16-bit value; even ones stay below
    // 20, where a wrong number is more likely to look plausible and get further into the checks.
    for (int n = 1 + trial % 3; n > 0; --n)
      words[1 + random() % words.size()] = static_cast<std::int16_t>(trial % 2 ? random() : random() % 20);
    // Only a caller that knows the true length can refuse a head that claims more.
    if (solid->edgeTableUnit > whole->edgeTableUnit || solid->edgeCount > whole->edgeCount) continue;

    int longestRun = 0, valence = 0, context[5];
    // The results are not compared, since any answer will do as long as the calls come back.
    // soveto is run even when soveco has already found an error.
    soveco(*solid, *solid, error);
    soveto(*solid, 1 + random() % 3, 1 + random() % 2, longestRun, valence, context, error);
    // Empties the queue, because most trials may send reports and none of them is of interest.
    takeReports();
  }
}

}  // namespace
}  // namespace yelt
