/*
 * Checks the integrals that inesol takes over a closed solid's volume and inepol over the area of
 * its faces, against values worked out by hand or by separate one-dimensional integrals. Both
 * measure from a given reference point and fill one InertiaSums. inesol depends on solmcx to sort
 * loops into groups, so a failure there surfaces through it. The remaining tests exercise that
 * grouping directly, down to the merging of groups around a shared edge and the convexity test of
 * a fold.
 */
#include "faceted/inertia.h"

#include <array>
#include <cmath>

#include "faceted/loop_groups.h"
#include "faceted/walkers.h"
#include "samples/polygons.h"
#include "tests/faceted/shapes.h"
#include "tests/fixture.h"

namespace yelt {
namespace {

using FacetInertia = HostTest;
using LoopGroups = HostTest;

void expectSums(const InertiaSums& actual, const InertiaSums& expected) {
  EXPECT_NEAR(actual.skinArea, expected.skinArea, 1e-9);
  EXPECT_NEAR(actual.measure, expected.measure, 1e-9);
  EXPECT_TRUE(isNear(actual.first, expected.first));
  EXPECT_TRUE(isNear(actual.second, expected.second));
  EXPECT_TRUE(isNear(actual.products, expected.products));
}

// Lists groups in the order of faces and then of loops within a face, so for boxes of six
// single-loop faces the first six entries belong to the first box.
std::vector<int> groupsOf(const PackedPolySolid& solid) {
  std::vector<int> groups;
  for (const PolyFace& face : solid.faces())
    for (const PolyLoop& loop : face.loops()) groups.push_back(loop.group);
  return groups;
}

TEST_F(FacetInertia, ABoxAboutItsCorner) {
  OwnedPolySolid box = Facets{}.box({5, -1, 7}, {7, 2, 11}).solid();
  InertiaSums sums;
  ASSERT_EQ(inesol(*box, *box, {5, -1, 7}, sums, error), 0);
  // The box measures 2 by 3 by 4 from the reference: skin 2 * (6 + 8 + 12) = 52, volume 24. First
  // moments are 24 times 1, 1.5 and 2, and the x second moment is 8 / 3 * 12 = 32. Products come
  // in the order yz, xz, xy, so the first is 24 * 1.5 * 2 = 72.
  expectSums(sums, {52, 24, {24, 36, 48}, {32, 72, 128}, {72, 48, 36}});
}

TEST_F(FacetInertia, ACavityTakesVolumeAndAddsNoSkin) {
  OwnedPolySolid hollow = Facets{}.box({-1, -1, -1}, {1, 1, 1}, true).box({-2, -2, -2}, {2, 2, 2}).solid();
  InertiaSums sums;
  ASSERT_EQ(inesol(*hollow, *hollow, {}, sums, error), 0);
  // A cube of side a has second moment a^5 / 12 about its centre, here 4^5 = 1024 less 2^5 = 32.
  // The volume is 64 - 8 = 56, and the skin of 96 is the outer cube's alone. The cavity is listed
  // first, so the result cannot rest on the outer shell leading.
  const double second = (1024.0 - 32) / 12;
  expectSums(sums, {96, 56, {}, {second, second, second}, {}});
}

TEST_F(FacetInertia, APlateLessItsHole) {
  using samples::rectangleOutline;
  const OwnedPolySolid plate =
      samples::PlanarPolygon{{rectangleOutline({0, 0}, {6, 3}), samples::reversed(rectangleOutline({1, 1}, {4, 2}))}}
          .asSolid();
  InertiaSums sums;
  ASSERT_EQ(inepol(*plate, *plate, {0, 0, -2}, sums, error), 0);
  // The area is 18 - 3 = 15, and the x moment 18 * 3 - 3 * 2.5 = 46.5. The reference lies 2 below
  // the plate, which gives z moments of 15 * 2 = 30 and 15 * 4 = 60. The skin area stays 0 because
  // inepol puts its area in measure.
  expectSums(sums, {0, 15, {46.5, 22.5, 30}, {195, 47, 60}, {45, 93, 69.75}});
}

// Over the skin of a box, each face's integrals separate into one-dimensional ones.
TEST_F(FacetInertia, TheSkinOfABoxAboutAPointOffItsFaces) {
  const Vec3 low{0, 0, 0}, high{2, 3, 4}, reference{1, -1, 2};
  const Vec3 from = low - reference, to = high - reference;
  // Integrates x^p * y^q * z^r over the six faces: the fixed axis contributes its level to the
  // power, the other two their integrals. With all powers 0 this is the area, 2 * (12 + 8 + 6) =
  // 52. The reference is level with the centre in x and z, so those first moments and all products
  // vanish, while y gives 52 * 2.5 = 130.
  const auto overSkin = [&](std::array<int, 3> powers) {
    double total = 0;
    for (int fixed = 0; fixed < 3; ++fixed)
      for (double level : {from[fixed], to[fixed]}) {
        double product = 1;
        for (int axis = 0; axis < 3; ++axis) {
          const int p = powers[axis];
          product *=
              axis == fixed ? std::pow(level, p) : (std::pow(to[axis], p + 1) - std::pow(from[axis], p + 1)) / (p + 1);
        }
        total += product;
      }
    return total;
  };
  const OwnedPolySolid box = Facets{}.box(low, high).solid();
  InertiaSums sums;
  ASSERT_EQ(inepol(*box, *box, reference, sums, error), 0);
  expectSums(sums, {0,
                    overSkin({0, 0, 0}),
                    {overSkin({1, 0, 0}), overSkin({0, 1, 0}), overSkin({0, 0, 1})},
                    {overSkin({2, 0, 0}), overSkin({0, 2, 0}), overSkin({0, 0, 2})},
                    {overSkin({0, 1, 1}), overSkin({1, 0, 1}), overSkin({1, 1, 0})}});
  EXPECT_NEAR(sums.measure, 52, 1e-9);
}

TEST_F(FacetInertia, BrokenSolidsAreRefused) {
  InertiaSums sums;
  OwnedPolySolid broken = cubeFacets().solid();
  firstRunOf(broken)[2] = 5;
  inepol(*broken, *broken, {}, sums, error);
  // The earlier change is still in place, so this call sees edge 5 at both entry 2 and entry 4 and
  // stops at a different step.
  firstRunOf(broken)[4] = 5;
  inepol(*broken, *broken, {}, sums, error);
  EXPECT_EQ(takeReports(), (Reports{{186, icodText(2, "INEPOL")}, {186, icodText(1, "INEPOL")}}));

  Facets bottomless = cubeFacets();
  // Without its bottom the cube no longer encloses a volume, which inesol refuses through SOLPXT.
  bottomless.rings.erase(bottomless.rings.begin());
  OwnedPolySolid open = bottomless.solid();
  inesol(*open, *open, {}, sums, error);
  EXPECT_EQ(takeReports(), (Reports{{89, icodText(2, "SOLPXT")}, {89, icodText(3, "INESOL")}}));

  OwnedPolySolid cube = cubeFacets().solid();
  standin::failAllocation(1);
  inesol(*cube, *cube, {}, sums, error);
  EXPECT_EQ(takeReports().front(), (standin::SentReport{36, icodText(3, "SOLMCX")}));
}

TEST_F(LoopGroups, BoxesThatShareAnEdgeStayApart) {
  // Two of the three components are nonzero in each shift, so the boxes touch along one edge and
  // nowhere else. The signs vary which edge that is and from which side it is met.
  for (const Vec3& shift : {Vec3{1, 1, 0}, {1, -1, 0}, {-1, 0, 1}, {0, -1, -1}, {0, 1, -1}}) {
    constexpr double kSide = 5000;
    const Vec3 size{kSide, kSide, kSide};
    OwnedPolySolid pair = Facets{}.box({}, size).box(kSide * shift, kSide * shift + size).solid();
    ASSERT_EQ(solmcx(*pair, *pair, error), 0) << shift;
    EXPECT_EQ(groupsOf(*pair), (std::vector{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
  }
}

TEST_F(LoopGroups, LoopsWithMaterialBetweenThemAreMerged) {
  const OwnedPolySolid pair = cubeFacets().box({1, 1, 0}, {2, 2, 1}).solid();
  std::vector<platform::EdgeLoops> edgeLoops(pair->edgeCount);
  std::vector<int> starts(12), lists(60);
  platform::flafc0(&*pair, starts.data(), lists.data(), edgeLoops.data());

  // Loops 4 and 5 of the first cube meet loops 9 and 12 of the second.
  const auto settled = [&](std::array<int, 4> given) {
    // Loops not named in given stay in group 1. The count passed in is the highest group given,
    // and flafc1 lowers it when groups merge.
    std::vector<int> groups(12, 1);
    std::tie(groups[3], groups[4], groups[8], groups[11]) = std::tuple_cat(given);
    int count = *std::max_element(given.begin(), given.end());
    flafc1(*pair, *pair, 12, edgeLoops.data(), groups.data(), count, pair->vertices().data(), pair->edges().data(),
           error);
    return std::array{groups[3], groups[4], groups[8], groups[11], count};
  };
  // Loops 4 and 5 bound the same cube, so group 3 joins 1; loops 9 and 12 likewise turn 4 and 2
  // into one group. The count falls from 4 to 2.
  EXPECT_EQ(settled({1, 3, 4, 2}), (std::array{1, 1, 2, 2, 2}));
  // Merging 1 and 2 leaves a gap, so group 3 is renumbered to 2 and the numbers stay consecutive.
  EXPECT_EQ(settled({3, 3, 1, 2}), (std::array{2, 2, 1, 1, 2}));
  // These inputs are refused because a group already spans both cubes: all four loops in one,
  // three in one, then loop 4 paired with loop 9, with loops 5 and 12 in one group or in two.
  settled({1, 1, 1, 1});
  settled({1, 2, 2, 2});
  settled({1, 2, 1, 2});
  settled({1, 2, 1, 3});
  EXPECT_EQ(takeReports(), (Reports{{257, icodText(2, "FLAFC1")},
                                    {257, icodText(3, "FLAFC1")},
                                    {257, icodText(6, "FLAFC1")},
                                    {257, icodText(6, "FLAFC1")}}));
}

TEST_F(LoopGroups, AFoldIsConvexOnABoxAndNotInACavity) {
  for (bool isCavity : {false, true}) {
    const OwnedPolySolid box = Facets{}.box({}, {1, 2, 3}, isCavity).solid();
    LoopPlace places[2];
    EdgeUse uses[2];
    int count = 0;
    sofapr(1, *box, count, places, uses);
    LoopOccurrence loops[2] = {};
    for (int i : {0, 1}) loops[i].loopUnit = uses[i].loopUnit;
    // Starts at 1, which is neither expected answer, so both 0 and 0xFF must have been written by
    // sodri.
    std::uint8_t convex = 1;
    sodri(1, loops, *box, convex, error);
    EXPECT_EQ(convex, isCavity ? 0 : 0xFF);
  }
}

}  // namespace
}  // namespace yelt
