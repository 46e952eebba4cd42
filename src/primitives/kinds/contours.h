// The shapes that are built from contours: the curves among the primitive's parents.
//
// An operation whose name starts with Is returns the flag itself (1, 0, or -1 when it is not known), or 27 when it
// cannot answer. One that copies elements returns 256 for a null array.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/vec3.h"
#include "primitives/kinds/primitive.h"

namespace yelt {

namespace kinds {

using PlaneEquation = std::array<double, 4>;

/// Curves end to end, and what is known of the plane that they lie in.
struct Contour {
  std::vector<Element> elements;
  int closed = -1;
  int planar = -1;
  int straight = -1;
  PlaneEquation plane{};  ///< ax + by + cz = d
};

}  // namespace kinds

/// Closed contours, its domains, extruded between two planes. Planes are handed out as they are stored.
class YELT_API RukModelPrism : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelPrism);

  int GetNbProf(int& elements, int& domains);
  /// The number of elements of each domain.
  int GetDomElem(int* counts);
  /// The elements of all domains, one domain after the other.
  int GetProfile(Element* elements);
  /// The elements of one domain, from 1; 266 when there is no such domain.
  int GetProfile(int domain, Element* elements, int& count);
  int GetExtrusionDirection(double* direction);
  int GetFirstLimit(double* plane);
  int GetSecondLimit(double* plane);
  int GetProfilePlane(double* plane);

  /// An end keeps its number. A side gets its rank among the side faces, which the stored map may have changed.
  static int GetNuparFromNumsur(Element primitive, int itysur, int numsur, int& nupar);
  int GetNuparFromNumsur(int itysur, int numsur, int& nupar) override;

 protected:
  int InitPrimitive() override;

 private:
  Fault read(BlockView block);
  bool findDomain(int domain, Table<const Element>& elements) const;
  void copyOwn(const RukModelPrism& other);

  struct {
    Vec3 direction;
    kinds::PlaneEquation firstLimit, secondLimit, contourPlane;
  } stored_{};
  std::vector<int> domainSizes_;
  std::vector<Element> elements_;
};

class YELT_API RukModelPyramide : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelPyramide);
};

/// A circle moved along a contour.
class YELT_API RukModelPipe : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelPipe);

  int GetRadius(double& radius);
  int GetNbProf(int& count);
  int GetProfile(Element* elements);
  int GetMediumPlan(double* plane);
  int IsClose();
  int IsPlanar();
  int IsRectiligne();

  /// The plane, ax + by + cz = d, of a contour. A straight contour gets one of the many that hold it, with a normal
  /// that is not a unit vector.
  static int SearchMediumPlane(int count, Element* elements, int& planar, int& straight, double* plane);

 protected:
  int InitPrimitive() override;

 private:
  bool knowsPlane();
  void copyOwn(const RukModelPipe& other);

  double radius_ = 0;
  kinds::Contour contour_;
  bool planeKnown_ = false;
};

/// A contour turned about an axis.
class YELT_API RukModelVase : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelVase);

  int GetNbProf(int& count);
  /// Fills the caller's array; the pointer itself is not changed.
  int GetProfile(Element*& elements);
  int GetAxeDirection(double* direction);
  int GetAxePoint(double* point);
  int GetAngles(double& first, double& second);
  /// The meridian plane, as it is stored.
  int GetMediumPlan(double* plane);
  int IsClose();

 protected:
  int InitPrimitive() override;

 private:
  void copyOwn(const RukModelVase& other);

  struct {
    Vec3 axisDirection, axisPoint;
    double angle1, angle2;
    kinds::PlaneEquation meridianPlane;
    std::int16_t closed;
  } stored_{};
  std::vector<Element> elements_;
};

/// A profile moved along a centre curve.
class YELT_API RukModelSweep : public RukSolPrimitive {
 public:
  YELT_PRIMITIVE_KIND(RukModelSweep);

  int GetReferenceElement(Element& element);
  int GetAxe(Element& element);
  int IsPullable();
  /// 27 for a sweep that has none.
  int GetPullingDirection(Element& element);

  int GetNbCenterCurve(int& count);
  int GetCenterCurve(Element* elements);
  int GetMediumPlanCenterCurve(double* plane);
  int IsCenterCurveClose();
  int IsCenterCurvePlanar();
  int IsCenterCurveRectiligne();

  int GetNbProfile(int& count);
  int GetProfile(Element* elements);
  int GetMediumPlanProfile(double* plane);
  /// 1, or -1 for an open profile.
  int IsProfileClose();

 protected:
  int InitPrimitive() override;

 private:
  Fault read(BlockView block);
  bool knowsPlanes();
  void copyOwn(const RukModelSweep& other);

  Element reference_ = 0;
  Element axis_ = 0;
  int pullable_ = -1;
  Element pullingDirection_ = 0;
  kinds::Contour centreCurve_;
  kinds::Contour profile_;
  bool planesKnown_ = false;
};

}  // namespace yelt
