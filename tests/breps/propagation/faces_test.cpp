/*
 * Checks walks over the faces of a sample bracket and some smaller samples: which faces a walk
 * reaches, which closed borders an open body has, whether a set of faces hangs together, and where
 * a point offset from a face lies. The fixture's helpers run one operation on the shared
 * `topology` table and return plain lists. Marks stay in that table after a walk, so tests reset
 * them or drop the table where an earlier walk would change the result.
 */
#include "breps/propagation/face_propagation.h"
#include "breps/propagation/face_queries.h"
#include "breps/propagation/sides.h"
#include "samples/builder.h"
#include "tests/breps/brep_fixture.h"

namespace yelt {
namespace {

using namespace BracketFace;

class FaceWalks : public BrepTest {
 protected:
  Ints reachedFrom(Element body, Element face) {
    // Marks left by an earlier walk would cut this one short; with no table yet there is nothing
    // to clear.
    if (topology) topology->ResetZtr();
    RukRawCollint reached;
    EXPECT_EQ(RukFacePropagate(body, face, &reached, topology), 0);
    return listed(reached);
  }

  /// The sizes of the borders, each of which must be a closed chain.
  Ints bordersOf(Element body) {
    // Both lists start with a stale entry, so a run that appended instead of replacing would show
    // in the sizes returned.
    RukRawCollint links{1}, counts{1};
    EXPECT_EQ(RukComputeSides::Run(body, topology, links, counts), 0);
    // A link of positive sign is left at fraction 1 and entered at 0; any other is run backwards
    // and left at 0.
    const auto endOf = [&](Element link, bool exit) {
      return pointOn(link, (topology->Geti2asns(recordOf(link)) > 0) == exit);
    };
    int before = 0;
    for (int count : counts) {
      // Positions count from 1 and the modulo closes the chain: with a count of 4, link 4 is
      // followed by 4 % 4 + 1 = 1.
      for (int i : oneTo(count))
        EXPECT_TRUE(isNear(endOf(links[before + i], true), endOf(links[before + i % count + 1], false), 1e-7));
      before += count;
    }
    EXPECT_EQ(before, links.Size());
    return listed(counts);
  }

  const samples::Bracket bracket = samples::bracket();
  const std::vector<Element>& faces = bracket.faces;
};

TEST_F(FaceWalks, PropagationCrossesSmoothEdgesOnly) {
  EXPECT_EQ(reachedFrom(bracket.solid, faces[HighX]), (Ints{faces[HighX], faces[Fillet], faces[HighY]}));
  EXPECT_EQ(reachedFrom(bracket.solid, faces[Fillet]).size(), 3u);
  EXPECT_EQ(reachedFrom(bracket.holder, faces[Top]), Ints{faces[Top]});
  EXPECT_EQ(reachedFrom(bracket.solid, faces[HoleHalf]), (Ints{faces[HoleHalf], faces[OtherHoleHalf]}));

  // The marks of the last walk stop the next.
  RukRawCollint reached{7};
  // The marks are not reset, unlike in reachedFrom. The start face is added although already
  // marked, the other half is not, and the 7 stays in the list.
  EXPECT_EQ(RukFacePropagate(bracket.solid, faces[HoleHalf], &reached, topology), 0);
  EXPECT_EQ(listed(reached), (Ints{7, faces[HoleHalf]}));

  dropTopology();
  const samples::Skin skin = samples::openSkin();
  EXPECT_EQ(reachedFrom(skin.skin, skin.faces[0]), (Ints{skin.faces[0], skin.faces[2]}));
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(FaceWalks, AFaceOfAListedLabelIsPassedThroughButLeftOut) {
  load(bracket.solid);
  const int start = recordOf(faces[HighX]), fillet = recordOf(faces[Fillet]);
  // The fillet now shares the label of a face that the walk has listed. HighY is still found,
  // though the way there leads over the fillet.
  topology->Setnusvl(fillet, topology->Getnusvl(start));
  EXPECT_EQ(reachedFrom(bracket.solid, faces[HighX]), (Ints{faces[HighX], faces[HighY]}));

  topology->ResetZtr();
  RukRawCollint list{start};
  // This works on record numbers, not elements. The minus sign of the start is passed on to the
  // neighbour, hence -fillet.
  EXPECT_EQ(GetFaceAdjTgt(-start, topology, list), 0);
  EXPECT_EQ(listed(list), (Ints{start, -fillet}));
  EXPECT_EQ((Ints{topology->Geti2fzt(start), topology->Geti2fzt(fillet)}), (Ints{2, 3}));
  EXPECT_EQ(topology->Geti2azt(recordOf(linkAt(faces[Fillet], {40, 26, 10}))), 2);
  EXPECT_EQ(topology->Geti2azt(recordOf(linkAt(faces[Top], {40, 13, 20}))), 1);
}

TEST_F(FaceWalks, PropagationRefusesWhatItCannotFind) {
  RukRawCollint reached;
  const auto expectFailure = [&](Element body, Element face, int code) {
    // The last three digits of a reported code are the status: 9006262 gives 262.
    EXPECT_EQ(RukFacePropagate(body, face, &reached, topology), code % 1000);
    EXPECT_EQ(takeReports().back(), (standin::SentReport{code, "RukFacePropagate "}));
  };
  expectFailure(bracket.pieces[0], faces[Top], 9002027);
  expectFailure(faces[Top], faces[Top], 9003027);
  expectFailure(bracket.solid, bracket.solid, 9004027);
  expectFailure(bracket.solid, bracket.inputFaces[0], 9006262);
  load(bracket.solid);
  expectFailure(bracket.inputForm, bracket.inputFaces[0], 9012161);
  EXPECT_EQ(reached.Size(), 0);
}

TEST_F(FaceWalks, OnlyOpenBodiesHaveSides) {
  EXPECT_EQ(bordersOf(bracket.shapePiece), Ints{4});
  EXPECT_EQ(bordersOf(bracket.pieces[0]), Ints{});
  EXPECT_EQ(bordersOf(samples::sphere().pieces[0]), Ints{});
  EXPECT_EQ(bordersOf(samples::openSkin().skin), Ints{6});
  // Top alone has five outer edges, towards HighX, Fillet, HighY, LowX and LowY, and two around
  // the hole, one for each half.
  const Element topAlone = samples::SolidBuilder{}.piece({{1, 1, {{faces[Top], 1}}}}, ElementType::OpenForm);
  dropTopology();
  EXPECT_EQ(bordersOf(topAlone), (Ints{5, 2}));

  RukRawCollint links, counts;
  EXPECT_EQ(RukComputeSides::Run(bracket.solid, topology, links, counts), 27);
  EXPECT_EQ(RukComputeSides::Run(bracket.shapeForm, topology, links, counts), 27);
  EXPECT_EQ(takeCodes(), (Ints{9002, 9003}));

  failEachAllocation([&] {
    // Each round starts without a table, so that building it meets the failing allocations too.
    // Undisturbed, a round yields the 5 + 2 links.
    dropTopology();
    const int status = RukComputeSides::Run(topAlone, topology, links, counts);
    EXPECT_EQ(status, standin::allocationFailed() ? 161 : 0);
    EXPECT_EQ(links.Size(), standin::allocationFailed() ? 0 : 7);
  });
}

TEST_F(FaceWalks, FacesAreConnectedThroughEachOtherOnly) {
  load(bracket.solid);
  const struct {
    RukRawCollint faces;
    // An empty list leaves -1. A repeated face counts once, and Top and Bottom need a hole half
    // between them. A face from outside the loaded solid gives 0, not an error.
    int connected;
  } cases[] = {{RukRawCollint(), -1},
               {{faces[Top]}, 1},
               {{faces[Top], faces[Top]}, 1},
               {{faces[Top], faces[Bottom]}, 0},
               {{faces[Top], faces[Bottom], faces[HoleHalf]}, 1},
               {{faces[HighX], faces[HighY]}, 0},
               {{faces[HighX], faces[HighY], faces[Fillet]}, 1},
               {{faces[LowX], faces[LowY], faces[HoleHalf], faces[OtherHoleHalf]}, 0},
               {{faces[Top], bracket.inputFaces[0]}, 0}};
  for (const auto& expected : cases) {
    int connected = -1;
    EXPECT_EQ(RukYeltProcConnexity::IsConnected(expected.faces, topology, connected), 0);
    EXPECT_EQ(connected, expected.connected) << &expected - cases;
  }

  int connected = -1;
  EXPECT_EQ(RukYeltProcConnexity::IsConnected({faces[Top]}, nullptr, connected), 27);
  EXPECT_EQ(RukYeltProcConnexity::IsConnected({0, faces[Top]}, topology, connected), 262);
  EXPECT_EQ(takeCodes(), (Ints{9001027, 9502262, 9002262}));
}

TEST_F(FaceWalks, APointIsOffsetIntoTheMaterial) {
  const samples::Sample cylinder = samples::cylinder(10, 20);
  load(cylinder.solid);
  RukMathPoint point;
  RukMathVector normal;
  const auto fromAxis = [&](double x, double y) { return Vec3{vectorOf(point).x - x, vectorOf(point).y - y, 0}; };

  ASSERT_EQ(RukYeltProcGetPointFromFace::Get(cylinder.faces[CylinderFace::Half], 2, topology, point, normal), 0);
  EXPECT_TRUE(isNear(fromAxis(0, 0), 8 * vectorOf(normal), 1e-7));
  EXPECT_NEAR(normal.Norm(), 1, 1e-12);

  EXPECT_EQ(RukYeltProcGetPointFromFace::Get(faces[HoleHalf], 2, topology, point, normal), 27);
  EXPECT_EQ(takeCodes(), (Ints{0, 9004027, 9005027}));
  topology->AddBrep(bracket.pieces[0]);
  ASSERT_EQ(RukYeltProcGetPointFromFace::Get(faces[HoleHalf], 2, topology, point, normal), 0);
  // Around a hole the material begins at radius 5, so the offset leads to 5 + 2 = 7. The normal
  // points out of the material, towards the axis, hence the minus; on the cylinder above it was 10
  // - 2 = 8 with a plus.
  EXPECT_TRUE(isNear(fromAxis(15, 15), -7 * vectorOf(normal), 1e-7));

  // Without a topology the normal is the surface's. A body stands for its first face.
  ASSERT_EQ(RukYeltProcGetPointFromFace::Get(faces[HoleHalf], point, normal), 0);
  EXPECT_TRUE(isNear(fromAxis(15, 15), 5 * vectorOf(normal), 1e-7));
  ASSERT_EQ(RukYeltProcGetPointFromFace::Get(bracket.pieces[0], point, normal), 0);
  EXPECT_TRUE(isNear(vectorOf(normal), {-1, 0, 0}));
  EXPECT_EQ(RukYeltProcGetPointFromFace::Get(bracket.solid, point, normal), 27);
  EXPECT_EQ(takeCodes(), (Ints{9102027, 9106027}));

  // The topology library finds no point inside the face.
  ASSERT_TRUE(standin::failCallOf("ppufac", 1, 77));
  EXPECT_EQ(RukYeltProcGetPointFromFace::Get(faces[HoleHalf], point, normal), 77);
  ASSERT_TRUE(standin::failCallOf("ppufac", 1, 77));
  EXPECT_EQ(RukYeltProcGetPointFromFace::Get(faces[HoleHalf], 2, topology, point, normal), 77);
  // The overload without a topology reports the first two codes, the other one the last three;
  // both pass through the step that reports 9103077.
  EXPECT_EQ(takeCodes(), (Ints{9103077, 9106077, 9103077, 9001077, 9005077}));
  // Nor may the evaluation library evaluate the surface there, a cell that it cannot serve.
  ASSERT_TRUE(standin::failCallOf("EvalOnBipar", 1, 27));
  EXPECT_EQ(RukYeltProcGetPointFromFace::Get(faces[HoleHalf], point, normal), 27);
  ASSERT_TRUE(standin::failCallOf("EvalNormalOnBipar", 1, 27));
  EXPECT_EQ(RukYeltProcGetPointFromFace::Get(faces[HoleHalf], point, normal), 27);
  EXPECT_EQ(takeCodes(), (Ints{9104027, 9106027, 9105027, 9106027}));
}

}  // namespace
}  // namespace yelt
