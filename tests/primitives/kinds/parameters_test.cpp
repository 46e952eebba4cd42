/*
 * Stores hand-made parameter blocks, opens them as primitives of a given kind and compares what
 * the getters, dumps and status codes give with what was written. Data goes from a block and a
 * list of parent elements through `add`, which gives an element, to `open`, which gives an object
 * or null. Many blocks hold byte offsets as their values, so an expected number also tells where
 * in the block it was read. Reports and dump text pile up in shared state until `takeCodes`,
 * `takeReports` or `takeDump` collects them. Such a check therefore covers what happened since the
 * last one, and moving a call across it changes the expected list.
 */
#include <cmath>
#include <limits>
#include <tuple>

#include "history/wires/canonical_primitives.h"
#include "platform/dump_stream.h"
#include "primitives/kinds/canonical.h"
#include "primitives/kinds/contours.h"
#include "primitives/kinds/numbering_blocks.h"
#include "primitives/kinds/services.h"
#include "primitives/kinds/surfaces.h"
#include "primitives/kinds/transformation.h"
#include "samples/shapes.h"
#include "standin/geometry/curve.h"
#include "tests/primitives/primitive_fixture.h"

namespace yelt {
namespace {

using Reals = std::vector<double>;

/// A block in which each real is its own byte offset, so that a getter shows where it has read.
BlockBytes offsets() {
  BlockBytes block;
  // The reals fill bytes 8 to 143. The last one starts at 136, so the words that the prism tests
  // put at 144 follow it without overwriting a real.
  for (int offset = 8; offset < 144; offset += 8) block.reals(offset, {1.0 * offset});
  return block;
}

// Gives what `offsets()` holds in `count` consecutive reals: `from(48, 3)` is 48, 56, 64.
Reals from(int offset, int count) {
  Reals values;
  for (int i = 0; i < count; ++i) values.push_back(offset + 8 * i);
  return values;
}

Reals coordinates(const platform::RukMathCoordinates& point) {
  Reals xyz(3);
  point.GetCoord(xyz.data());
  return xyz;
}

// Joins consecutive points by lines, each given by its start and the vector to its end. N points
// make N - 1 elements, so a contour of one element needs two points.
std::vector<Element> polyline(const std::vector<Vec3>& points) {
  std::vector<Element> lines;
  for (std::size_t i = 1; i < points.size(); ++i)
    lines.push_back(standin::createCurve({{points[i - 1], points[i] - points[i - 1]}}));
  return lines;
}

/// The lines of a dump after the six that every kind starts with.
std::string ownDumpLines(RukSolPrimitive& object) {
  object.Dump();
  const std::string dump = takeDump();
  // The 10 is the length of the marker itself, including its closing space and line break, so the
  // result starts on the next line.
  return dump.substr(dump.find("pour lui \n") + 10);
}

using KindParametersTest = PrimitiveTest;

TEST_F(KindParametersTest, CanonicalShapesReadBack) {
  const Element element = add(3, offsets());
  const auto cuboid = open<RukModelCuboid>(element);
  Reals axes(9);
  // The three axes are written through separate pointers into one array. Comparing it with nine
  // consecutive reals checks their order as well as their values.
  EXPECT_EQ(cuboid->GetAxis(&axes[0], &axes[3], &axes[6]), 0);
  EXPECT_EQ(axes, from(48, 9));
  EXPECT_EQ(get(cuboid, &RukModelCuboid::GetCenter, 3), from(24, 3));
  EXPECT_EQ(get(cuboid, &RukModelCuboid::GetThickness), 120);
  cuboid->Dump();
  EXPECT_EQ(takeDump(),
            "Forme canonique de type Cube \n**************** Dump de la Primitive **************\nForme canonique " +
                std::to_string(element) + " Appartient au Solide " + std::to_string(solid) +
                " Irel 1 Type 3\nNombre de Paths Frin rajoutes (fillet, chanfrein): 0\n"
                "Nombre de parents de la primitive: 0\nSolide NON Smart, tant pis pour lui \n"
                "Cube avec epaisseur 120\nCentre du Cube 24 32 40\nAxe 1 du Cube 48 56 64\n"
                "Axe 2 du Cube 72 80 88\nAxe 3 du Cube 96 104 112\n");

  // The integer replaces the start of the real at 24, where these two kinds keep their number of
  // radii.
  EXPECT_EQ(get(open<RukModelCylinder>(add(7, offsets().ints(24, {2}))), &RukModelCylinder::GetNbRadius), 2);
  EXPECT_EQ(get(open<RukModelSphere>(add(5, offsets().ints(24, {1}))), &RukModelSphere::GetNbRadius), 1);

  // `radii` and `points` are the byte offsets of the first radius and the first point. A second
  // radius lies 8 bytes further on, a second point 24 bytes, which is three reals.
  const struct {
    int subtype, radii, points, pointCount;
  } cases[] = {{5, 32, 48, 1}, {7, 32, 48, 2}, {9, 24, 40, 2}, {11, 24, 40, 1}};
  for (const auto& kind : cases) {
    const auto object = open(add(kind.subtype, offsets()));
    for (int which : {1, 2}) {
      double radius = 0;
      // Starts at ones, so that the zeros expected for a missing point can only have been written
      // by the call.
      RukMathPoint point{1, 1, 1};
      EXPECT_EQ(RukSolPrimCanonicServices::GetRadius(object.get(), radius, which), 0);
      EXPECT_EQ(radius, kind.radii + 8 * (which - 1));
      // Subtypes 5 and 11 have one point, so asking for the second gives 27 and a zeroed point.
      // Subtype 7 has two, and its second is read from 48 + 24 = 72.
      const bool has = which <= kind.pointCount;
      EXPECT_EQ(RukSolPrimCanonicServices::GetPoint(object.get(), point, which), has ? 0 : 27);
      EXPECT_EQ(coordinates(point), has ? from(kind.points + 24 * (which - 1), 3) : Reals(3));
    }
    RukMathVector axis{1, 1, 1};
    RukSolPrimCanonicServices::GetAxis(object.get(), axis);
    // Of the four subtypes only 11 gives an axis, from offset 64. The others must overwrite the
    // ones with zeros.
    EXPECT_EQ(coordinates(axis), kind.subtype == 11 ? from(64, 3) : Reals(3));
  }
  // Subtype 5 leaves 9010 for its missing second point and 9204 for its missing axis, 7 and 9
  // leave 9204 each, and 11 leaves 9010.
  EXPECT_EQ(takeCodes(), (Ints{9010, 9204, 9204, 9204, 9010}));

  double least = 1, greatest = 1;
  int known = 1;
  // Built directly on the cuboid's element instead of through `open`, so the object exists
  // although the element has subtype 3. The radius service has to refuse such an object too.
  RukModelCone failed{model, solid, element};
  EXPECT_EQ(RukSolPrimCanonicServices::GetRadius(cuboid.get(), least, 1), 27);
  EXPECT_EQ(RukSolPrimCanonicServices::GetRadius(nullptr, least, 1), 27);
  EXPECT_EQ(RukSolPrimCanonicServices::GetRadius(&failed, least, 1), 27);
  EXPECT_EQ(RukSolPrimFilletServices::GetMinMaxRadii(cuboid.get(), known, least, greatest), 27);
  // The three variables started at 1, so a sum of 0 shows that the refused calls cleared their
  // outputs.
  EXPECT_EQ(known + least + greatest, 0);
  EXPECT_EQ(takeCodes(), (Ints{9111, 9101, 2027, 9102, 9003}));

  // A kind without parameters does not check its subtype, so it can claim to be a sphere.
  RukModelPyramide impostor{model, solid, add(5, offsets())};
  EXPECT_EQ(RukSolPrimCanonicServices::GetRadius(&impostor, least, 1), 27);
  EXPECT_EQ(takeCodes(), Ints{9103});
}

TEST_F(KindParametersTest, SurfaceKindsReadBack) {
  const auto offset = open<RukModelOffset>(add(12, offsets().words(20, {12})));
  double first = 0, second = 0;
  EXPECT_EQ(offset->GetOffset(first, second), 0);
  // The first distance, stored at 24, comes back with its sign turned; the second, stored at 32,
  // comes back as it is.
  EXPECT_EQ((Reals{first, second}), (Reals{-24, 32}));
  EXPECT_EQ(get(offset, &RukSolPrimitive::GetCreationVersion), 12);

  const auto projection = open<RukModelProject>(add(14, offsets()));
  EXPECT_EQ(get(projection, &RukModelProject::GetDir, 3), from(24, 3));
  EXPECT_EQ(get(projection, &RukModelProject::GetPlane, 9), from(48, 9));
  EXPECT_EQ(get(projection, &RukSolPrimitive::GetCreationVersion), 1);

  const Element element = add(99, offsets());
  // The literal does not fit in an int and is therefore unsigned, hence the cast. The colour read
  // from this value below is 4.
  standin::entity(element).visual = static_cast<int>(0x80030000);
  const auto split = open<RukModelSplitPlan>(element);
  Reals plane(9);
  double* out = plane.data();
  EXPECT_EQ(split->GetPlane(out), 0);
  EXPECT_EQ(plane, from(8, 9));
  EXPECT_EQ(get(split, &RukSolPrimitive::GetColor), 4);
  // The assignment yields `out` itself, so the call gets the variable, now null, and must refuse
  // it with 27.
  EXPECT_EQ(split->GetPlane(out = nullptr), 27);
}

TEST_F(KindParametersTest, APrismMadeFromAPentagonOpens) {
  Ints sides;
  for (const auto& side : samples::polygon({{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 3, 0}}))
    sides.push_back(standin::createCurve(side));
  const auto atHeight = [](double z) { return platform::PlaneData::of({0, 0, z}, {1, 0, 0}, {0, 1, 0}); };
  Element made = 0;
  WorkArrayDescriptor list;
  // Everything below depends on `made`, so a failure to create it ends the test here.
  ASSERT_EQ(sofcpr(5, sides.data(), 0, {0, 0, 1}, atHeight(0), atHeight(7), 0, made, 0, list, error), 0);
  // The link to the solid is added by hand, before the new primitive is opened as one of its
  // operands.
  standin::addParent(solid, made, LinkKind::Operand);

  const auto prism = open<RukModelPrism>(made);
  ASSERT_TRUE(prism);
  int elements = 0, domains = 0, faces = 0;
  prism->GetNbProf(elements, domains);
  prism->GetNbJrel(faces);
  EXPECT_EQ((Ints{elements, domains, faces}), (Ints{5, 1, 8}));
}

TEST_F(KindParametersTest, APrismSharesItsElementsAmongDomains) {
  const Ints lines = newElements(5, ElementType::Line);
  // The words at 144 are the number of domains and then the number of elements in each: two
  // domains of 3 and 2 share the five lines.
  auto original = open<RukModelPrism>(add(4, offsets().words(144, {2, 3, 2}), lines));
  const auto prism = std::make_unique<RukModelPrism>(*original);
  // The original goes before anything is read, so the copy cannot lean on storage that the
  // original owned.
  original.reset();
  EXPECT_EQ(get(prism, &RukModelPrism::GetDomElem, 2), (Ints{3, 2}));
  EXPECT_EQ(get<int>(prism, &RukModelPrism::GetProfile, 5), lines);
  EXPECT_EQ(get(prism, &RukModelPrism::GetExtrusionDirection, 3), from(24, 3));
  EXPECT_EQ(get(prism, &RukModelPrism::GetFirstLimit, 4), from(48, 4));
  EXPECT_EQ(get(prism, &RukModelPrism::GetSecondLimit, 4), from(80, 4));
  EXPECT_EQ(get(prism, &RukModelPrism::GetProfilePlane, 4), from(112, 4));

  Ints second(2);
  int count = 0;
  EXPECT_EQ(prism->GetProfile(2, second.data(), count), 0);
  // Domain 1 takes the first three lines, so domain 2 starts at index 3. Asking for a third domain
  // gives 266, and a null output 256.
  EXPECT_EQ(second, (Ints{lines[3], lines[4]}));
  EXPECT_EQ(prism->GetProfile(3, second.data(), count), 266);
  EXPECT_EQ(prism->GetProfile(nullptr), 256);
  // In the dump the rank starts again at 1 in each domain, while the index runs on through the
  // whole list. That is why the fourth line is `parent(1, 3)`.
  const auto parent = [&](int rank, int index) {
    return "parent(" + std::to_string(rank) + ") = " + std::to_string(lines[index]) + "\n";
  };
  EXPECT_EQ(ownDumpLines(*prism), "contour du Prisme nb de domaine 2 nb elem 5\n Domaine 1 nb elem 3\n" + parent(1, 0) +
                                      parent(2, 1) + parent(3, 2) + " Domaine 2 nb elem 2\n" + parent(1, 3) +
                                      parent(2, 4) +
                                      "Direction Extrusion 24 32 40\nPlan Contour 112 120 128 136\n"
                                      "Plan Limite_1 48 56 64 72\nPlan Limite_2 80 88 96 104\n");

  // Without a stored map the ends and the sides keep their surface numbers as parameter numbers.
  int nupar = 0;
  // Only the first row names its type: the braced rows take no part in deducing the element type
  // of the list and are converted to it.
  for (const auto& [code, surface, status] : {std::tuple{SurfaceCode::Plane, 2, 0},
                                              {SurfaceCode::Plane, 1, 0},
                                              {SurfaceCode::Extruded, 4, 0},
                                              {SurfaceCode::Extruded, 0, 27}}) {
    // Reset before each call, so that a number left by the previous row cannot pass for an answer.
    nupar = -1;
    EXPECT_EQ(prism->GetNuparFromNumsur(code, surface, nupar), status) << surface;
    if (status == 0) {
      EXPECT_EQ(nupar, surface);
    }
  }
  EXPECT_EQ(takeCodes(), Ints{27});
  // Built directly on an element of subtype 3, so there are no prism parameters to answer from.
  RukModelPrism unread{model, solid, add(3)};
  EXPECT_EQ(unread.GetNuparFromNumsur(SurfaceCode::Plane, 2, nupar), 27);
  EXPECT_EQ(takeCodes(), Ints{90020027});

  // The domains ask for 3 + 3 = 6 elements while there are five lines. The prism still opens; it
  // is the request for the second domain that fails.
  const auto greedy = open<RukModelPrism>(add(4, offsets().words(144, {2, 3, 3}), lines));
  EXPECT_EQ(greedy->GetProfile(2, second.data(), count), 256);
  // The text is not compared: the dump has to get through a domain that is short of elements.
  greedy->Dump();

  // Three blocks that do not open: no domain at all, four domains, and one domain of one element
  // without any parent. Each leaves two codes, one that differs from case to case and then
  // 9005027.
  EXPECT_FALSE(open(add(4, offsets().words(144, {0}), lines)));
  EXPECT_FALSE(open(add(4, offsets().words(144, {4, 1, 1, 1}), lines)));
  EXPECT_FALSE(open(add(4, offsets().words(144, {1, 1}))));
  EXPECT_EQ(takeCodes(), (Ints{90060027, 9005027, 90050506, 9005027, 90030506, 9005027}));
}

TEST_F(KindParametersTest, AVaseDumpsInLatin1) {
  const Element line = standin::create(ElementType::Line);
  const auto vase = open<RukModelVase>(add(10, offsets().words(120, {1}), {line}));
  // The accented letter is expected as the single byte E9. The space after it also ends the
  // hexadecimal escape, which would otherwise take in any hexadecimal digits that follow.
  EXPECT_EQ(ownDumpLines(*vase), "contour du Vase Ferm\xE9 1 nb elem 1\nparent(1) = " + std::to_string(line) +
                                     "\nangles du Vase a1 72 a2 80\ndir axe revolution 24 32 40 \n"
                                     "point axe de revolution 48 56 64 \nPlan Meridien 88 96 104 112\n");
  EXPECT_EQ(vase->IsClose(), 1);
  EXPECT_EQ(get(vase, &RukModelVase::GetNbProf), 1);
  EXPECT_EQ(get(vase, &RukModelVase::GetAxeDirection, 3), from(24, 3));
  EXPECT_EQ(get(vase, &RukModelVase::GetAxePoint, 3), from(48, 3));
  EXPECT_EQ(get(vase, &RukModelVase::GetMediumPlan, 4), from(88, 4));
  double first = 0, second = 0;
  EXPECT_EQ(vase->GetAngles(first, second), 0);
  EXPECT_EQ((Reals{first, second}), from(72, 2));
  Element profile = 0;
  Element* into = &profile;
  EXPECT_EQ(vase->GetProfile(into), 0);
  EXPECT_EQ(profile, line);
  // A null pointer held in a variable of its own, like `into` above, so the same `GetProfile` is
  // called and answers 256.
  Element* none = nullptr;
  EXPECT_EQ(vase->GetProfile(none), 256);
}

TEST_F(KindParametersTest, APipeFindsThePlaneOfItsContour) {
  // `plane` holds a, b, c, d of the plane ax + by + cz = d, with a normal that need not have
  // length one. For the second contour, (3, 1, 1) gives -0.5 + 1 = 0.5 and (3, 3, 2) gives -1.5 +
  // 2 = 0.5. A straight contour lies in many planes, so its row fixes which one is chosen. The
  // last contour leaves its plane, and its empty list means that no plane is compared.
  const struct {
    std::vector<Vec3> points;
    int planar, straight;
    Reals plane;
  } cases[] = {
      {{{0, 0, 0}, {2, 4, 0}}, 1, 1, {-2, 1, 0, 0}},
      {{{3, 1, 1}, {3, 3, 2}}, 1, 1, {0, -0.5, 1, 0.5}},
      {{{1, 0, 0}, {1, 0, 5}}, 1, 1, {1, 0, 0, 1}},
      {{{0, 0, 7}, {5, 0, 7}, {5, 5, 7}}, 1, 0, {0, 0, 1, 7}},
      {{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {5, 5, 5}}, 0, 0, {}},
  };
  for (const auto& contour : cases) {
    const Ints elements = polyline(contour.points);
    const auto pipe = open<RukModelPipe>(add(8, offsets().words(32, {0}), elements));
    EXPECT_EQ(get(pipe, &RukModelPipe::GetRadius), 24);
    EXPECT_EQ(get(pipe, &RukModelPipe::GetNbProf), std::ssize(elements));
    EXPECT_EQ(get(pipe, &RukModelPipe::GetProfile, std::ssize(elements)), elements);
    EXPECT_EQ(pipe->IsClose(), 0);
    // A search that fails is tried again; one that succeeds is not.
    const auto ask = [&] {
      const int planar = pipe->IsPlanar();
      EXPECT_EQ(planar, standin::allocationFailed() ? 27 : contour.planar);
    };
    // The search makes two allocations, and refusing either gives 27. The second round finds
    // nothing to refuse, because the result of the successful search has been kept.
    EXPECT_EQ(failEachAllocation(ask), 2);
    EXPECT_EQ(failEachAllocation(ask), 0);
    EXPECT_EQ(pipe->IsRectiligne(), contour.straight);
    const Reals plane = get(pipe, &RukModelPipe::GetMediumPlan, 4);
    for (std::size_t i = 0; i < contour.plane.size(); ++i) EXPECT_NEAR(plane[i], contour.plane[i], 1e-12);
  }
}

TEST_F(KindParametersTest, AContourTestThatFailsIsMadeAgainOnTheNextQuestion) {
  const Ints corner = polyline({{0, 0, 7}, {5, 0, 7}, {5, 5, 7}});
  const auto pipe = open<RukModelPipe>(add(8, offsets().words(32, {0}), corner));
  // The first call of `conton` is made to fail with 99. The caller sees 27, while the 99 survives
  // in the last digits of the report.
  ASSERT_TRUE(standin::failCallOf("conton", 1, 99));
  EXPECT_EQ(pipe->IsPlanar(), 27);
  EXPECT_EQ(takeReports(), (Reports{{91030099, "Erreur Static RukModelPipe SearchMediumPlane "}}));
  EXPECT_EQ(pipe->IsPlanar(), 1);
  EXPECT_EQ(get(pipe, &RukModelPipe::GetMediumPlan, 4), (Reals{0, 0, 1, 7}));

  // The plane of a straight contour comes from its first element, which the evaluator may not know.
  const auto dot = open<RukModelPipe>(add(8, offsets().words(32, {0}), {standin::create(ElementType::Point)}));
  // With 23 the search does not stop at the contour test as it did with 99: the code is 91040027
  // instead of 91030099, from the step that needs the element itself.
  ASSERT_TRUE(standin::failCallOf("conton", 1, 23));
  EXPECT_EQ(dot->IsRectiligne(), 27);
  EXPECT_EQ(takeCodes(), Ints{91040027});
  // Nor may it evaluate the element's end, after its start.
  const auto line = open<RukModelPipe>(add(8, offsets().words(32, {0}), polyline({{0, 0, 0}, {2, 4, 0}})));
  ASSERT_TRUE(standin::failCallOf("EvalOnMonopar", 2, 27));
  EXPECT_EQ(line->IsRectiligne(), 27);
  // Confirms that the planned failure was reached, and that 27 did not come from somewhere else.
  EXPECT_EQ(standin::failedCall(), "EvalOnMonopar");
  EXPECT_EQ(takeReports(), (Reports{{91050027, "Erreur Static RukModelPipe SearchMediumPlane "}}));
  EXPECT_EQ(line->IsRectiligne(), 1);
  EXPECT_EQ(get(line, &RukModelPipe::GetMediumPlan, 4), (Reals{-2, 1, 0, 0}));

  // A sweep knows both planes or neither: after its profile's test fails, it answers nothing of its centre curve.
  const Ints parents = polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 3}, {2, 4, 3}, {6, 4, 3}});
  // The word at 26 is 0, so no parent serves as pulling direction. The five parents are then the
  // reference element, the axis, one element of the centre curve, from (2, 0, 0) to (2, 0, 3), and
  // two of the profile.
  const auto sweep = open<RukModelSweep>(add(24, BlockBytes{}.words(20, {0, 0, 0, 0, 0, 1}).words(42, {2}), parents));
  ASSERT_TRUE(standin::failCallOf("conton", 2, 99));
  EXPECT_EQ(sweep->IsCenterCurveRectiligne(), 27);
  EXPECT_EQ(takeCodes(), Ints{91030099});
  EXPECT_EQ(sweep->IsCenterCurveRectiligne(), 1);
  // The centre curve is the vertical line at x = 2, so the plane chosen for it is x = 2.
  EXPECT_EQ(get(sweep, &RukModelSweep::GetMediumPlanCenterCurve, 4), (Reals{1, 0, 0, 2}));
  EXPECT_EQ(sweep->IsCenterCurvePlanar(), 1);
}

TEST_F(KindParametersTest, ASweepSharesOutItsParents) {
  const Ints parents = polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 3}, {2, 4, 3}, {6, 4, 3}, {6, 4, 9}});
  // Lays out the words that decide the sharing: the mode at 20, the pulling direction at 26, the
  // length of the centre curve at 30 and that of the profile at 42. The parents are the same six
  // in each call.
  const auto sweep = [&](std::int16_t mode, std::int16_t pulling, std::int16_t centre, std::int16_t profile) {
    return open<RukModelSweep>(
        add(24, BlockBytes{}.words(20, {mode, 0, 0, pulling, 0, centre}).words(42, {profile}), parents));
  };
  // The six parents go round exactly: reference, axis and pulling direction take one each, the
  // centre curve two and the profile one.
  const auto pulled = sweep(0, 1, 2, 1);
  EXPECT_EQ(get(pulled, &RukModelSweep::GetReferenceElement), parents[0]);
  EXPECT_EQ(get(pulled, &RukModelSweep::GetAxe), parents[1]);
  EXPECT_EQ(get(pulled, &RukModelSweep::GetPullingDirection), parents[2]);
  EXPECT_EQ(get(pulled, &RukModelSweep::GetCenterCurve, 2), (Ints{parents[3], parents[4]}));
  EXPECT_EQ(get(pulled, &RukModelSweep::GetProfile, 1), Ints{parents[5]});
  EXPECT_EQ(get<int>(pulled, &RukSolPrimitive::GetNbJrel), 5);
  EXPECT_EQ(pulled->IsCenterCurvePlanar(), 1);
  EXPECT_EQ(pulled->IsCenterCurveRectiligne(), 0);
  EXPECT_EQ(pulled->IsProfileClose(), -1);
  EXPECT_EQ(get(pulled, &RukModelSweep::GetMediumPlanProfile, 4), (Reals{1, 0, 0, 6}));
  EXPECT_EQ(get(pulled, &RukModelSweep::GetNbCenterCurve), 2);
  EXPECT_EQ(get(pulled, &RukModelSweep::GetNbProfile), 1);
  EXPECT_EQ(pulled->IsCenterCurveClose(), 0);
  // The centre curve runs in the plane z = 3, whichever way its normal points.
  const Reals centrePlane = get(pulled, &RukModelSweep::GetMediumPlanCenterCurve, 4);
  // The normal may come out as +z or -z, and the constant changes sign with it. So the test puts
  // the curve's points into the equation instead of fixing four numbers.
  EXPECT_EQ(std::abs(centrePlane[2]), 1);
  for (const Vec3& point : {Vec3{2, 0, 3}, Vec3{2, 4, 3}, Vec3{6, 4, 3}})
    EXPECT_EQ(centrePlane[0] * point.x + centrePlane[1] * point.y + centrePlane[2] * point.z, centrePlane[3]);

  // In mode 1 the pulling word is 1 but no parent is set aside for it. The third parent goes to
  // the centre curve and three remain for the profile: 2 + 1 + 3 = 6.
  const auto free = sweep(1, 1, 1, 3);
  Element direction = 0;
  EXPECT_EQ(free->GetPullingDirection(direction), 27);
  EXPECT_EQ(get(free, &RukModelSweep::GetCenterCurve, 1), Ints{parents[2]});

  // Refused in turn for a pulling word of 2, for a centre curve that needs 3 + 4 = 7 parents, and
  // for a profile that brings the total to 3 + 2 + 2 = 7. The three codes differ accordingly.
  EXPECT_FALSE(sweep(0, 2, 1, 1));
  EXPECT_FALSE(sweep(0, 1, 4, 1));
  EXPECT_FALSE(sweep(0, 1, 2, 2));
  EXPECT_EQ(takeCodes(), (Ints{90040027, 9005027, 90050027, 9005027, 90070027, 9005027}));
}

TEST_F(KindParametersTest, AScalingIsCorrectedForThePrimitivesFrame) {
  // The word at 36 is the number of occurrences and the one at 38 the type; both are 4 here, but
  // the blocks further down give them different values. The matrix follows at 40 as nine reals,
  // then the translation. A point stays in place when x = 2x - 1, so the centre of the scaling is
  // (1, 0, 0).
  const Element element =
      add(44, BlockBytes{}.words(28, {2, 0, 3, 0, 4, 4}).reals(40, {2, 0, 0, 0, 2, 0, 0, 0, 2, -1, 0, 0}),
          {standin::create(ElementType::Point)});
  const auto scaling = open<RukModelTransfor>(element);
  EXPECT_EQ(get(scaling, &RukModelTransfor::GetTransforType), 4);
  EXPECT_EQ(scaling->IsDuplicate(), 1);
  EXPECT_EQ(scaling->IsMirror(), 0);
  EXPECT_EQ(ownDumpLines(*scaling),
            "Transfor : Scaling\nIsMirror    0\nIsDuplicate 1\nNb d occurence 4\n"
            "Matrice de la primitive \n2 0 0\n0 2 0\n0 0 2\ntranslation: \n-1 0 0\n");
  Element plane = 0;
  EXPECT_EQ(scaling->GetMirrorPlane(plane), 27);

  RukMathTransformation corrected;
  // No frame has been stored for the primitive yet, which gives 506. A frame that is there but
  // cannot be used gives 23.
  EXPECT_EQ(scaling->GetCorrigeeMatrice(corrected), 506);
  // Room for the twelve reals of a frame, with none of them written.
  BlockBytes{96}.store(element, Block::Header);
  EXPECT_EQ(scaling->GetCorrigeeMatrice(corrected), 23);
  EXPECT_EQ(takeCodes(), (Ints{9102, 9104}));

  // A frame or a matrix that is not finite is refused by the transformation that is to hold it.
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  BlockBytes{}.reals(0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, kNaN}).store(element, Block::Header);
  EXPECT_EQ(scaling->GetCorrigeeMatrice(corrected), 23);
  const auto spoilt = open<RukModelTransfor>(
      add(44, BlockBytes{}.words(28, {2, 0, 3, 0, 4, 4}).reals(40, {2, 0, 0, 0, 2, 0, 0, kNaN, 2, -1, 0, 0}),
          {standin::create(ElementType::Point)}));
  EXPECT_EQ(spoilt->GetD14Matrice(corrected), 23);
  EXPECT_EQ(spoilt->GetCorrigeeMatrice(corrected), 23);
  EXPECT_EQ(takeCodes(), (Ints{9103, 9101}));

  // The centre is (1, 0, 0) in the frame; the second frame is turned a quarter about z and stands at (10, 20, 30).
  const std::pair<BlockBytes, Reals> frames[] = {
      {BlockBytes{}.reals(0, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}), {1, 0, 0}},
      {BlockBytes{}.reals(0, {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}), {10, 21, 30}},
  };
  for (const auto& [frame, expected] : frames) {
    frame.store(element, Block::Header);
    RukMathPoint centre;
    double ratio = 0;
    EXPECT_EQ(scaling->GetCorrigeeMatrice(corrected), 0);
    EXPECT_TRUE(corrected.IsScaling(centre, ratio));
    EXPECT_EQ(ratio, 2);
    EXPECT_EQ(coordinates(centre), expected);
  }
  // Both corrections succeed, yet a single report is expected for the two frames.
  EXPECT_EQ(takeReports(), (Reports{{-4, "OK scaling corrige RukModelTransfor::GetCorrigeeMatrice"}}));
}

TEST_F(KindParametersTest, AMirrorOwnsItsPlane) {
  const Element plane = standin::create(ElementType::Plane);
  auto original = open<RukModelTransfor>(add(44, BlockBytes{}.words(28, {2, 0, 1, 0, 4, 0}), {plane}));
  // Copied and then left alone: the original is destroyed before the copy is asked for its plane,
  // so the copy needs a plane object of its own.
  RukModelTransfor mirror = *original;
  original.reset();
  EXPECT_EQ(get(&mirror, &RukModelTransfor::GetNbOccur), 4);
  // `GetMirrorPlane` can give the element or the parent object; the template argument picks which.
  EXPECT_EQ(get<Element>(&mirror, &RukModelTransfor::GetMirrorPlane), plane);
  EXPECT_EQ(get(get<RukSolPrimParent*>(&mirror, &RukModelTransfor::GetMirrorPlane), &RukSolPrimParent::GetParent),
            plane);
  double matrix[12];
  EXPECT_EQ(mirror.GetD14Matrice(matrix), 27);

  platform::RukZelOutput::GetOut() << static_cast<const void*>(
      &*get<RukSolPrimParent*>(&mirror, &RukModelTransfor::GetMirrorPlane));
  EXPECT_EQ(ownDumpLines(mirror),
            "Transfor : Mirror\nIsMirror    1\nIsDuplicate 1\nNb d occurence 4\nPlan Mirror " + takeDump() + "\n");

  // Differs from the accepted mirror only in its first word, 0 instead of 2, while the number of
  // occurrences is still 4.
  EXPECT_FALSE(open(add(44, BlockBytes{}.words(28, {0, 0, 1, 0, 4, 0}), {plane})));
  EXPECT_EQ(takeCodes(), (Ints{90060203, 9005027}));

  // A type that has no name is dumped as its number.
  const auto unnamed = open<RukModelTransfor>(
      add(44, BlockBytes{}.words(28, {0, 0, 3, 0, 0, 3}).reals(40, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7}), {plane}));
  // This one is no duplicate, so the line with the number of occurrences is absent from its dump.
  EXPECT_EQ(ownDumpLines(*unnamed),
            "Type de Transfor Inconue3\nIsMirror    0\nIsDuplicate 0\nMatrice de la primitive "
            "\n1 0 0\n0 1 0\n0 0 1\ntranslation: \n5 6 7\n");
}

}  // namespace
}  // namespace yelt
