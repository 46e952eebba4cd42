// The faceted elements of mode 1: their marks, their flags and their limits.
#include <map>

#include "faceted/packed_solid.h"
#include "mesher/options.h"
#include "samples/solids.h"
#include "support/elements.h"
#include "tests/fixture.h"
#include "tests/mesher/mesh_checker.h"

namespace yelt::meshtest {
namespace {

using namespace mesher;
using namespace samples;

class FacetedRecord : public HostTest {
 protected:
  FacetedRecord() { setOptions({{Option::Reset, 0}, {Option::Mode, 1}}); }

  static const PackedPolySolid& facetsOf(Element element, double step = 0) {
    MeshRun run{element, 0.1, step};
    if (run.error != 0) throw std::runtime_error{::testing::PrintToString(takeReports())};
    const Element made = elementOf(run.out4.table<FaceResult>()[1].result);
    return *PackedPolySolid::in(blockOf(firstOnChain(made, Chain::ResolvedForms), Block::Header));
  }

  /// The total length of the edges, by mark.
  static std::map<int, double> lengthsOf(const PackedPolySolid& solid) {
    std::map<int, double> lengths;
    for (const PolyEdge& edge : solid.edges())
      lengths[edge.mark] += distance(solid.vertices()[edge.a], solid.vertices()[edge.b]);
    return lengths;
  }
};

TEST_F(FacetedRecord, MarksTellSharpEdgesAndFreeBorders) {
  // In a solid, only the two rims are plain; their chords fall a little short of the circles.
  EXPECT_NEAR(lengthsOf(facetsOf(cylinder(10, 20).solid))[0], 2 * 20 * kPi - 0.5, 0.5);

  // In a surface, the free border is plain, and the one sharp joint has a mark of its own.
  std::map<int, double> lengths = lengthsOf(facetsOf(openSkin().skin));
  EXPECT_NEAR(lengths[3], 10 * kPi - 0.125, 0.125);
  EXPECT_NEAR(lengths[0], 10 * kPi + 30 + 20 + 20 + 30 + 20, 0.2);

  EXPECT_GT(lengthsOf(facetsOf(freeFormBlock().solid))[2], 0);
}

TEST_F(FacetedRecord, LoopsKnowWhetherTheyAreConvexAndFaceOutwards) {
  const Polygon ell{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, square{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  const std::vector<Polygon> profiles[] = {{ell}, {square, {{5, 5}, {9, 5}, {9, 9}}}};
  for (const std::vector<Polygon>& rings : profiles) {
    const PackedPolySolid& solid = facetsOf(prism(rings, 5).solid);
    EXPECT_EQ(solid.box, (FloatBox{0, 20, 0, 20, 0, 5}));
    int number = 0;
    for (const PolyFace& face : solid.faces()) {
      ASSERT_EQ(face.loopCount, 1);
      const PolyLoop& loop = face.loops().nth(1);
      const bool isWall = ++number > 2;
      EXPECT_EQ(loop.attribute, isWall ? static_cast<std::int16_t>(0xFF41) : 0x41);
      EXPECT_EQ(loop.runCount, isWall ? 1 : static_cast<int>(rings.size()));
      EXPECT_NEAR(loop.normal.z, isWall ? 0 : number == 1 ? -1 : 1, 1e-9);
    }
  }
}

TEST_F(FacetedRecord, FaceTooLongForOneRecordGoesOnInAnother) {
  // 76 x 76 cells of six units each.
  const PackedPolySolid& solid = facetsOf(cuboid({76, 76, 1}).faces[5], 1.42);
  ASSERT_EQ(solid.faceCount, 2);
  EXPECT_EQ(solid.faces().nth(1).loopCount + solid.faces().nth(2).loopCount, 76 * 76);
  EXPECT_EQ(solid.edgeCount, 2 * 76 * 77);
}

TEST_F(FacetedRecord, TooManyEdgesAreRefused) {
  const Element face = cuboid({128, 128, 1}).faces[5];
  const int elements = standin::elementCount();
  EXPECT_EQ(MeshRun(face, 0.1, 1.42).error, 527);
  EXPECT_EQ(takeReports().at(0), (standin::SentReport{527, icodText(2, "YSYMM2")}));
  EXPECT_EQ(standin::elementCount(), elements);
}

}  // namespace
}  // namespace yelt::meshtest
