// The five shapes that a few numbers describe. Points and vectors are handed out as three doubles.
#pragma once

#include <cstdint>

#include "platform/vec3.h"
#include "primitives/kinds/primitive.h"

namespace yelt {

class YELT_API RukModelCuboid : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelCuboid);

  int GetCenter(double* const centre);
  int GetAxis(double* const axis1, double* const axis2, double* const axis3);
  /// Of its walls, when it is hollow.
  int GetThickness(double& thickness);

 protected:
  int InitPrimitive() override;

 private:
  struct {
    Vec3 centre;
    Vec3 axes[3];
    double thickness;
  } stored_{};
};

class YELT_API RukModelCylinder : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelCylinder);

  /// 2 when it is hollow.
  int GetNbRadius(int& count);
  int GetRadius(double& radius);
  int GetRadiusInt(double& inner);
  /// The two ends of its axis.
  int GetPoint1(double* const point);
  int GetPoint2(double* const point);

 protected:
  int InitPrimitive() override;

 private:
  struct {
    std::int32_t radiusCount;
    double radius, innerRadius;
    Vec3 point1, point2;
  } stored_{};
};

class YELT_API RukModelCone : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelCone);

  /// The two ends of its axis, and the radius at each.
  int GetPoint1(double* const point);
  int GetPoint2(double* const point);
  int GetRadius1(double& radius);
  int GetRadius2(double& radius);

 protected:
  int InitPrimitive() override;

 private:
  struct {
    double radius1, radius2;
    Vec3 point1, point2;
  } stored_{};
};

class YELT_API RukModelSphere : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelSphere);

  int GetCenter(double* const centre);
  /// 2 when it is hollow.
  int GetNbRadius(int& count);
  int GetRadius(double& radius);
  int GetRadiusInt(double& inner);

 protected:
  int InitPrimitive() override;

 private:
  struct {
    std::int32_t radiusCount;
    double radius, innerRadius;
    Vec3 centre;
  } stored_{};
};

class YELT_API RukModelTorus : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelTorus);

  int GetMainRadius(double& radius);
  int GetSectionRadius(double& radius);
  int GetCenter(double* const centre);
  int GetAxis(double* const axis);

 protected:
  int InitPrimitive() override;

 private:
  struct {
    double mainRadius, sectionRadius;
    Vec3 centre, axis;
  } stored_{};
};

}  // namespace yelt
