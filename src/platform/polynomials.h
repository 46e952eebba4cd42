// The host's operations on polynomial curves and patches: evaluation, differentiation, lengths and point counts.
// Polynomials are in the power basis, lowest power first; an order is a number of coefficients.
#pragma once

#include "platform/geometry.h"
#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// Two polynomials and their derivatives at `t`.
YELT_HOST_ROUTINE void corde2(const double& t, const int& order, const double* uCoefficients, double& u, double& du,
                              const double* vCoefficients, double& v, double& dv);
/// Three polynomials and their derivatives at `t`.
YELT_HOST_ROUTINE void corde3(const double& t, const int& order, const double* xCoefficients, double& x, double& dx,
                              const double* yCoefficients, double& y, double& dy, const double* zCoefficients,
                              double& z, double& dz);

/// The point of a plane, given by its nine reals.
YELT_HOST_ROUTINE void pnpln(const double* plane, const double& u, const double& v, double* point);

// A polynomial in two variables with `dimension` coordinates lies coordinate by coordinate, the first variable's
// power running fastest, as in a surface's patch record. `variables` must be 2. Both operations fail with 262.

/// Differentiates `derivatives[k]` times in variable k. No order of the result falls below 1.
YELT_HOST_ROUTINE int ynudpp(const int& dimension, const int& variables, const int* orders, const double* coefficients,
                             const int* derivatives, int* resultOrders, double* result, int& error);
/// Fixes variable 1 or 2 at `value`, which leaves one row of `resultOrder` coefficients for each coordinate.
YELT_HOST_ROUTINE int ynuepp(const int& dimension, const int& variables, const int* orders, const double* coefficients,
                             const int& fixedVariable, const double& value, int& resultOrder, double* result,
                             int& error);

/// The length between two parameters of a space curve, given as its three rows of coefficients.
YELT_HOST_ROUTINE double puces(const int& order, const double* coefficients, const double& first, const double& last);

/// A straight line (u + du t, v + dv t) in the parameter square of one patch, laid out as an arc of a link.
struct IsoLineDescriptor {
  LinkArcHead head;
  double u = 0;
  double du = 0;
  double v = 0;
  double dv = 0;
};
static_assert(sizeof(IsoLineDescriptor) == 48);

/// How many evenly spaced points keep the chords of a line on a surface (its block 2) within the sag and the step.
YELT_HOST_ROUTINE int mages1(const IsoLineDescriptor& line, const void* surface, const double& first,
                             const double& last, const double& sag, const double& step);
/// The numbers of grid lines along u and v for patch (column, row) of a sphere, cylinder, cone or torus. The error is
/// 27 for any other element or a patch that it lacks.
YELT_HOST_ROUTINE int wszdij(const Element& surface, const int* patch, const double& sag, const double& step,
                             int* counts, int& error);

/// Whether the closed chain of links `inner` lies inside the closed chain `outer` of the same face, which it must not
/// cross: `contained` becomes 1 or 0. The error is 27 for an element that is no link.
YELT_HOST_ROUTINE int coninc(const int& outerCount, const Element* outer, const int* outerSenses, const int& innerCount,
                             int& contained, const Element* inner, int& error);

}  // namespace yelt::platform
