// Questions about the portion of a zone's curve that lies between two extremities.
#include <cstring>

#include "breps/failures.h"
#include "breps/tables/evaluation.h"
#include "breps/tables/zone_curve.h"

namespace yelt {

using namespace breps;

namespace {

// The two places that bound a portion, in the order the caller named them. The end may compare
// before the start until unwind moves it on by a lap.
struct Ends {
  CurvePlace start, end;
};

// Relies on readCurve having passed both numbers: from is then a record of the zone or
// kStartOfCurve, and to is a record or kEndOfCurve. Records give their place directly; the ends of
// the whole curve are looked up by the curve itself, which can fail.
Fault findEnds(const RukMacgeoAccess& geometry, const ZoneCurve& curve, int from, int to, Ends& ends) {
  if (from != kStartOfCurve)
    ends.start = placeOf(geometry, from);
  else if (const int status = curve.findEnd(from, ends.start))
    return {9108, status};
  if (to != kEndOfCurve)
    ends.end = placeOf(geometry, to);
  else if (const int status = curve.findEnd(to, ends.end))
    return {9109, status};
  return {};
}

// Fills curve step by step, so after a failure it still holds what had been read by then. GetInfo
// uses this to hand back partial results.
Fault readCurve(const RukMacgeoAccess& geometry, int zone, int from, int to, ZoneCurve& curve) {
  // The pointer decides, not the status: Getblmath answers Ok with a null pointer for a zone whose
  // carrier is 0 and which has no array.
  if (const int status = geometry.Getblmath(zone, curve.data); !curve.data)
    return {9104, statusOr(status, Status::WrongType)};
  // The ends of the whole curve are accepted only in their own role. With from = kEndOfCurve and
  // to = 5, the answer is 9105 before a record is looked at.
  if ((from < 1 && from != kStartOfCurve) || (to < 1 && to != kEndOfCurve)) return {9105, Status::WrongType};
  if (from >= 1 && geometry.Geti4enz(from) != zone) return {9106, Status::WrongType};
  if (to >= 1 && geometry.Geti4enz(to) != zone) return {9107, Status::WrongType};

  const int type = geometry.Geti2ztyp(zone);
  const std::optional<MonoparType> kind = curveKindOf(type);
  if (!kind) return {9110, Status::WrongType};
  curve.kind = *kind;
  // Succeeds without a surface: a zone whose type has none leaves the surface fields of curve as
  // they were.
  if (!ZoneType::hasSurface(type)) return {};
  Element surface = 0;
  const int status = geometry.GetFondSousBloc(zone, curve.surfaceKind, surface, curve.surface);
  return curve.surface ? Fault{} : Fault{9110, statusOr(status, Status::WrongType)};
}

// Arc numbers are narrowed to 16 bits here, which also bounds the arcs that unwind may produce
// beyond the last one.
platform::ArcRange rangeOf(const Ends& ends) {
  return {static_cast<std::int16_t>(ends.start.arc), static_cast<std::int16_t>(ends.end.arc), 0, ends.start.parameter,
          ends.end.parameter};
}

// Asks the platform whether the two ends of the whole curve meet, from parameter 0 of arc 1 to
// parameter 1 of the last arc; for 4 arcs the range is {1, 0} to {4, 1}. A line is never closed,
// and an answer other than 1 counts as open.
bool isClosed(const ZoneCurve& curve, int arcCount, double tolerance) {
  if (curve.kind == MonoparLine) return false;
  const auto endsMeet = curve.kind == MonoparOnSurface ? platform::itoclo : platform::ifermt;
  return endsMeet(tolerance, curve.kind, curve.data, curve.surface, curve.surfaceKind,
                  rangeOf({{1, 0}, {arcCount, 1}})) == 1;
}

// The start comes to lie on the first lap of a closed curve, and the end after it.
void unwind(Ends& ends, int arcCount) {
  // Brings each arc into 1 to arcCount. Taking 1 off before the remainder and adding it after
  // keeps the last arc from becoming 0: with 4 arcs, arc 6 becomes 2 and arc 4 stays 4.
  for (CurvePlace* place : {&ends.start, &ends.end}) place->arc = (place->arc - 1) % arcCount + 1;
  // With 4 arcs, a portion from arc 3 to arc 1 becomes 3 to 5, so the end again follows the start.
  if (ends.end < ends.start) ends.end.arc += arcCount;
}

// Writes the portion into descriptor. Ends is taken by value because unwind may change it, while
// the caller's places stay as they were.
Fault describe(const ZoneCurve& curve, Ends ends, double tolerance, double* descriptor, int* closedOut) {
  int arcCount = 1, error = 0;
  if (curve.hasArcs()) platform::GetNumberOfArcs(curve.data, arcCount, error);
  // An arcCount of at least 1 is also what unwind needs, since it divides by it.
  if (error != 0 || arcCount < 1) return {9110, statusOr(error, Status::WrongType)};

  const bool wraps = curve.hasArcs() && (std::max(ends.start.arc, ends.end.arc) > arcCount || ends.end < ends.start);
  // The closing test calls the platform, so it is made only for a portion that wraps or a caller
  // who wants the answer. A portion that wraps on an open curve keeps its places unchanged.
  const bool closed = (wraps || closedOut) && isClosed(curve, arcCount, tolerance);
  if (closedOut) *closedOut = closed;
  if (closed && wraps) unwind(ends, arcCount);

  if (curve.hasArcs()) {
    const platform::ArcRange range = rangeOf(ends);
    // Copying the bytes puts the range into an array of doubles without reaching those doubles
    // through a pointer of another type.
    std::memcpy(descriptor, &range, sizeof range);
  } else if (curve.kind == MonoparLine) {
    descriptor[0] = ends.start.parameter;
    descriptor[1] = ends.end.parameter;
  }
  return {};
}

}  // namespace

MacgeoTools& MacgeoTools::operator=(const MacgeoTools&) = default;

int MacgeoTools::GetInfo(RukMacgeoAccess* geometry, int zone, int from, int to, MonoparType& curveKind, double*& curve,
                         BiparType& surfaceKind, double*& surface, double* descriptor, int& closed, int closedWanted) {
  return runFramed(ClassReport::stepOnly("MacgeoTools::GetInfo"), {9199, Status::Malformed}, [&]() -> Fault {
    if (!geometry || !descriptor) return {9101, Status::WrongType};
    const std::optional<ModelTolerances> tolerances = readTolerances();
    if (!tolerances) return {9103, Status::Malformed};

    ZoneCurve read;
    const Fault unreadable = readCurve(*geometry, zone, from, to, read);
    // Handed out before the failure is tested, so the caller gets whatever was read. curveKind is
    // written only once readCurve has succeeded.
    curve = read.data;
    surfaceKind = read.surfaceKind;
    surface = read.surface;
    if (unreadable) return unreadable;
    curveKind = read.kind;

    Ends ends;
    if (const Fault fault = findEnds(*geometry, read, from, to, ends)) return fault;
    // A null pointer tells describe to leave closed alone and to test closure only if the portion
    // wraps.
    return describe(read, ends, tolerances->coarse, descriptor, closedWanted ? &closed : nullptr);
  });
}

// Combines three lookups: the surface under the zone, the patch and its parameters from PtUV, and
// the curve's direction in those parameters from TgtUV. The platform then gives the curvature
// along that direction.
int MacgeoTools::CourbureNormaleStd(RukMacgeoAccess* geometry, int zone, int extremity, double& curvature) {
  return runFramed(ClassReport::stepOnly("MacgeoTools::CourbureNormaleStd"), {9099, Status::Malformed}, [&]() -> Fault {
    if (!geometry) return {9001, Status::WrongType};
    BiparType kind = BiparNone;
    Element element = 0;
    double* surface = nullptr;
    if (const int status = geometry->GetFondSousBloc(zone, kind, element, surface); !surface)
      return {9002, statusOr(status, Status::WrongType)};
    // Set ahead of the later exits: a plane answers 0 with no evaluation, and failures 9003 to
    // 9006 also leave 0. Failures 9001 and 9002 leave the caller's value.
    curvature = 0;
    if (kind == BiparPlane) return {};
    if (kind == BiparNone) return {9003, Status::WrongType};

    double uv[2] = {}, direction[2] = {};
    int cell[2] = {}, error = 0;
    RukMathVector2D tangent;
    if (const int status = MacgeoEval::PtUV(geometry, zone, extremity, uv, cell)) return {9004, status};
    if (const int status = MacgeoEval::TgtUV(geometry, zone, extremity, tangent)) return {9005, status};
    tangent.GetCoord(direction[0], direction[1]);
    platform::Curvatures curvatures{};
    platform::ComputeCurvatures(surface, cell[0], cell[1], uv, direction, curvatures, error);
    if (error != 0) return {9006, error};
    curvature = curvatures.alongDirection;
    return {};
  });
}

int MacgeoTools::IsIsopare(RukMacgeoAccess* geometry, int zone, int from, int to, int& direction, int& patch,
                           double& value, int& border) {
  // Cleared before the framed work, so a failing call also leaves zeros.
  direction = patch = border = 0;
  value = 0;
  return runFramed(ClassReport::stepOnly("MacgeoTools::IsIsopare"), {9299, Status::Malformed}, [&]() -> Fault {
    if (!geometry) return {9201, Status::WrongType};
    ZonePortion portion;
    if (const int status = portion.read(*geometry, zone, from, to)) return {9202, status};
    if (portion.surfaceKind != BiparSurface) return {9203, Status::WrongType};

    // Each pair is along u, then along v.
    int patchCounts[2] = {}, cell[2] = {}, error = 0;
    double spreads[2] = {}, positions[2] = {};
    platform::GetNumberOfPatches(portion.surface, patchCounts[0], patchCounts[1], error);
    if (error != 0) return {9204, error};
    if (const int status = platform::tetaC(portion.data, portion.arcs(), spreads, positions, cell[0], cell[1]))
      return {9205, status};

    // u is tried first, so a portion that keeps both coordinates within the tolerance is reported
    // as direction 1.
    for (int axis : {0, 1}) {
      // Written as a negated comparison so that a spread that is not a number is skipped too.
      if (!(spreads[axis] <= platform::RukSqrtEpsg)) continue;
      direction = axis + 1;
      patch = cell[axis];
      value = positions[axis];
      // The position within the patch runs from 0 to 1, so a side of the surface needs both an
      // outer patch and a position at its outer edge. For v (axis 1), row 1 at 0 gives 3 and the
      // last row at 1 gives 4; row 2 of 3 leaves border at 0.
      if (patch == 1 && value <= platform::RukEpsg)
        border = 2 * axis + 1;
      else if (patch == patchCounts[axis] && value >= 1 - platform::RukEpsg)
        border = 2 * axis + 2;
      break;
    }
    return {};
  });
}

}  // namespace yelt
