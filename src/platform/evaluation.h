// The host's evaluation library. It works on the data of curves and surfaces (their block 2), not on elements.
// Every operation answers its error word too: 0, or 27 for a kind, an arc or a cell that it cannot serve.
#pragma once

#include "platform/geometry.h"

namespace yelt {

/// What an evaluation gives.
enum CalculType : int {
  CalculPoint = 1,
  CalculTangent = 2,
  CalculSecondDerivative = 4,
  CalculPointUV = 16,
  CalculTangentUV = 32,
  CalculSecondDerivativeUV = 64,
  CalculStart = 128,  ///< the arc and parameter of the curve's start; with CalculPoint added, its point too
  CalculEnd = 256,
  CalculNormal = 512,
};

/// The kind of a curve: the type of the element that holds its data.
enum MonoparType : int { MonoparLine = 246, MonoparCurve = 247, MonoparConic = 248, MonoparOnSurface = 249 };

enum BiparType : int { BiparNone = -1, BiparPlane = 4, BiparSurface = 5 };

}  // namespace yelt

namespace yelt::platform {

/// A point or a derivative of a curve. `arc` and `parameter` are outputs for CalculStart and CalculEnd.
YELT_HOST_API int EvalOnMonopar(MonoparType kind, CalculType what, const double* curve, int& arc, double& parameter,
                                double* result, int& error, BiparType surfaceKind, const double* surface);
/// The same for a link, an edge or its curve as an element, within the range that it uses.
YELT_HOST_API int EvalOnMonopar(Element curve, CalculType what, int& arc, double& parameter, double* result,
                                int& error);
/// A point or a derivative of such an element at a fraction, 0 to 1, of its range.
YELT_HOST_API int EvalPtOnCurve(Element curve, double fraction, CalculType what, double* result);
/// The parameters of a link, or a derivative of them, and the cell that they belong to.
YELT_HOST_API int EvalUVOnEdge(CalculType what, const double* curve, int arc, double parameter, int& column, int& row,
                               double* result, int& error);
/// The unit normal of the surface under a link.
YELT_HOST_API int EvalNormalOnEdge(const double* curve, int arc, double parameter, const double* surface,
                                   BiparType surfaceKind, double* normal, int& error);
/// The point (CalculPoint) of a surface, or its two first derivatives (CalculTangent).
YELT_HOST_API int EvalOnBipar(BiparType kind, CalculType what, const double* surface, int column, int row,
                              const double* uv, double* result, int& error);
/// The unit normal, also at a pole.
YELT_HOST_API int EvalNormalOnBipar(BiparType kind, const double* surface, int column, int row, const double* uv,
                                    double* normal, int& error);

/// Nine reals. Curvatures are positive where the surface bends towards its normal.
struct Curvatures {
  double normal[3];
  double gaussian, mean, least, greatest;
  double speed;           ///< the length in space of the direction asked for
  double alongDirection;  ///< the normal curvature in that direction
};

/// The curvatures of a patch surface at a point, with a direction given in (u, v). At a pole they are those nearby.
YELT_HOST_API int ComputeCurvatures(const double* surface, int column, int row, const double* uv,
                                    const double* direction, Curvatures& curvatures, int& error);
YELT_HOST_API int GetNumberOfArcs(const double* curve, int& count, int& error);
YELT_HOST_API int GetNumberOfPatches(const double* surface, int& columns, int& rows, int& error);

/// The arc and parameter at a fraction of a portion, all arcs counting alike. A portion of a closed curve may go on
/// past the last arc; so may the answer, which the evaluations accept.
YELT_HOST_API int propanC(const ArcRange& portion, double fraction, int& arc, double& parameter);
/// How far a portion of a link spreads along u and along v, and the cell and parameters of the middle of that spread.
YELT_HOST_API int tetaC(const double* curve, const ArcRange& portion, double* spreads, double* positions, int& column,
                        int& row);

/// Answer 1 when the two ends of a portion lie within the tolerance of each other: for a link, and for a curve edge.
YELT_HOST_ROUTINE int itoclo(const double& tolerance, const MonoparType& kind, const double* curve,
                             const double* surface, const BiparType& surfaceKind, const ArcRange& portion);
YELT_HOST_ROUTINE int ifermt(const double& tolerance, const MonoparType& kind, const double* curve,
                             const double* surface, const BiparType& surfaceKind, const ArcRange& portion);

}  // namespace yelt::platform
