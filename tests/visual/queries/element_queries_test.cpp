/*
 * Checks the services that answer questions about an element: its bounding box (gcwbox, tpgbox),
 * its mass data (gsdifv, sold13) and its user number. The fixture's helpers call a service and
 * compare the outcome with values worked out by hand, or check the error code, the reports and the
 * global gmacer, where a failing service explains itself. Mass data are stored in a block of the
 * element, so a later call finds what an earlier one left, and tests that need a fresh measurement
 * take a new element or make sure that nothing was stored.
 */
#include <cmath>
#include <limits>
#include <utility>

#include "faceted/form_elements.h"
#include "platform/entities.h"
#include "samples/polyhedra.h"
#include "samples/solids.h"
#include "standin/entities/element_extras.h"
#include "standin/entities/model.h"
#include "standin/entities/standing.h"
#include "standin/topology/face.h"
#include "standin/utilities/drawing.h"
#include "support/elements.h"
#include "support/shared_blocks.h"
#include "tests/fixture.h"
#include "visual/queries/element_box.h"
#include "visual/queries/mass_data.h"

namespace yelt {
namespace {

using namespace samples;
using platform::gmacer;
using platform::MassData;

constexpr int kModel = 1;

// Copies the integers that a refused call leaves in gmacer. They are global, so read them before
// the next service call.
std::vector<int> explanation() { return {gmacer.integers, gmacer.integers + gmacer.integerCount}; }

class ElementQueries : public HostTest {
 protected:
  // The form number 0 asks for the whole element and 2 for its second form. A failed ASSERT leaves
  // only this helper, and the calling test goes on.
  void expectBox(Element element, const Vec3& low, const Vec3& high, double tolerance = 1e-5, int form = 0) {
    Vec3 lowest, highest;
    // The log of ended calls gathers over a test, so it is emptied before the call under test.
    standin::endedCalls().clear();
    ASSERT_EQ(gcwbox(kModel, element, form, lowest, highest, error), 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(standin::endedCalls(), std::vector<int>{});  // a call that succeeded is closed only
    EXPECT_TRUE(isNear(lowest, low, tolerance));
    EXPECT_TRUE(isNear(highest, high, tolerance));
  }

  void expectNoBox(Element element, int step, int status) {
    Vec3 lowest, highest;
    standin::endedCalls().clear();
    EXPECT_EQ(gcwbox(kModel, element, 0, lowest, highest, error), 1);
    EXPECT_EQ(error, status);
    EXPECT_EQ(standin::endedCalls(), std::vector<int>{status});
    // The reported code packs the step and the status: step 110 with status 3997 gives 113997.
    // Only the last report is compared, since routines further down may have sent their own first.
    EXPECT_EQ(takeReports().back(), (standin::SentReport{1000 * step + status, "GCWBOX  "}));
  }

  static MassData storedMass(Element element) {
    const BlockView block = blockOf(element, Block::MassData);
    // Mass data are read from the end of the block, because for some elements the host's own
    // values come first.
    return block.read<MassData>(block.bytes() - sizeof(MassData));
  }

  // The measure is a volume, or an area for open solids and faces, and is not multiplied by the
  // density. Moments are taken about the centre.
  void expectMass(Element element, double measure, const Vec3& centre, const Vec3& moments, const Vec3& products,
                  double area) {
    ASSERT_EQ(gsdifv(kModel, element, 7.8, error), 0);
    const MassData mass = storedMass(element);
    EXPECT_NEAR(mass.measure, measure, 1e-8 * measure);
    EXPECT_TRUE(isNear(mass.centre, centre, 1e-7));
    EXPECT_TRUE(isNear(mass.moments, moments, 1e-8 * length(moments)));
    // Products are often 0 and have no scale of their own, so their tolerance is taken from the
    // moments.
    EXPECT_TRUE(isNear(mass.products, products, 1e-8 * length(moments)));
    EXPECT_NEAR(mass.area, area, 1e-8 * area);
    EXPECT_EQ(mass.density, 7.8);
  }

  // Builds a solid with one form per polyhedron, in the order given, which is the order that form
  // numbers follow.
  Element solidOf(int type, std::vector<OwnedPolySolid> forms) {
    const Element solid = standin::create(type);
    for (OwnedPolySolid& facets : forms) {
      Element form = 0;
      EXPECT_EQ(defpel(solid, *facets, facets->units(), form, error), 0);
    }
    return solid;
  }
};

TEST_F(ElementQueries, ABoxMeasuresTheSameFacetedAndExact) {
  for (auto build : {facetedCuboid, cuboid}) {
    const Element box = build({2, 3, 4}, {}).solid;
    expectBox(box, {0, 0, 0}, {2, 3, 4});
    // The moment about x is 24 * (3² + 4²) / 12 = 50, and likewise 40 and 26; the area is 2 * (6 +
    // 8 + 12) = 52.
    expectMass(box, 24, {1, 1.5, 2}, {50, 40, 26}, {}, 52);

    // Turned, the integrals of x², y² and z² along its own axes (8, 18, 32) mix as a tensor does.
    const Placement at = tilted();
    Vec3 squares, products;
    // The integral of x² is 24 * 2² / 12 = 8, and so on. Each own axis adds its share, weighted by
    // the products of its components; the mixed ones are stored in the order yz, xz, xy.
    for (const auto& [axis, own] : {std::pair{at.x, 8.0}, {at.y, 18.0}, {at.z, 32.0}}) {
      squares += own * Vec3{axis.x * axis.x, axis.y * axis.y, axis.z * axis.z};
      products += own * Vec3{axis.y * axis.z, axis.x * axis.z, axis.x * axis.y};
    }
    Box corners = Box::empty();
    // The bits of k pick a corner: k & 2 is 0 or 2, so times 1.5 it gives 0 or 3, and k & 4 is
    // already 0 or 4.
    for (int k = 0; k < 8; ++k) corners.add(at.point({2.0 * (k & 1), 1.5 * (k & 2), 1.0 * (k & 4)}));
    const Element turned = build({2, 3, 4}, {at}).solid;
    expectBox(turned, corners.lowCorner(), corners.highCorner());
    // 58 is 8 + 18 + 32, the integral of the squared distance from the centre, and a moment is
    // that less the share along its axis. Without a turn this gives 50, 40 and 26 again.
    expectMass(turned, 24, at.point({1, 1.5, 2}), Vec3{58, 58, 58} - squares, products, 52);
  }
}

TEST_F(ElementQueries, RoundSolidsMatchTheirClosedForms) {
  const Vec3 centre{100, -20, 7};
  const Sample ball = sphere(10, {Placement::at(centre)}), ring = torus(20, 5);
  expectBox(ball.solid, centre - Vec3{10, 10, 10}, centre + Vec3{10, 10, 10}, 1e-3);
  // A ball's moment is 2/5 of its volume times r², which is 40 times the volume for r = 10.
  expectMass(ball.solid, 4000 * kPi / 3, centre, 40 * ball.volume * Vec3{1, 1, 1}, {}, 400 * kPi);
  expectBox(ring.solid, {-25, -25, -5}, {25, 25, 5}, 1e-3);
  // With R = 20 and r = 5 the moment about the axis is R² + 3/4 r² = 418.75 per unit of volume,
  // and across it R² / 2 + 5/8 r² = 215.625.
  expectMass(ring.solid, 1000 * kPi * kPi, {}, ring.volume * Vec3{215.625, 215.625, 418.75}, {}, 400 * kPi * kPi);
}

TEST_F(ElementQueries, TheFormsOfASolidAddUp) {
  const Element faceted =
      solidOf(ElementType::Solid, {boxPolyhedron({0, 0, 0}, {10, 10, 10}), boxPolyhedron({20, 0, 0}, {30, 10, 10})});
  for (Element pair : {faceted, cubesInRow(2).solid}) {
    // Each cube of side 10 has 1000 * (100 + 100) / 12 about its own centre. The centres lie 10
    // from the common one along x, which adds 2000 * 10² = 2e5 about y and z, but nothing about x.
    const double own = 2000 * 100 / 6.0;
    expectMass(pair, 2000, {15, 5, 5}, {own, own + 2e5, own + 2e5}, {}, 1200);
    expectBox(pair, {0, 0, 0}, {30, 10, 10});
    expectBox(pair, {20, 0, 0}, {30, 10, 10}, 1e-5, 2);
  }
}

TEST_F(ElementQueries, OpenSolidsAndFacesAreMeasuredByArea) {
  const Element sheet = solidOf(ElementType::OpenSolid, {sheetPolyhedron({rectangleRing({0, 0}, {2, 3})}, 4)});
  // The sheet is 2 by 3, so its measure is 6 and its moments are 6 * 9 / 12 = 4.5, 6 * 4 / 12 = 2
  // and their sum. An open solid stores 0 as its area, while the face below stores 6.
  expectMass(sheet, 6, {1, 1.5, 4}, {4.5, 2, 6.5}, {}, 0);

  const Element top = cuboid({2, 3, 4}).faces[5];
  expectBox(top, {0, 0, 4}, {2, 3, 4});
  expectMass(top, 6, {1, 1.5, 4}, {4.5, 2, 6.5}, {}, 6);
  // The header's first number tells how many values of the host's own precede the 14 units of mass
  // data.
  EXPECT_EQ(blockOf(top, Block::MassData).units(), 14 + blockOf(top, Block::Header).read<std::int16_t>(0));
  // A second density replaces the first in the stored data.
  ASSERT_EQ(gsdifv(kModel, top, 2, error), 0);
  EXPECT_EQ(storedMass(top).density, 2);
}

TEST_F(ElementQueries, AVolumeKeepsItsMassDataBehindTheHostsOwnValues) {
  const Element volume = standin::createBody(ElementType::Volume, *standin::facesOf(cuboid({2, 3, 4}).pieces[0]));
  expectBox(volume, {0, 0, 0}, {2, 3, 4});
  expectMass(volume, 24, {1, 1.5, 2}, {50, 40, 26}, {}, 52);
  EXPECT_EQ(blockOf(volume, Block::MassData).units(), 14 + blockOf(volume, Block::Header).read<std::int16_t>(0));
}

TEST_F(ElementQueries, StoredDataAreKeptAndOnlyANewDensityChangesTheModel) {
  const Element box = cuboid().solid;
  // A flag byte in the host's state that tells whether the model was changed. As a reference it
  // shows the current value after each call.
  std::uint8_t& changed = *atByteOffset<std::uint8_t>(platform::ensor, platform::decalv[3] + 36);
  // The stored measure 123 is deliberately not the cuboid's volume, so finding it again later
  // proves that a new density does not cause a new measurement. The density is the value 2.5.
  standin::setBlock<double>(box, Block::MassData, {0, 123, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2.5, 0});
  ASSERT_EQ(gsdifv(kModel, box, 2.5, error), 0);
  EXPECT_EQ(changed, 0);
  ASSERT_EQ(gsdifv(kModel, box, 3, error), 0);
  EXPECT_EQ(changed, 255);

  MassData mass{};
  LogicalByte found = 0;
  ASSERT_EQ(sold13(box, 1, MassMode::Volume, mass, found, error), 0);
  EXPECT_EQ((std::array<double, 3>{mass.measure, mass.density, 1.0 * found}), (std::array<double, 3>{123, 3, 255}));

  // A block of two values is too short for mass data, and is refused rather than measured anew.
  standin::setBlock<double>(box, Block::MassData, {0, 123});
  EXPECT_EQ(gsdifv(kModel, box, 3, error), 1);
  EXPECT_EQ(takeReports(), (Reports{{186, "GSDIFV  "}}));
}

TEST_F(ElementQueries, MassDataAreRefusedWithTheirReason) {
  // Gives the error of a refused call, or 0 when the call succeeded.
  const auto refusal = [&](Element element) { return gsdifv(kModel, element, 1, error) == 1 ? error : 0; };
  const Element surface = freeFormSurface(), box = cuboid().solid, locked = cuboid().solid;
  EXPECT_EQ(refusal(surface), 27);
  EXPECT_EQ(explanation(), (std::vector{surface, 5, subtypeOf(surface)}));
  EXPECT_EQ(std::string(gmacer.routine, 8), "GSDIFV  ");
  standin::attach(locked, standin::Standing{.usable = false});
  EXPECT_EQ(refusal(locked), 6);
  EXPECT_EQ(explanation(), std::vector{locked});

  const Element crushed = solidOf(ElementType::Solid, {boxPolyhedron({0, 0, 0}, {1, 1, 1})});
  // Flattens the cube in its stored block to a height of 1e-30, so that practically no volume is
  // left to measure.
  for (Vec3& vertex :
       PackedPolySolid::in(blockOf(firstOnChain(crushed, Chain::ResolvedForms), Block::Header))->vertices())
    vertex.z *= 1e-30;
  EXPECT_EQ(refusal(crushed), 1997);
  EXPECT_EQ(gmacer.error, 186);
  EXPECT_EQ(takeReports(), (Reports{{1, " SOLD13;"}, {186, "GSDIFV  "}}));

  // The state word holds for every later call, so it is set back to 0 before the allocation runs,
  // which need the box to be measurable.
  stateWord(157) = 2;
  EXPECT_EQ(refusal(box), 2001);
  stateWord(157) = 0;
  failEachAllocation([&] {
    const bool refused = refusal(box) != 0;
    EXPECT_EQ(refused, standin::allocationFailed());
    // Mass data exist exactly when the call succeeded, so a failed allocation leaves no
    // half-finished block behind.
    EXPECT_NE(refused, static_cast<bool>(blockOf(box, Block::MassData)));
  });
}

TEST_F(ElementQueries, EachKindOfElementHasItsBoxService) {
  for (int type : {11, 18, 24, 29, 38, 41, 42}) {
    SCOPED_TRACE(type);
    const Element element = standin::create(type);
    // The step is ten times the type, so type 41 reports 1000 * 410 + 3997 = 413997. gmacer holds
    // the underlying reason, which differs for types 41 and 42.
    expectNoBox(element, 10 * type, 3997);
    EXPECT_EQ(gmacer.error, type >= 41 ? 27 : 302);
    // The six bounds come in pairs per axis, so the low corner is (1, 3, 5) and the high one (2,
    // 4, 6).
    standin::attach(element, standin::OwnBox{{1, 2, 3, 4, 5, 6}});
    expectBox(element, {1, 3, 5}, {2, 4, 6});
  }

  const Sample box = cuboid({2, 3, 4});
  for (Element form : {box.holder, box.pieces[0]}) expectBox(form, {0, 0, 0}, {2, 3, 4});
  expectBox(openSkin().skin, {-10, -20, 0}, {10, 10, 30}, 1e-3);
  for (int type : {5, 47}) {
    Box found;
    ASSERT_EQ(tpgbox(freeFormSurface(3, 2, {}, type), 0, found, error), 0);
    EXPECT_TRUE(isNear({found.xMax, found.yMax, found.xMin}, {60, 40, 0}, 1e-3));
    // The box need only enclose the surface in z, not fit it tightly, so a height within the
    // surface is compared with the bounds.
    EXPECT_TRUE(found.zMin <= freeFormHeight(17, 9) && freeFormHeight(17, 9) <= found.zMax);
  }
}

TEST_F(ElementQueries, TheCurvesOfABoxTogetherHaveItsBox) {
  Box all = Box::empty();
  for (Element face : cuboid({2, 3, 4}).faces)
    for (Element link : parentsOf(face)) {
      // A face's parents are links, and recsyn leads from a link to the element it stands for,
      // here the curve.
      Element curve = 0;
      Vec3 lowest, highest;
      ASSERT_EQ(platform::recsyn(link, curve), 0);
      ASSERT_EQ(gcwbox(kModel, curve, 0, lowest, highest, error), 0);
      // No edge is longer than 4, so a larger diagonal would mean that a curve got the box of more
      // than itself.
      EXPECT_LT(distance(lowest, highest), 4.001);
      all.add(lowest);
      all.add(highest);
    }
  EXPECT_TRUE(isNear(all.lowCorner(), {}, 1e-5) && isNear(all.highCorner(), {2, 3, 4}, 1e-5));

  expectNoBox(standin::create(46), 460, 3997);
  EXPECT_EQ(gmacer.error, 27);
}

TEST_F(ElementQueries, AGroupHasTheBoxOfItsItems) {
  const Sample box = cuboid({2, 3, 4});
  const Element group = standin::create(ElementType::ItemGroup);
  // A group without items has no box; once the item is added below, the same group has one.
  expectNoBox(group, 6, 1886);
  standin::addParent(group, standin::createBody(ElementType::OpenForm, {{box.faces[5], 1}}, 52));
  expectBox(group, {0, 0, 4}, {2, 3, 4});
}

TEST_F(ElementQueries, AWrongTypeHasNoBox) {
  const Element accepted = standin::create(20, 3);
  // The step tells where the refusal came from: 4 for this type and subtype, 3 for a type that is
  // turned away earlier or an element that does not exist.
  expectNoBox(accepted, 4, 27);
  EXPECT_EQ(explanation(), (std::vector{accepted, 20, 3}));
  expectNoBox(standin::create(ElementType::Plane), 3, 27);
  expectNoBox(9999, 3, 27);

  Box box;
  EXPECT_EQ(tpgbox(standin::create(ElementType::Link), 0, box, error), 1);
  EXPECT_EQ(tpgbox(accepted, 0, box, error), 1);
  // The two failed calls leave a single report between them, so a refusal by tpgbox is not always
  // reported.
  EXPECT_EQ(takeReports(), (Reports{{1027, "TPGBOX  "}}));
}

TEST_F(ElementQueries, TheUserNumberNeedsAModel) {
  const Element point = standin::create(ElementType::Point);
  standin::attach(point, standin::UserNumber{42});
  int number = 0;
  // Model 0 is refused though the element is valid. The outputs that are not wanted are passed as
  // null.
  EXPECT_EQ(girele(0, point, nullptr, number, nullptr, nullptr, nullptr, error), 1);
  EXPECT_EQ(girele(kModel, point, nullptr, number, nullptr, nullptr, nullptr, error), 0);
  EXPECT_EQ(number, 42);
}

// Damaged geometry that the host's services integrate or bound into infinities or NaN, even from a finite value.
TEST_F(ElementQueries, GeometryThatIsNotFiniteHasNoMassDataAndNoBox) {
  // Gives write access to the stored numbers of a face's plane, so that one of them can be spoiled
  // and put back.
  const auto planeWords = [](Element face) {
    const Element plane = standin::Face::of(face)->surfaceElement();
    return const_cast<double*>(blockOf(plane, Block::Header).as<double>().data());
  };
  constexpr int kOriginZ = 6, kAxisUY = 4;  // of the plane data
  for (double bad : {1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    // Each bad value starts from an empty model, so nothing stored in the last round can answer
    // for this one.
    standin::reset();
    const Sample can = cylinder(10, 20);
    const Element lid = cuboid({2, 3, 4}).faces[5];
    for (const auto& [element, word] :
         {std::pair{can.solid, &planeWords(can.faces[1])[kOriginZ]}, {lid, &planeWords(lid)[kAxisUY]}}) {
      // The good value is kept, because the same elements are measured again once it is back in
      // place.
      const double kept = std::exchange(*word, bad);
      EXPECT_EQ(gsdifv(kModel, element, 7.8, error), 1);
      EXPECT_EQ(std::pair(error, gmacer.error), std::pair(1997, 186));
      const Reports reports = takeReports();
      EXPECT_EQ(reports.empty() ? standin::SentReport{} : reports.back(), (standin::SentReport{186, "GSDIFV  "}));
      // Nothing may be stored on failure: a stored block would be taken as it stands by the next
      // call, even after the geometry was put right.
      EXPECT_FALSE(blockOf(element, Block::MassData));
      *word = kept;
    }
    // Put right, the geometry is measured afresh.
    const double volume = 2000 * kPi;
    // For radius 10 and height 20 the moments per unit of volume are (3 * 100 + 400) / 12 across
    // the axis and 100 / 2 = 50 about it; the area is 200π + 400π.
    expectMass(can.solid, volume, {0, 0, 10}, volume * Vec3{700 / 12.0, 700 / 12.0, 50}, {}, 600 * kPi);
    expectMass(lid, 6, {1, 1.5, 4}, {4.5, 2, 6.5}, {}, 6);
    // A density that is not finite is refused at the door.
    EXPECT_EQ(gsdifv(kModel, lid, bad, error), std::isfinite(bad) ? 0 : 1);
    EXPECT_EQ(error, std::isfinite(bad) ? 0 : 262);
    EXPECT_EQ(storedMass(lid).density, std::isfinite(bad) ? bad : 7.8);

    // A stored box that is not finite, NaN included, is bad geometry to the forms' reader too.
    const Element block = facetedCuboid({2, 3, 4}).solid;
    FloatBox& stored = PackedPolySolid::in(blockOf(firstOnChain(block, Chain::ResolvedForms), Block::Header))->box;
    stored.yMax = static_cast<float>(bad);
    Box box;
    EXPECT_EQ(tpgbox(block, 0, box, error), 1);
    EXPECT_EQ(error, 23);
    EXPECT_EQ(takeReports(), (Reports{{4, "CODE ERREUR SOLEN2;"}, {23, "SOLEN2;"}, {7023, "TPGBOX  "}}));
    // Through gcwbox the same damage shows as the general status 3997, and gmacer keeps the
    // reader's own code 23.
    expectNoBox(block, 170, 3997);
    EXPECT_EQ(gmacer.error, 23);
  }
}

}  // namespace
}  // namespace yelt
