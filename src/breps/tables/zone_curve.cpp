/*
 * Describes the curve of a zone for the evaluation library and finds places on it, each an arc
 * number with a parameter. ZonePortion::read() fills in the curve and its descriptor, so it has to
 * succeed before arcs() or locate() is used.
 */
#include "breps/tables/zone_curve.h"

#include <bit>

#include "platform/tolerances.h"

namespace yelt::breps {

int ZoneCurve::findEnd(int end, CurvePlace& place) const {
  double unused[3] = {};
  int error = 0;
  platform::EvalOnMonopar(kind, end == kStartOfCurve ? CalculStart : CalculEnd, data, place.arc, place.parameter,
                          unused, error, surfaceKind, surface);
  return error;
}

int ZonePortion::read(RukMacgeoAccess& geometry, int zone, int from, int to) {
  int closed = 0;
  return MacgeoTools::GetInfo(&geometry, zone, from, to, kind, data, surfaceKind, surface, descriptor, closed, 0);
}

// Reads the three doubles as an ArcRange; bit_cast stops compiling if the sizes ever differ.
platform::ArcRange ZonePortion::arcs() const { return std::bit_cast<platform::ArcRange>(descriptor); }

// The library is not told the kind of the curve, so it can only be asked about arcs.
int ZonePortion::locate(double t, CurvePlace& place) const {
  if (hasArcs()) return platform::propanC(arcs(), t, place.arc, place.parameter);
  if (kind != MonoparLine) return Status::WrongType;
  // A line has the single arc 1, and its parameter is interpolated: from 2 to 6, a fraction of
  // 0.25 gives 3.
  place = {1, descriptor[0] + t * (descriptor[1] - descriptor[0])};
  return Status::Ok;
}

std::optional<MonoparType> curveKindOf(int zoneType) {
  switch (zoneType) {
    case ZoneType::OnSurface: return MonoparOnSurface;
    case ZoneType::Line: return MonoparLine;
    case ZoneType::Curve: return MonoparCurve;
    case ZoneType::Conic: return MonoparConic;
    default: return {};
  }
}

CurvePlace placeOf(const RukMacgeoAccess& geometry, int extremity) {
  return {geometry.Geti2earc(extremity), geometry.Getewparm(extremity)};
}

std::optional<ModelTolerances> readTolerances() {
  KordynModel* model = nullptr;
  ModelTolerances tolerances;
  double other = 0;
  if (platform::RukVieFacile::LireTol(model, tolerances.coarse, tolerances.fine, other, other, other) != 0 || !model)
    return {};
  return tolerances;
}

}  // namespace yelt::breps
