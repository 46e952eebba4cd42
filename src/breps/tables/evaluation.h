// Points, tangents, normals and curvatures along the curve zones of loaded bodies.
//
// A place is an extremity of a zone, or a fraction `t`, from 0 to 1, of the way between two of them. An extremity is a
// record that belongs to the zone, or one of the ends of the zone's whole curve.
#pragma once

#include "breps/tables/geometry_access.h"
#include "primitives/host_classes.h"

namespace yelt {

using platform::RukMathVector2D;

inline constexpr int kStartOfCurve = -1;
inline constexpr int kEndOfCurve = -2;

/// Tangents follow the curve and normals the surface, whatever the senses of the edge and the face. The operations that
/// normalise answer 4710 for a vector shorter than the model's second tolerance, and leave it as it is.
class YELT_API MacgeoEval {
 public:
  MacgeoEval& operator=(const MacgeoEval&);

  /// CalculPointUV also gives the column and row of the patch in `cell`; the forms without it refuse that.
  static int FromExt(RukMacgeoAccess* geometry, CalculType what, int zone, int extremity, double* result, int* cell);
  static int FromExt(RukMacgeoAccess* geometry, CalculType what, int zone, int extremity, double* result);
  /// A conic has no places between its extremities.
  static int FromExt(RukMacgeoAccess* geometry, CalculType what, int zone, int from, int to, double t, double* result,
                     int* cell);
  static int FromExt(RukMacgeoAccess* geometry, CalculType what, int zone, int from, int to, double t, double* result);

  static int Point(RukMacgeoAccess* geometry, int zone, int extremity, RukMathPoint& point);
  static int Tangente(RukMacgeoAccess* geometry, int zone, int extremity, RukMathVector& tangent);
  static int TangenteNormee(RukMacgeoAccess* geometry, int zone, int extremity, RukMathVector& tangent);
  static int Normale(RukMacgeoAccess* geometry, int zone, int extremity, RukMathVector& normal);
  static int NormaleNormee(RukMacgeoAccess* geometry, int zone, int extremity, RukMathVector& normal);
  static int PtUV(RukMacgeoAccess* geometry, int zone, int extremity, double* uv, int* cell);
  static int TgtUV(RukMacgeoAccess* geometry, int zone, int extremity, RukMathVector2D& tangent);

  static int Point(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathPoint& point);
  static int Tangente(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathVector& tangent);
  static int TangenteNormee(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathVector& tangent);
  static int Normale(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathVector& normal);
  static int NormaleNormee(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathVector& normal);
  static int PtUV(RukMacgeoAccess* geometry, int zone, int from, int to, double t, double* uv, int* cell);
  static int TgtUV(RukMacgeoAccess* geometry, int zone, int from, int to, double t, RukMathVector2D& tangent);
};

class YELT_API MacgeoTools {
 public:
  MacgeoTools& operator=(const MacgeoTools&);

  /// The data of a zone, and in the three reals of `descriptor` its portion between two extremities: an ArcRange, or
  /// the two parameters of a line, or nothing for a conic. A portion that passes the start of a closed curve ends on an
  /// arc beyond the last. `closed` is written only when it is wanted.
  static int GetInfo(RukMacgeoAccess* geometry, int zone, int from, int to, MonoparType& curveKind, double*& curve,
                     BiparType& surfaceKind, double*& surface, double* descriptor, int& closed, int closedWanted);
  /// The normal curvature of the surface in the direction of the curve: positive where it bends towards its normal.
  static int CourbureNormaleStd(RukMacgeoAccess* geometry, int zone, int extremity, double& curvature);
  /// Whether a portion on a patch surface keeps u (`direction` 1) or v (2) at `value` in the column or row `patch`; all
  /// are 0 when it does neither. `border` is 1 to 4 on the surface's side of least u, greatest u, least v, greatest v.
  static int IsIsopare(RukMacgeoAccess* geometry, int zone, int from, int to, int& direction, int& patch, double& value,
                       int& border);
};

}  // namespace yelt
