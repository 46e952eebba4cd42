/*
 * Computes points, tangents, normals and surface parameters at a place on a zone's curve. All
 * requests end in one of the two FromExt forms that take a cell: they read the curve, turn an
 * extremity or a fraction into an arc and a parameter, and pass it to OufEval, which chooses the
 * platform's evaluator. The typed operations reach them through evaluate, and the normalised ones
 * through evaluateUnit on top of it. A failure is reported again at each layer it passes, under
 * that layer's name and step. Nothing is kept between calls.
 */
#include "breps/tables/evaluation.h"

#include "breps/failures.h"
#include "breps/tables/zone_curve.h"

namespace yelt {

using namespace breps;

namespace {

constexpr int kTooShort = 4710;

// Chooses among three evaluators: one for parameters on the surface, one for the normal, and one
// for everything else along the curve. result must have room for what is asked, and cell may be
// null.
int OufEval(CalculType what, const ZoneCurve& curve, CurvePlace at, double* result, int* cell) {
  constexpr auto report = ClassReport::stepOnly("MacgeoEval::OufEval");
  int error = 0;
  if (what == CalculPointUV || what == CalculTangentUV || what == CalculSecondDerivativeUV) {
    // Kept in locals so that cell changes only for a successful CalculPointUV; a tangent in u and
    // v leaves it alone.
    int column = 0, row = 0;
    platform::EvalUVOnEdge(what, curve.data, at.arc, at.parameter, column, row, result, error);
    if (error != 0) return report.fail(9501, error);
    if (what == CalculPointUV && cell) {
      cell[0] = column;
      cell[1] = row;
    }
  } else if (what == CalculNormal) {
    platform::EvalNormalOnEdge(curve.data, at.arc, at.parameter, curve.surface, curve.surfaceKind, result, error);
    if (error != 0) return report.fail(9502, error);
  } else {
    platform::EvalOnMonopar(curve.kind, what, curve.data, at.arc, at.parameter, result, error, curve.surfaceKind,
                            curve.surface);
    if (error != 0) return report.fail(9503, error);
  }
  return Status::Ok;
}

// Lets Ok through without a report. A failure is reported under the caller's name in addition to
// the reports made deeper down, so one fault can leave a trail through several layers.
int reported(int status, int step, const char* message) {
  return status != Status::Ok ? ClassReport::stepOnly(message).fail(step, status) : status;
}

// The type of the output chooses the overload: three numbers for points and vectors in space, two
// for a vector in u and v.
void store(const double* values, platform::RukMathCoordinates& output) { output.SetCoord(values); }
void store(const double* values, RukMathVector2D& output) { output.SetCoord(values[0], values[1]); }

/// The body of the typed operations, for either way of giving a place.
template <class Output, class... Place>
int evaluate(CalculType what, int step, const char* message, Output& output, RukMacgeoAccess* geometry, int zone,
             Place... place) {
  // Room for three numbers serves both kinds of output; a tangent in u and v fills two of them.
  double values[3] = {};
  // Place is either one extremity, or two extremities and a fraction. With no cell at the end, the
  // call goes to the FromExt forms that refuse CalculPointUV, so points in u and v cannot be had
  // through here.
  const int status = reported(MacgeoEval::FromExt(geometry, what, zone, place..., values), step, message);
  // After a failure the caller's object keeps its old value.
  if (status == Status::Ok) store(values, output);
  return status;
}

// The step numbers under which evaluateUnit reports its three possible failures, in the order in
// which they can occur.
struct UnitSteps {
  int noTolerance, evaluation, tooShort;
};

// Reads the tolerances before evaluating, so without them vector is left untouched. The vector is
// then evaluated in place, measured and normalised.
template <class... Place>
int evaluateUnit(CalculType what, UnitSteps steps, const char* message, RukMathVector& vector,
                 RukMacgeoAccess* geometry, int zone, Place... place) {
  const std::optional<ModelTolerances> tolerances = readTolerances();
  if (!tolerances) return reported(Status::Malformed, steps.noTolerance, message);
  if (const int status = evaluate(what, steps.evaluation, message, vector, geometry, zone, place...)) return status;
  double xyz[3] = {};
  vector.GetCoord(xyz);
  const double squaredLength = xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2];
  // Compares squares, which spares a square root, and keeps Normalize from dividing by a length
  // near 0. With a tolerance of 0.001, the vector (0.0006, 0, 0) gives 3.6e-7 against 1e-6 and is
  // refused.
  if (squaredLength < tolerances->fine * tolerances->fine) return reported(kTooShort, steps.tooShort, message);
  vector.Normalize();
  return Status::Ok;
}

}  // namespace

MacgeoEval& MacgeoEval::operator=(const MacgeoEval&) = default;

int MacgeoEval::FromExt(RukMacgeoAccess* geometry, CalculType what, int zone, int extremity, double* result,
                        int* cell) {
  constexpr auto report = ClassReport::stepOnly("MacgeoEval::FromExt-1C");
  if (!geometry) return report.fail(9100, Status::Malformed);
  ZoneCurve curve;
  // The data pointer is tested because Getblmath can answer Ok and still give none, for a zone
  // with neither carrier nor array.
  if (const int status = geometry->Getblmath(zone, curve.data); !curve.data)
    return report.fail(9101, statusOr(status, Status::Malformed));
  const std::optional<MonoparType> kind = curveKindOf(geometry->Geti2ztyp(zone));
  if (!kind) return report.fail(9102, Status::Malformed);
  curve.kind = *kind;
  Element surface = 0;
  // Only a failed lookup stops here. A zone whose type has no surface gets Ok, BiparNone and a
  // null pointer, and its curve can still be evaluated.
  if (const int status = geometry->GetFondSousBloc(zone, curve.surfaceKind, surface, curve.surface))
    return report.fail(9103, status);

  CurvePlace place;
  // The two ends of the whole curve are looked up here only for curves made of arcs. For other
  // kinds the number goes on to the test below, like that of a record.
  if (curve.hasArcs() && (extremity == kStartOfCurve || extremity == kEndOfCurve)) {
    if (const int status = curve.findEnd(extremity, place))
      return report.fail(extremity == kStartOfCurve ? 9104 : 9105, status);
  } else {
    // The arc and parameter of an extremity mean something only on its own zone's curve, so a
    // record of another zone is refused before its place is used.
    if (geometry->Geti4enz(extremity) != zone) return report.fail(9106, Status::Malformed);
    place = placeOf(*geometry, extremity);
  }
  if (const int status = OufEval(what, curve, place, result, cell)) return report.fail(9107, status);
  return Status::Ok;
}

// Leaves the reading and checking of the zone and both extremities to ZonePortion, whose locate
// turns t into an arc and a parameter. The portion then stands in for the curve in OufEval.
int MacgeoEval::FromExt(RukMacgeoAccess* geometry, CalculType what, int zone, int from, int to, double t,
                        double* result, int* cell) {
  constexpr auto report = ClassReport::stepOnly("MacgeoEval::FromExt-2C");
  if (!geometry) return report.fail(9201, Status::Malformed);
  ZonePortion portion;
  CurvePlace place;
  if (const int status = portion.read(*geometry, zone, from, to)) return report.fail(9202, status);
  if (const int status = portion.locate(t, place)) return report.fail(9203, status);
  if (const int status = OufEval(what, portion, place, result, cell)) return report.fail(9204, status);
  return Status::Ok;
}

int MacgeoEval::FromExt(RukMacgeoAccess* geometry, CalculType what, int zone, int extremity, double* result) {
  constexpr const char* kMessage = "MacgeoEval::FromExt-1R";
  // A point in u and v is of use only with the patch it lies in, and this form has nowhere to put
  // that. The refusal comes before the geometry is looked at.
  if (what == CalculPointUV) return reported(Status::WrongType, 9017, kMessage);
  return reported(FromExt(geometry, what, zone, extremity, result, nullptr), 9018, kMessage);
}

int MacgeoEval::FromExt(RukMacgeoAccess* geometry, CalculType what, int zone, int from, int to, double t,
                        double* result) {
  constexpr const char* kMessage = "MacgeoEval::FromExt-2R";
  if (what == CalculPointUV) return reported(Status::WrongType, 9019, kMessage);
  return reported(FromExt(geometry, what, zone, from, to, t, result, nullptr), 9021, kMessage);
}

// The typed operations below differ in what they calculate and in the step and name they report.
// The suffix -1 marks a place at an extremity, and -2 a fraction between two.
int MacgeoEval::Point(RukMacgeoAccess* geometry, int zone, int extremity, RukMathPoint& point) {
  return evaluate(CalculPoint, 9001, "MacgeoEval::Point-1", point, geometry, zone, extremity);
}

int MacgeoEval::Point(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathPoint& point) {
  return evaluate(CalculPoint, 9002, "MacgeoEval::Point-2", point, geometry, zone, from, to, t);
}

int MacgeoEval::Tangente(RukMacgeoAccess* geometry, int zone, int extremity, RukMathVector& tangent) {
  return evaluate(CalculTangent, 9003, "MacgeoEval::Tangente-1", tangent, geometry, zone, extremity);
}

int MacgeoEval::Tangente(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathVector& tangent) {
  return evaluate(CalculTangent, 9004, "MacgeoEval::Tangente-2", tangent, geometry, zone, from, to, t);
}

int MacgeoEval::TangenteNormee(RukMacgeoAccess* geometry, int zone, int extremity, RukMathVector& tangent) {
  // The three steps are, in order, for missing tolerances, a failed evaluation and a vector that
  // is too short.
  return evaluateUnit(CalculTangent, {9051, 9005, 9006}, "MacgeoEval::TangenteNormee-1", tangent, geometry, zone,
                      extremity);
}

int MacgeoEval::TangenteNormee(RukMacgeoAccess* geometry, int zone, int from, int to, double t,
                               RukMathVector& tangent) {
  return evaluateUnit(CalculTangent, {9052, 9007, 9008}, "MacgeoEval::TangenteNormee-2", tangent, geometry, zone, from,
                      to, t);
}

int MacgeoEval::Normale(RukMacgeoAccess* geometry, int zone, int extremity, RukMathVector& normal) {
  return evaluate(CalculNormal, 9009, "MacgeoEval::Normale-1", normal, geometry, zone, extremity);
}

int MacgeoEval::Normale(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathVector& normal) {
  return evaluate(CalculNormal, 9010, "MacgeoEval::Normale-2", normal, geometry, zone, from, to, t);
}

int MacgeoEval::NormaleNormee(RukMacgeoAccess* geometry, int zone, int extremity, RukMathVector& normal) {
  return evaluateUnit(CalculNormal, {9053, 9011, 9012}, "MacgeoEval::NormaleNormee-1", normal, geometry, zone,
                      extremity);
}

int MacgeoEval::NormaleNormee(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathVector& normal) {
  return evaluateUnit(CalculNormal, {9054, 9011, 9012}, "MacgeoEval::NormaleNormee-2", normal, geometry, zone, from, to,
                      t);
}

int MacgeoEval::PtUV(RukMacgeoAccess* geometry, int zone, int extremity, double* uv, int* cell) {
  // Calls the form with a cell directly, because evaluate would reach the one that refuses
  // CalculPointUV. uv is filled by the evaluator itself, without a local copy in between.
  return reported(FromExt(geometry, CalculPointUV, zone, extremity, uv, cell), 9013, "MacgeoEval::PtUV-1");
}

int MacgeoEval::PtUV(RukMacgeoAccess* geometry, int zone, int from, int to, double t, double* uv, int* cell) {
  return reported(FromExt(geometry, CalculPointUV, zone, from, to, t, uv, cell), 9014, "MacgeoEval::PtUV-2");
}

int MacgeoEval::TgtUV(RukMacgeoAccess* geometry, int zone, int extremity, RukMathVector2D& tangent) {
  // Can go through evaluate, unlike PtUV, since a tangent needs no cell; the two-number store
  // takes the result.
  return evaluate(CalculTangentUV, 9015, "MacgeoEval::TgtUV-1", tangent, geometry, zone, extremity);
}

int MacgeoEval::TgtUV(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathVector2D& tangent) {
  return evaluate(CalculTangentUV, 9016, "MacgeoEval::TgtUV-2", tangent, geometry, zone, from, to, t);
}

}  // namespace yelt
