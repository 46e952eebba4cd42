/*
 * Evaluates points, tangents, normals, (u, v) positions and curvature along single edges of a
 * cylinder of radius 10 and height 20, and compares them with values worked out by hand. A test
 * first chooses an edge, which fills in the link, the zone and the two extremities that the later
 * calls read. Some tests then rewrite the zone's records to put it on a curve of space. The last
 * tests provoke refusals and host failures and check the chain of codes reported from the
 * innermost routine outwards.
 */
#include "breps/tables/evaluation.h"

#include <bit>
#include <functional>

#include "samples/builder.h"
#include "support/shared_blocks.h"
#include "tests/breps/brep_fixture.h"

namespace yelt {
namespace {

class ZoneEvaluation : public BrepTest {
 protected:
  ZoneEvaluation() { load(cylinder.solid); }

  // Finds the link of a face by the middle of its edge, then goes from the edge to its zone and to
  // the records of its two extremities. The other helpers depend on these fields, so a test calls
  // this first.
  void choose(int face, const Vec3& middle) {
    link = linkAt(cylinder.faces[face], middle);
    const int edge = recordOf(link);
    zone = topology->Geti4azm(edge);
    from = topology->Geti4pext(topology->Geti4aex(edge, 1));
    to = topology->Geti4pext(topology->Geti4aex(edge, 2));
  }

  /// Makes the chosen zone a curve of space.
  void carryBy(Element curve, int zoneType) {
    // The zone takes the first member of the curve's chain. The extremities keep their old arc and
    // parameter, so a test that needs a certain portion sets those afterwards.
    geometry->Setjelzir(zone, firstOnChain(curve, Chain::Members));
    geometry->Seti2ztyp(zone, zoneType);
  }

  // The fraction t runs from 0 at `first` to 1 at `second`; on a closed curve, swapping the two
  // gives the other way round. A failed evaluation fails the test but still returns a point.
  Vec3 pointAt(int first, int second, double t) {
    RukMathPoint point;
    EXPECT_EQ(MacgeoEval::Point(geometry, zone, first, second, t, point), 0);
    return vectorOf(point);
  }

  int readInfo(int first, int second) {
    double* data = nullptr;
    return MacgeoTools::GetInfo(geometry, zone, first, second, curveKind, data, surfaceKind, data, descriptor, closed,
                                1);
  }

  const samples::Sample cylinder = samples::cylinder(10, 20);
  Element link = 0;
  int zone = 0, from = 0, to = 0;
  MonoparType curveKind{};
  BiparType surfaceKind{};
  double descriptor[3] = {};
  int closed = -1;
};

TEST_F(ZoneEvaluation, FollowsARimOnBothOfItsFaces) {
  for (int face : {CylinderFace::Half, CylinderFace::Top}) {
    choose(face, {0, 10, 20});
    const bool onSide = face == CylinderFace::Half;
    EXPECT_TRUE(isNear(pointAt(from, to, 0.5), {0, 10, 20}));
    EXPECT_TRUE(isNear(pointAt(kStartOfCurve, kEndOfCurve, 1), pointOn(link, 1)));

    // Both ends are asked for twice, by extremity record and by the marker for the curve's own
    // end, and must give the same answers.
    for (auto [extremity, fraction] : {std::pair{from, 0}, {to, 1}, {kStartOfCurve, 0}, {kEndOfCurve, 1}}) {
      RukMathPoint point;
      RukMathVector tangent, normal;
      double curvature = -1;
      EXPECT_EQ(MacgeoEval::Point(geometry, zone, extremity, point), 0);
      EXPECT_EQ(MacgeoEval::TangenteNormee(geometry, zone, extremity, tangent), 0);
      EXPECT_EQ(MacgeoEval::NormaleNormee(geometry, zone, extremity, normal), 0);
      EXPECT_EQ(MacgeoTools::CourbureNormaleStd(geometry, zone, extremity, curvature), 0);

      const Vec3 expected = pointOn(link, fraction);
      EXPECT_TRUE(isNear(vectorOf(point), expected));
      // The rim passes y = 10 between two ends at y = 0, so it sets out along +y, 1 - 2 * 0 = 1,
      // and arrives along -y, 1 - 2 * 1 = -1.
      EXPECT_TRUE(isNear(vectorOf(tangent), {0, 1.0 - 2 * fraction, 0}));
      EXPECT_TRUE(isNear(vectorOf(normal), onSide ? Vec3{expected.x / 10, 0, 0} : Vec3{0, 0, 1}));
      // Radius 10 gives a curvature of 1/10, negative because the side bends away from its outward
      // normal; the flat top has none.
      EXPECT_NEAR(curvature, onSide ? -0.1 : 0, 1e-9);

      RukMathVector rawTangent, rawNormal;
      EXPECT_EQ(MacgeoEval::Tangente(geometry, zone, extremity, rawTangent), 0);
      EXPECT_EQ(MacgeoEval::Normale(geometry, zone, extremity, rawNormal), 0);
      EXPECT_TRUE(isNear(normalized(vectorOf(rawTangent)), vectorOf(tangent)));
      EXPECT_TRUE(isNear(normalized(vectorOf(rawNormal)), vectorOf(normal)));
    }

    RukMathVector tangent, rawTangent, normal, rawNormal;
    EXPECT_EQ(MacgeoEval::TangenteNormee(geometry, zone, from, to, 0.25, tangent), 0);
    const Vec3 quarter = pointAt(from, to, 0.25);
    // A circle's tangent is at right angles to its radius. Checking that avoids assuming at which
    // angle the fraction 0.25 falls.
    EXPECT_NEAR(dot(vectorOf(tangent), quarter - Vec3{0, 0, 20}), 0, 1e-7);
    EXPECT_EQ(MacgeoEval::Tangente(geometry, zone, from, to, 0.25, rawTangent), 0);
    EXPECT_TRUE(isNear(normalized(vectorOf(rawTangent)), vectorOf(tangent)));
    EXPECT_EQ(MacgeoEval::NormaleNormee(geometry, zone, from, to, 0.25, normal), 0);
    EXPECT_EQ(MacgeoEval::Normale(geometry, zone, from, to, 0.25, rawNormal), 0);
    const Vec3 outward = onSide ? Vec3{quarter.x / 10, quarter.y / 10, 0} : Vec3{0, 0, 1};
    EXPECT_TRUE(isNear(vectorOf(normal), outward));
    EXPECT_TRUE(isNear(normalized(vectorOf(rawNormal)), outward));
  }
  EXPECT_EQ(takeReports(), Reports{});
}

TEST_F(ZoneEvaluation, FindsTheBordersOfASurface) {
  // A `direction` of 1 means that the first parameter is fixed along the edge, at `value` within
  // `patch`. The edge at x = -10, for instance, lies at the end of patch 2, value 1, and is border
  // 2.
  const struct {
    Vec3 middle;
    int direction, patch;
    double value;
    int border;
  } cases[] = {
      {{10, 0, 10}, 1, 1, 0, 1}, {{-10, 0, 10}, 1, 2, 1, 2}, {{0, 10, 0}, 2, 1, 0, 3}, {{0, 10, 20}, 2, 1, 1, 4}};
  int direction = 0, patch = 0, border = 0;
  double value = 0;
  for (const auto& expected : cases) {
    choose(CylinderFace::Half, expected.middle);
    EXPECT_EQ(MacgeoTools::IsIsopare(geometry, zone, from, to, direction, patch, value, border), 0);
    EXPECT_EQ(std::tuple(direction, patch, value, border),
              std::tuple(expected.direction, expected.patch, expected.value, expected.border));

    double uv[2] = {};
    int cell[2] = {};
    RukMathVector2D tangent;
    EXPECT_EQ(MacgeoEval::PtUV(geometry, zone, from, to, 0.3, uv, cell), 0);
    EXPECT_EQ(std::pair(cell[direction - 1], uv[direction - 1]), std::pair(expected.patch, expected.value));
    EXPECT_EQ(MacgeoEval::TgtUV(geometry, zone, from, to, 0.3, tangent), 0);
    tangent.GetCoord(uv[0], uv[1]);
    // `uv` now holds the tangent, which has no component in the parameter that stays constant
    // along the edge.
    EXPECT_EQ(uv[direction - 1], 0);
  }

  choose(CylinderFace::Top, {0, 10, 20});
  // The last case left 2 in `direction`, so the 0 checked below must come from this refused call.
  EXPECT_EQ(MacgeoTools::IsIsopare(geometry, zone, from, to, direction, patch, value, border), 27);
  EXPECT_EQ(takeCodes(), Ints{9203});
  EXPECT_EQ(direction, 0);
}

TEST_F(ZoneEvaluation, APortionOfAClosedCurveGoesOnPastItsLastArc) {
  choose(CylinderFace::Half, {0, 10, 20});
  EXPECT_EQ(readInfo(from, to), 0);
  EXPECT_EQ(std::tuple(curveKind, surfaceKind, closed), std::tuple(MonoparOnSurface, BiparSurface, 0));

  carryBy(standin::createCurve(samples::arc({}, 10, {0, 4})), 4);
  // The portion starts halfway along arc 4, at 315 degrees, and ends halfway along arc 1, at 45
  // degrees, so it runs over the point where the circle closes.
  geometry->Seti2earc(from, 4);
  geometry->Seti2earc(to, 1);
  geometry->Setewparm(from, 0.5);
  geometry->Setewparm(to, 0.5);
  EXPECT_EQ(readInfo(from, to), 0);
  EXPECT_EQ(std::tuple(curveKind, surfaceKind, closed), std::tuple(MonoparCurve, BiparNone, 1));
  const auto range = std::bit_cast<platform::ArcRange>(descriptor);
  // Arc 1 is counted on as arc 5, which keeps the last arc above the first. Halfway lies 0
  // degrees, or 180 when the extremities are swapped.
  EXPECT_EQ((Ints{range.firstArc, range.lastArc}), (Ints{4, 5}));
  EXPECT_TRUE(isNear(pointAt(from, to, 0.5), {10, 0, 0}));
  EXPECT_TRUE(isNear(pointAt(to, from, 0.5), {-10, 0, 0}));
}

TEST_F(ZoneEvaluation, ALineHasParametersButNoEndsOfItsOwn) {
  choose(CylinderFace::Half, {10, 0, 10});
  carryBy(standin::createCurve(samples::segment({1, 2, 0}, {1, 2, 8})), 3);
  geometry->Setewparm(from, 2);
  geometry->Setewparm(to, 6);
  // Parameters are lengths from the start of the line: 2 + 0.25 * (6 - 2) = 3, which is the z
  // expected.
  EXPECT_TRUE(isNear(pointAt(from, to, 0.25), {1, 2, 3}));

  RukMathPoint point;
  // The marker asks the curve for its own start, which a line lacks; `from` and `to` work because
  // their parameters were set above.
  EXPECT_EQ(MacgeoEval::Point(geometry, zone, kStartOfCurve, point), 23);
  EXPECT_EQ(takeReports(), (Reports{{-1, "RukMacgeoAccess::Geti4enz de nulle"},
                                    {9106, "MacgeoEval::FromExt-1C"},
                                    {9018, "MacgeoEval::FromExt-1R"},
                                    {9001, "MacgeoEval::Point-1"}}));
  geometry->Seti2ztyp(zone, 5);
  EXPECT_EQ(MacgeoEval::Point(geometry, zone, from, to, 0.5, point), 27);
  EXPECT_EQ(takeCodes(), (Ints{9203, 9021, 9002}));
}

TEST_F(ZoneEvaluation, BadRequestsAreRefused) {
  choose(CylinderFace::Half, {10, 0, 10});
  double values[3];
  EXPECT_EQ(MacgeoEval::FromExt(geometry, CalculPointUV, zone, from, values), 27);
  EXPECT_EQ(MacgeoEval::FromExt(geometry, CalculPointUV, zone, from, to, 0.5, values), 27);
  EXPECT_EQ(MacgeoEval::FromExt(nullptr, CalculPoint, zone, from, values), 23);
  // The end marker is refused as the first extremity, though infoToEnd in the next test may use it
  // as the second.
  EXPECT_EQ(readInfo(kEndOfCurve, to), 27);
  EXPECT_EQ(readInfo(1, to), 27);
  EXPECT_EQ(readInfo(from, 1), 27);
  EXPECT_EQ(takeCodes(), (Ints{9017, 9019, 9100, 9018, 9105, 9106, 9107}));

  // The squared length is compared with the square of the length tolerance, whatever its sign.
  for (double shortest : {21.0, -21.0}) {
    toleranceValue(2) = shortest;
    RukMathVector tangent;
    // The raw tangent is as long as the edge, 20, and 400 is below 21 squared, 441, for either
    // sign. Despite the error status the tangent is handed back, unscaled.
    EXPECT_EQ(MacgeoEval::TangenteNormee(geometry, zone, from, tangent), 4710);
    EXPECT_EQ(takeCodes(), Ints{9006});
    EXPECT_NEAR(tangent.Norm(), 20, 1e-9);
  }
  toleranceValue(2) = 1e9;
  RukMathVector normal;
  EXPECT_EQ(MacgeoEval::NormaleNormee(geometry, zone, from, to, 0.5, normal), 4710);
  EXPECT_EQ(takeReports(), (Reports{{9012, "MacgeoEval::NormaleNormee-2"}}));
}

// Each evaluation that the host fails is reported where it was asked for, with the host's error word unless the text
// of the operation gives its own status.
TEST_F(ZoneEvaluation, AnEvaluationThatTheHostFailsIsReportedByEachCaller) {
  choose(CylinderFace::Half, {10, 0, 10});
  RukMathPoint point;
  RukMathVector vector;
  RukMathVector2D inPlane;
  double uv[2] = {}, value = 0;
  int cell[2] = {}, direction = 0, patch = 0, border = 0;
  using Ask = std::function<int()>;
  // Hides the fixture's pointAt within this test and returns the status instead of the point. The
  // table below holds references to these functions, which in turn capture the locals above by
  // reference, so they must outlive it.
  const Ask pointAt = [&] { return MacgeoEval::Point(geometry, zone, from, point); };
  const Ask pointAtStart = [&] { return MacgeoEval::Point(geometry, zone, kStartOfCurve, point); };
  const Ask pointAtEnd = [&] { return MacgeoEval::Point(geometry, zone, kEndOfCurve, point); };
  const Ask pointBetween = [&] { return MacgeoEval::Point(geometry, zone, from, to, 0.5, point); };
  const Ask tangentAt = [&] { return MacgeoEval::Tangente(geometry, zone, from, vector); };
  const Ask tangentBetween = [&] { return MacgeoEval::Tangente(geometry, zone, from, to, 0.5, vector); };
  const Ask unitTangentAt = [&] { return MacgeoEval::TangenteNormee(geometry, zone, from, vector); };
  const Ask unitTangentBetween = [&] { return MacgeoEval::TangenteNormee(geometry, zone, from, to, 0.5, vector); };
  const Ask normalAt = [&] { return MacgeoEval::Normale(geometry, zone, from, vector); };
  const Ask unitNormalAt = [&] { return MacgeoEval::NormaleNormee(geometry, zone, from, vector); };
  const Ask unitNormalBetween = [&] { return MacgeoEval::NormaleNormee(geometry, zone, from, to, 0.5, vector); };
  const Ask uvBetween = [&] { return MacgeoEval::PtUV(geometry, zone, from, to, 0.5, uv, cell); };
  const Ask uvTangentBetween = [&] { return MacgeoEval::TgtUV(geometry, zone, from, to, 0.5, inPlane); };
  const Ask infoFromStart = [&] { return readInfo(kStartOfCurve, to); };
  const Ask infoToEnd = [&] { return readInfo(from, kEndOfCurve); };
  const Ask info = [&] { return readInfo(from, to); };
  const Ask curvature = [&] { return MacgeoTools::CourbureNormaleStd(geometry, zone, from, value); };
  const Ask isoparametric = [&] {
    return MacgeoTools::IsIsopare(geometry, zone, from, to, direction, patch, value, border);
  };
  // `call` says which call of the routine fails, and `codes` runs from the innermost report
  // outwards: for pointAt, 9503 from the evaluation, 9107 and 9018 from FromExt, 9001 from Point.
  // The curvature calls EvalUVOnEdge twice, and a failure of the second call ends in 9005 instead
  // of 9004. A failed LireTol returns 23 although the host is given 27.
  const struct {
    const char* routine;
    int call;
    const Ask& ask;
    int status;
    Ints codes;
  } cases[] = {
      {"EvalOnMonopar", 1, pointAt, 27, {9503, 9107, 9018, 9001}},
      {"EvalOnMonopar", 1, pointAtStart, 27, {9104, 9018, 9001}},
      {"EvalOnMonopar", 1, pointAtEnd, 27, {9105, 9018, 9001}},
      {"EvalOnMonopar", 1, pointBetween, 27, {9503, 9204, 9021, 9002}},
      {"EvalOnMonopar", 1, tangentAt, 27, {9503, 9107, 9018, 9003}},
      {"EvalOnMonopar", 1, tangentBetween, 27, {9503, 9204, 9021, 9004}},
      {"EvalOnMonopar", 1, unitTangentAt, 27, {9503, 9107, 9018, 9005}},
      {"EvalOnMonopar", 1, unitTangentBetween, 27, {9503, 9204, 9021, 9007}},
      {"EvalNormalOnEdge", 1, normalAt, 27, {9502, 9107, 9018, 9009}},
      {"EvalNormalOnEdge", 1, unitNormalBetween, 27, {9502, 9204, 9021, 9011}},
      {"EvalUVOnEdge", 1, uvBetween, 27, {9501, 9204, 9014}},
      {"EvalUVOnEdge", 1, uvTangentBetween, 27, {9501, 9204, 9021, 9016}},
      {"propanC", 1, pointBetween, 27, {9203, 9021, 9002}},
      {"GetNumberOfArcs", 1, pointBetween, 27, {9110, 9202, 9021, 9002}},
      {"EvalOnMonopar", 1, infoFromStart, 27, {9108}},
      {"EvalOnMonopar", 1, infoToEnd, 27, {9109}},
      {"RukVieFacile::LireTol", 1, info, 23, {9103}},
      {"RukVieFacile::LireTol", 1, unitTangentAt, 23, {9051}},
      {"RukVieFacile::LireTol", 1, unitTangentBetween, 23, {9052}},
      {"RukVieFacile::LireTol", 1, unitNormalAt, 23, {9053}},
      {"RukVieFacile::LireTol", 1, unitNormalBetween, 23, {9054}},
      {"EvalUVOnEdge", 1, curvature, 27, {9501, 9107, 9013, 9004}},
      {"EvalUVOnEdge", 2, curvature, 27, {9501, 9107, 9018, 9015, 9005}},
      {"ComputeCurvatures", 1, curvature, 27, {9006}},
      {"GetNumberOfPatches", 1, isoparametric, 27, {9204}},
      {"tetaC", 1, isoparametric, 27, {9205}},
  };
  for (const auto& failure : cases) {
    SCOPED_TRACE(std::string(failure.routine) + " for case " + std::to_string(&failure - cases));
    ASSERT_TRUE(standin::failCallOf(failure.routine, failure.call, 27));
    EXPECT_EQ(failure.ask(), failure.status);
    EXPECT_EQ(standin::failedCall(), failure.routine);
    EXPECT_EQ(takeCodes(), failure.codes);
    // The failure strikes once, and the same request then succeeds. A report left by this repeat
    // would upset the codes of the next case or, after the last one, the check below the loop.
    EXPECT_EQ(failure.ask(), 0);
  }
  EXPECT_EQ(takeReports(), Reports{});

  // Nor can the host place in (u, v) an extremity on an arc that the link does not have.
  geometry->Seti2earc(from, 0);
  // No failure is armed here; the bad arc alone leads through the same codes as the first failing
  // EvalUVOnEdge of the curvature above.
  EXPECT_EQ(MacgeoTools::CourbureNormaleStd(geometry, zone, from, value), 27);
  EXPECT_EQ(takeReports(), (Reports{{9501, "MacgeoEval::OufEval"},
                                    {9107, "MacgeoEval::FromExt-1C"},
                                    {9013, "MacgeoEval::PtUV-1"},
                                    {9004, "MacgeoTools::CourbureNormaleStd"}}));
}

}  // namespace
}  // namespace yelt
