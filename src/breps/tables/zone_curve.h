// The curve of a zone, as the evaluation library takes it.
#pragma once

#include <optional>

#include "breps/tables/evaluation.h"

namespace yelt::breps {

struct CurvePlace {
  int arc = 0;
  double parameter = 0;

  auto operator<=>(const CurvePlace&) const = default;
};

struct ZoneCurve {
  MonoparType kind = MonoparOnSurface;
  double* data = nullptr;
  BiparType surfaceKind = BiparNone;
  double* surface = nullptr;

  bool hasArcs() const { return kind == MonoparOnSurface || kind == MonoparCurve; }
  /// The place of kStartOfCurve or kEndOfCurve. Returns the library's error word.
  int findEnd(int end, CurvePlace& place) const;
};

/// A curve with the portion of it that lies between two extremities.
struct ZonePortion : ZoneCurve {
  double descriptor[3] = {};

  /// Returns the status of MacgeoTools::GetInfo.
  int read(RukMacgeoAccess& geometry, int zone, int from, int to);
  platform::ArcRange arcs() const;
  /// The place at a fraction of the way.
  int locate(double t, CurvePlace& place) const;
};

/// None for a ZoneType that cannot be evaluated.
std::optional<MonoparType> curveKindOf(int zoneType);
/// The place that an extremity record holds.
CurvePlace placeOf(const RukMacgeoAccess& geometry, int extremity);

struct ModelTolerances {
  double coarse = 0;  ///< within which curves meet
  double fine = 0;    ///< the shortest length
};

/// None when no model is open.
std::optional<ModelTolerances> readTolerances();

}  // namespace yelt::breps
