/*
 * Reads five shapes of fixed layout, each from one parameter block straight into the stored_
 * struct of its class, and hands the values out again. InitPrimitive gives initialiseKind a reader
 * made by readerOf, and after that the getters and Dump work from stored_ alone without going back
 * to the block. A constant Kind for each shape carries its tag, its titles, its face count and the
 * map between surface codes and face numbers. The cylinder and the cone share a map with two ends
 * in front of the sides, while the other three give all their faces one surface code.
 */
#include "primitives/kinds/canonical.h"

#include "primitives/kinds/kind_frame.h"

namespace yelt {

using namespace kinds;

namespace {

/// Two plane ends, then the sides.
template <int SideCode>
constexpr FaceMap kCappedFaces{
    [](Element, int itysur, int numsur, int& djrel) {
      // Sides are moved up past the two ends: Plane 2 stays 2, and side 1 becomes 3. A code other
      // than Plane is taken for the side.
      return answerFace(itysur == SurfaceCode::Plane ? numsur : numsur + kEndFaces, djrel);
    },
    [](Element, int djrel, int& itysur, int& numsur) {
      // The inverse of the map above: 2 is the second plane, and 3 is side 1. Both halves have to
      // change together.
      return djrel <= kEndFaces ? answerSurface(SurfaceCode::Plane, djrel, itysur, numsur)
                                : answerSurface(SideCode, djrel - kEndFaces, itysur, numsur);
    },
};

// The face count is a constant of the shape, so it does not depend on what the block holds, in
// contrast to the kinds built on contours.
constexpr Kind kCuboid{"CUBE", "Cube ", "Appel au constructeur de Model Cube ", fixedCount<13>,
                       kLikeFaces<SurfaceCode::Plane>};
constexpr Kind kCylinder{"CYLN", "Cylindre ", "Appel au constructeur de Model Cylindre ", fixedCount<5>,
                         kCappedFaces<SurfaceCode::Cylinder>};
constexpr Kind kCone{"CONE", "Cone ", "Appel au constructeur de model Cone ", fixedCount<4>,
                     kCappedFaces<SurfaceCode::Cone>};
constexpr Kind kSphere{"SPHR", "Sphere ", "Appel au constructeur de Model Sphere ", fixedCount<3>,
                       kLikeFaces<SurfaceCode::Sphere>};
constexpr Kind kTorus{"TORS", "Tore ", "Appel au constructeur de Model Tore ", fixedCount<2>,
                      kLikeFaces<SurfaceCode::Torus>};

// The stored_ structs have no type name, so the type has to be deduced from the argument. The
// lambda keeps a reference, which is good as long as the object lives; InitPrimitive uses it up
// within its own call. A block that cannot be read is reported as step 3.
template <class Parameters>
auto readerOf(Parameters& parameters) {
  return [&parameters](BlockView block) { return readParameters(block, 3, parameters); };
}

// Serves the two shapes whose struct has radiusCount, radius and innerRadius. The inner radius is
// printed whatever the count is, so it means something only when the count is 2.
template <class Parameters>
void dumpRadii(const char* shape, const Parameters& stored) {
  dumpStream() << shape << " avec " << stored.radiusCount << " rayon(s) \n"
               << "Rayon " << stored.radius << " et des fois rayon interieur " << stored.innerRadius << "\n";
}

}  // namespace

// Cuboid

YELT_DEFINE_KIND(RukModelCuboid, kCuboid);

int RukModelCuboid::InitPrimitive() {
  constexpr auto report = ClassReport::stepAndStatus("Init Cube echoue - donnees invalides ");
  // The block is read into stored_ as a whole, so the fields of the struct in the header must keep
  // the order and types of the stored data. The same goes for the other four shapes.
  return initialiseKind(PrimitiveType::Cuboid, report, 1, readerOf(stored_));
}

int RukModelCuboid::GetCenter(double* const centre) { return giveReals(stored_.centre, centre); }
int RukModelCuboid::GetThickness(double& thickness) { return give(stored_.thickness, thickness); }

int RukModelCuboid::GetAxis(double* const axis1, double* const axis2, double* const axis3) {
  // Tested once for all three vectors, so an object that is not ready leaves every output
  // untouched. Each argument needs room for three doubles.
  if (!isReady()) return Status::WrongType;
  stored_.axes[0].copyTo(axis1);
  stored_.axes[1].copyTo(axis2);
  stored_.axes[2].copyTo(axis3);
  return Status::Ok;
}

void RukModelCuboid::Dump() {
  dumpTitle(kCuboid);
  DumpGeneral();
  dumpStream() << "Cube avec epaisseur " << stored_.thickness << "\n"
               << "Centre du Cube " << stored_.centre << "\n";
  // Axes are counted from 1 in the text and from 0 in the array.
  for (int axis : oneTo(3)) dumpStream() << "Axe " << axis << " du Cube " << stored_.axes[axis - 1] << "\n";
}

// Cylinder

YELT_DEFINE_KIND(RukModelCylinder, kCylinder);

int RukModelCylinder::InitPrimitive() {
  constexpr auto report = ClassReport::stepAndStatus("Init Cylindre echoue - donnees invalides ");
  return initialiseKind(PrimitiveType::Cylinder, report, 1, readerOf(stored_));
}

int RukModelCylinder::GetNbRadius(int& count) { return give(stored_.radiusCount, count); }
int RukModelCylinder::GetRadius(double& radius) { return give(stored_.radius, radius); }
// Answers whatever radiusCount is, so ask GetNbRadius first and use this value only when it gives
// 2.
int RukModelCylinder::GetRadiusInt(double& inner) { return give(stored_.innerRadius, inner); }
int RukModelCylinder::GetPoint1(double* const point) { return giveReals(stored_.point1, point); }
int RukModelCylinder::GetPoint2(double* const point) { return giveReals(stored_.point2, point); }

void RukModelCylinder::Dump() {
  dumpTitle(kCylinder);
  DumpGeneral();
  dumpRadii("Cylindre", stored_);
  dumpStream() << "Point 1 du Cylindre " << stored_.point1 << "\n"
               << "Point 2 du Cylindre " << stored_.point2 << "\n";
}

// Cone

YELT_DEFINE_KIND(RukModelCone, kCone);

int RukModelCone::InitPrimitive() {
  constexpr auto report = ClassReport::stepAndStatus("Init Cone echoue - donnees invalides ");
  return initialiseKind(PrimitiveType::Cone, report, 1, readerOf(stored_));
}

// Radius 1 belongs to the end at point 1 and radius 2 to the end at point 2; the pairs must not be
// mixed.
int RukModelCone::GetRadius1(double& radius) { return give(stored_.radius1, radius); }
int RukModelCone::GetRadius2(double& radius) { return give(stored_.radius2, radius); }
int RukModelCone::GetPoint1(double* const point) { return giveReals(stored_.point1, point); }
int RukModelCone::GetPoint2(double* const point) { return giveReals(stored_.point2, point); }

void RukModelCone::Dump() {
  dumpTitle(kCone);
  DumpGeneral();
  dumpStream() << "Cone avec \n"
               << "Rayon1 " << stored_.radius1 << " et Rayon2  " << stored_.radius2 << "\n"
               << "Point 1 " << stored_.point1 << "\n"
               << "Point 2 " << stored_.point2 << "\n";
}

// Sphere

YELT_DEFINE_KIND(RukModelSphere, kSphere);

int RukModelSphere::InitPrimitive() {
  constexpr auto report = ClassReport::stepAndStatus("Init Sphere echoue - donnees invalides ");
  return initialiseKind(PrimitiveType::Sphere, report, 1, readerOf(stored_));
}

int RukModelSphere::GetNbRadius(int& count) { return give(stored_.radiusCount, count); }
int RukModelSphere::GetRadius(double& radius) { return give(stored_.radius, radius); }
// As with the cylinder, this is of use only when GetNbRadius gives 2.
int RukModelSphere::GetRadiusInt(double& inner) { return give(stored_.innerRadius, inner); }
int RukModelSphere::GetCenter(double* const centre) { return giveReals(stored_.centre, centre); }

void RukModelSphere::Dump() {
  dumpTitle(kSphere);
  DumpGeneral();
  dumpRadii("Sphere", stored_);
  dumpStream() << "Centre de la Sphere " << stored_.centre << "\n";
}

// Torus

YELT_DEFINE_KIND(RukModelTorus, kTorus);

int RukModelTorus::InitPrimitive() {
  constexpr auto report = ClassReport::stepAndStatus("Init Tore echoue - donnees invalides ");
  return initialiseKind(PrimitiveType::Torus, report, 1, readerOf(stored_));
}

int RukModelTorus::GetMainRadius(double& radius) { return give(stored_.mainRadius, radius); }
int RukModelTorus::GetSectionRadius(double& radius) { return give(stored_.sectionRadius, radius); }
int RukModelTorus::GetCenter(double* const centre) { return giveReals(stored_.centre, centre); }
// One vector of three doubles, where the cuboid's method of the same name fills three.
int RukModelTorus::GetAxis(double* const axis) { return giveReals(stored_.axis, axis); }

void RukModelTorus::Dump() {
  dumpTitle(kTorus);
  DumpGeneral();
  dumpStream() << "Rayon " << stored_.mainRadius << " et sur la section: " << stored_.sectionRadius << "\n"
               << "Centre du Tore " << stored_.centre << "\n"
               << "Axe du Tore " << stored_.axis << "\n";
}

}  // namespace yelt
