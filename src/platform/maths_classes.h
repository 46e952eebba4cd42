// The maths classes and constants of the class layer.
#pragma once

#include "platform/linkage.h"

namespace yelt::platform {

YELT_HOST_DATA const double RukPI;
YELT_HOST_DATA const double Ruk2PI;
/// The resolution of a quantity of the order of 1, and its square root.
YELT_HOST_DATA const double RukEpsg;
YELT_HOST_DATA const double RukSqrtEpsg;
YELT_HOST_DATA const double RukMathInfinite;

/// Tells the host that one of its libraries has been loaded.
YELT_HOST_API int RukZelDeclareLibraryLoading(int library);

/// Three coordinates: what points and vectors share.
class YELT_HOST_API RukMathCoordinates {
 public:
  RukMathCoordinates(double x = 0, double y = 0, double z = 0) : xyz_{x, y, z} {}
  void SetCoord(double x, double y, double z);
  void SetCoord(const double* xyz);
  void GetCoord(double* xyz) const;

 private:
  double xyz_[3];
};

class YELT_HOST_API RukMathPoint : public RukMathCoordinates {
 public:
  using RukMathCoordinates::RukMathCoordinates;
};

class YELT_HOST_API RukMathVector : public RukMathCoordinates {
 public:
  using RukMathCoordinates::RukMathCoordinates;

  double Norm() const;
  /// The zero vector stays zero.
  void Normalize();
  /// The angle, from 0 up to 2 pi, that turns this vector onto `other`, anticlockwise as seen from the tip of `axis`.
  double GetAngleTo(const RukMathVector& other, const RukMathVector& axis) const;
  RukMathVector operator*(double factor) const;
};

class YELT_HOST_API RukMathVector2D {
 public:
  void SetCoord(double x, double y);
  void GetCoord(double& x, double& y) const;

 private:
  double x_ = 0;
  double y_ = 0;
};

/// An affine map, the identity at first. Its 12 coefficients are the three columns, then the translation.
class YELT_HOST_API RukMathTransformation {
 public:
  /// Negative, with nothing changed, unless there are 12 finite coefficients.
  int SetCoefficients(const double* coefficients, int count);
  void GetCoefficients(double* coefficients) const;
  bool IsIdentity() const;
  /// Whether it scales all directions alike about a point. The identity does so about the origin.
  bool IsScaling(RukMathPoint& centre, double& ratio) const;
  /// Negative when the map is singular.
  int ComputeInverse(RukMathTransformation& inverse) const;
  /// The map that applies `first`, then this one.
  RukMathTransformation operator*(const RukMathTransformation& first) const;

 private:
  double coefficients_[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};

}  // namespace yelt::platform
