// Every sample is a sound boundary representation with the measures that its closed form gives.
#include <set>

#include "faceted/packed_solid.h"
#include "history/forms/face_labels.h"
#include "platform/entities.h"
#include "platform/utilities.h"
#include "samples/builder.h"
#include "standin/topology/coedge_table.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using samples::Options;
using samples::Sample;
using standin::CoedgeTable;
using standin::Curve;

struct Counts {
  int faces, loops, edges, smoothEdges, vertices;
  bool operator==(const Counts&) const = default;
};

struct Case {
  const char* name;
  Sample (*make)(const Options&);
  // These counts and the genus hold for one piece, while the volume is that of all pieces
  // together: three cubes of 1000 give 3000.
  Counts ofEachPiece;
  int genus;
  double volume;
  Box box;  ///< before it is placed
};

// An L, running clockwise, with a triangular hole running clockwise too.
const std::vector<samples::Polygon> kProfile{{{0, 0}, {0, 30}, {10, 30}, {10, 10}, {40, 10}, {40, 0}},
                                             {{2, 2}, {2, 8}, {8, 2}}};

// Round walls are made in halves, so a cylinder has two caps and two walls, and two smooth edges
// where the walls meet. The prism's volume is (600 - 18) * 7 = 4074, the L less its triangular
// hole. The bracket's is 24000 less a hole of radius 5 and the corner cut by a fillet of radius 4,
// both 20 high.
const Case kCases[] = {
    {"cuboid",
     [](const Options& o) {
       return samples::cuboid({40, 30, 20}, o);
     },
     {6, 6, 12, 0, 8},
     0,
     24000,
     {0, 40, 0, 30, 0, 20}},
    {"cylinder",
     [](const Options& o) { return samples::cylinder(10, 20, o); },
     {4, 4, 6, 2, 4},
     0,
     6283.1853,
     {-10, 10, -10, 10, 0, 20}},
    {"frustum",
     [](const Options& o) { return samples::cone(10, 5, 20, o); },
     {4, 4, 6, 2, 4},
     0,
     3665.1914,
     {-10, 10, -10, 10, 0, 20}},
    {"cone",
     [](const Options& o) { return samples::cone(10, 0, 20, o); },
     {3, 3, 4, 2, 3},
     0,
     2094.3951,
     {-10, 10, -10, 10, 0, 20}},
    {"sphere",
     [](const Options& o) { return samples::sphere(10, o); },
     {2, 2, 2, 2, 2},
     0,
     4188.7902,
     {-10, 10, -10, 10, -10, 10}},
    {"torus",
     [](const Options& o) { return samples::torus(20, 5, o); },
     {4, 4, 8, 8, 4},
     1,
     9869.6044,
     {-25, 25, -25, 25, -5, 5}},
    {"prism",
     [](const Options& o) { return samples::prism(kProfile, 7, o); },
     {11, 13, 27, 0, 18},
     1,
     4074,
     {0, 40, 0, 30, 0, 7}},
    {"drilledPlate",
     [](const Options& o) { return samples::drilledPlate(3, o); },
     {24, 42, 66, 18, 44},
     9,
     28931.4165,
     {0, 60, 0, 60, 0, 10}},
    {"cubesInRow",
     [](const Options& o) { return samples::cubesInRow(3, o); },
     {6, 6, 12, 0, 8},
     0,
     3000,
     {0, 50, 0, 10, 0, 10}},
    // The hill's top is at s = -1 / sqrt(3), inside a patch: 8 / sqrt(3) high.
    {"freeFormBlock",
     [](const Options& o) { return samples::freeFormBlock(3, 3, o); },
     {6, 6, 12, 0, 8},
     0,
     24000,
     {0, 60, 0, 40, -10, 4.6188022}},
    {"bracket",
     [](const Options& o) -> Sample { return samples::bracket(o); },
     {9, 11, 21, 4, 14},
     1,
     22360.531,
     {0, 40, 0, 30, 0, 20}},
};

CoedgeTable tableOf(Element body) { return CoedgeTable::of(standin::facesOf(body).value()).value(); }

Counts countsOf(const CoedgeTable& table) {
  std::set<Element> edges;
  std::set<int> points;
  // Two coedges share an edge, so the set counts it once. A coedge at a pole has no edge and gives
  // 0, which is erased below.
  for (int coedge : oneTo(table.realCoedgeCount())) edges.insert(standin::edgeOf(table.coedges()[coedge].link));
  edges.erase(0);
  for (const CoedgeTable::VertexRecord& vertex : table.vertices()) points.insert(vertex.point);
  return {table.faces().size(), table.loops().size(), static_cast<int>(edges.size()),
          static_cast<int>(std::count_if(edges.begin(), edges.end(), standin::isSmooth)),
          static_cast<int>(points.size())};
}

void expectSoundLinks(const CoedgeTable& table) {
  for (int number : oneTo(table.realCoedgeCount())) {
    const CoedgeTable::Coedge& coedge = table.coedges()[number];
    const CoedgeTable::Coedge& next = table.coedges()[coedge.next];
    // The comparison picks an end of the curve: 1 is its far end, 0 its near end. A forward coedge
    // ends at 1 and a reversed one starts there, so this compares the end of one coedge with the
    // start of the next.
    EXPECT_TRUE(isNear(coedge.curve->pointAt(coedge.sense > 0), next.curve->pointAt(next.sense < 0), 1e-7));

    const Element edge = standin::edgeOf(coedge.link);
    if (edge == 0) {
      EXPECT_LT(coedge.curve->length(), 1e-7) << "only a pole has no edge";
      continue;
    }
    const CoedgeTable::Coedge& twin = table.coedges()[coedge.twin];
    EXPECT_EQ(standin::linksOf(edge).size(), 2u);
    EXPECT_EQ(standin::edgeOf(twin.link), edge);
    EXPECT_EQ(twin.sense, -coedge.sense);
    EXPECT_NE(twin.face, coedge.face);
    // The points agree at equal fractions whatever the sense, so a reversed coedge keeps its curve
    // in the edge's own direction and `sense` alone tells which way it is run.
    for (double fraction : {0.0, 0.13, 0.5, 0.71, 1.0})
      EXPECT_TRUE(isNear(coedge.curve->pointAt(fraction), Curve::of(edge)->pointAt(fraction), 1e-7));
  }
}

// A step to the left of a loop, seen from outside, stays on the face; a step to the right leaves it.
void expectFacesLeftOfLoops(const CoedgeTable& table) {
  for (int number : oneTo(table.realCoedgeCount())) {
    const CoedgeTable::Coedge& coedge = table.coedges()[number];
    const CoedgeTable::FaceRecord& face = table.faces()[coedge.face];
    // A point at 0.3 is clear of the corners, where a small step sideways could cross a
    // neighbouring edge.
    const standin::CellJet at = coedge.curve->cellJet(coedge.curve->portion().at(0.3));
    // The tangent turned a quarter to the left and scaled to 1e-3. A reversed coedge or a reversed
    // face flips the side, and both together cancel out: direction (1, 0) gives (0, 1e-3) when the
    // two senses agree and (0, -1e-3) when they differ.
    const Vec2 left = 1e-3 * coedge.sense * face.sense * Vec2{-at.first.y, at.first.x} / length(at.first);
    EXPECT_TRUE(face.geometry.contains(gridPoint(at.cell, at.uv) + left));
    EXPECT_FALSE(face.geometry.contains(gridPoint(at.cell, at.uv) - left));
  }
}

class SampleSolids : public HostTest, public ::testing::WithParamInterface<Case> {};

// The volume is the outward flux of position, so it also shows that every normal points out of the material.
TEST_P(SampleSolids, AreClosedOrientedAndOfTheRightSize) {
  const Case& expected = GetParam();
  for (const samples::Placement& placement : {samples::Placement{}, samples::tilted()}) {
    const Sample sample = expected.make({placement});
    double volume = 0, area = 0;
    for (Element piece : sample.pieces) {
      const CoedgeTable table = tableOf(piece);
      const Counts counts = countsOf(table);
      EXPECT_TRUE(table.isClosed());
      EXPECT_EQ(counts, expected.ofEachPiece);
      // The Euler-Poincaré formula, where loops beyond one a face count as holes in faces. The
      // prism gives 18 - 27 + 22 - 13 = 0, which is genus 1.
      EXPECT_EQ(counts.vertices - counts.edges + 2 * counts.faces - counts.loops, 2 - 2 * expected.genus);
      expectSoundLinks(table);
      expectFacesLeftOfLoops(table);

      platform::MassData mass{};
      ASSERT_EQ(platform::ansvo(piece, 0, 1, &mass.reserved, error), 0);
      volume += mass.measure;
      area += mass.area;
    }
    // The table's volumes are rounded to a few decimals, so they get a wider bound than the volume
    // that the sample itself states.
    EXPECT_NEAR(volume, expected.volume, 1e-7 * expected.volume);
    EXPECT_NEAR(volume, sample.volume, 1e-9 * volume);
    // A sample whose area is 0 states none, and the area is then compared with itself.
    EXPECT_NEAR(area, sample.area == 0 ? area : sample.area, 1e-9 * area);
  }
}

TEST_P(SampleSolids, LabelEveryFaceOnceAndStoreTheirBox) {
  const Sample sample = GetParam().make({});
  EXPECT_EQ(platform::lvisvl(sample.solid), 1);
  Box box = Box::empty();
  std::vector<Element> labelled;
  for (Element piece : sample.pieces) {
    const FaceLabelTable labels = FaceLabelTable::of(piece);
    ASSERT_TRUE(labels);
    box.addBox(labels.head().box);
    for (const FaceLabel& label : labels)
      for (int rank : label.ranks()) platform::lecpa2(piece, rank, labelled.emplace_back());
  }
  // Comparing the lists in order catches a face with two labels, a face with none and a label
  // whose rank points to the wrong face.
  EXPECT_EQ(labelled, sample.faces);
  EXPECT_TRUE(isNear(box.lowCorner(), GetParam().box.lowCorner(), 1e-6));
  EXPECT_TRUE(isNear(box.highCorner(), GetParam().box.highCorner(), 1e-6));
}

// The name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(, SampleSolids, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.name; });

using Samples = HostTest;

TEST_F(Samples, CirclesStayWithinTheirStatedError) {
  // The range {0, 4} counts quarter turns. Each fraction of the curve must match the same fraction
  // of the angle, so the speed along the circle is tested as well as its radius.
  const samples::SpaceCurve whole = samples::arc({1, 2, 3}, 100, {0, 4});
  for (int i = 0; i <= 200; ++i)
    EXPECT_TRUE(isNear(standin::pointAt(whole, i / 200.0),
                       {1 + 100 * std::cos(kPi * i / 100), 2 + 100 * std::sin(kPi * i / 100), 3}, 1.2e-8));
}

TEST_F(Samples, FacetedSolidsEncloseTheVolumeOfTheirExactTwins) {
  const Options tilted{samples::tilted()};
  for (const Sample& sample :
       {samples::facetedCuboid({40, 30, 20}, tilted), samples::facetedPrism(kProfile, 7, tilted)}) {
    EXPECT_EQ(platform::lvisvl(sample.solid), 0);
    const PackedPolySolid* facets = PackedPolySolid::in(blockOf(sample.pieces.at(0), Block::Header));
    ASSERT_TRUE(facets);
    double volume = 0;
    for (const PolyFace& face : facets->faces())
      for (const PolyLoop& loop : face.loops())
        for (const PolyRun& run : loop.runs()) {
          const auto edges = facets->edges();
          const PolyEdge& last = edges[run.edges().back()];
          // Edges carry no direction, so the walk starts at the end of the last edge that the
          // first edge touches. From there each edge leads to its other end, and the run closes
          // where it began.
          const int start = edges[run.edges()[1]].touches(last.a) ? last.a : last.b;
          int vertex = start;
          for (int edge : run.edges()) {
            const int next = edges[edge].otherEnd(vertex);
            // Each loop adds the pyramid from the origin to its polygon: height times twice the
            // area, over 6. Unplaced, the cuboid's face at x = 40 would give 40 * 1200 / 6 = 8000,
            // a third of 24000. A hole runs the other way round and is subtracted.
            volume += dot(facets->vertices()[start], loop.normal) *
                      dot(cross(facets->vertices()[vertex], facets->vertices()[next]), loop.normal) / 6;
            vertex = next;
          }
        }
    EXPECT_NEAR(volume, sample.volume, 1e-7);
  }
}

TEST_F(Samples, BracketKeepsItsBranchesAndNamesItsFaces) {
  const auto namesIn = [](Element piece) {
    std::vector<std::pair<int, int>> names;
    for (const FaceLabel& label : FaceLabelTable::of(piece)) names.emplace_back(label.irel, label.key);
    // Drops the first five labels of a longer table; a table of five or fewer is kept whole, as
    // the one-face shape needs.
    return std::vector(names.begin() + (names.size() > 5 ? 5 : 0), names.end());
  };
  using Names = std::vector<std::pair<int, int>>;
  const samples::Bracket smart = samples::bracket();
  EXPECT_EQ(namesIn(smart.pieces[0]), (Names{{1, 8}, {2, 5}, {2, 6}, {3, 3}}));
  EXPECT_EQ(namesIn(smart.shapePiece), (Names{{3, 3}}));
  EXPECT_EQ(standin::facesOf(smart.shapePiece)->at(0).element, smart.faces.back());
  // The input has no fillet yet. The fillet replaces one sharp edge by two smooth ones and two
  // arcs, hence one face, three edges and two vertices more in the result.
  EXPECT_EQ(countsOf(tableOf(smart.inputPiece)), (Counts{8, 10, 18, 2, 12}));

  // A cuboid counts 13 faces and a cylinder 5.
  const samples::Bracket plain = samples::bracket({.placement = {}, .smart = false});
  // Without the smart form, keys run on through the primitives: 5 becomes 13 + 5 = 18, and 3
  // becomes 13 + 5 + 3 = 21. The first primitive has nothing before it and keeps its 8.
  EXPECT_EQ(namesIn(plain.pieces[0]), (Names{{1, 8}, {2, 18}, {2, 19}, {3, 21}}));
  EXPECT_FALSE(blockOf(plain.solid, Block::SmartShape));
}

}  // namespace
}  // namespace yelt
