/*
 * Answers questions about a primitive object by way of its subtype: the axis, points and radii of
 * the canonical solids, and the range of radii of a fillet. A public operation starts its results
 * at zero, readSubtype finds the subtype, a switch or a test on it picks the getter, and ask casts
 * the object and calls that getter. A failure travels back as a Fault, a step number with a
 * status, and goes through the operation's ClassReport to become the returned value.
 */
#include "primitives/kinds/services.h"

#include "primitives/features/fillet.h"
#include "primitives/kinds/canonical.h"
#include "support/primitive_types.h"

namespace yelt {
namespace {

// Takes up two step numbers: with firstStep 9001, a null primitive gives 9001 and a failed
// GetPrimitiveType gives 9002.
Fault readSubtype(RukSolPrimitive* primitive, int firstStep, int& subtype) {
  if (!primitive) return {firstStep, Status::WrongType};
  if (const int status = primitive->GetPrimitiveType(subtype)) return {firstStep + 1, status};
  return {};
}

/// Calls a getter of the class that the subtype calls for. An object built without the factory may be of another.
template <class Class, class... Out>
Fault ask(RukSolPrimitive* primitive, int step, int (Class::*getter)(Out...), std::type_identity_t<Out>... out) {
  // Out is deduced from the getter alone, since type_identity_t keeps the arguments out of the
  // deduction. A double& in the getter's signature thus stays a reference, and the result lands in
  // the caller's variable. The cast gives null for an object of another class, which ends as
  // WrongType.
  auto* ofKind = dynamic_cast<Class*>(primitive);
  const int status = ofKind ? (ofKind->*getter)(out...) : Status::WrongType;
  return status == Status::Ok ? Fault{} : Fault{step, status};
}

Fault readAxis(RukSolPrimitive* primitive, double* axis) {
  int subtype = 0;
  if (const Fault fault = readSubtype(primitive, 9201, subtype)) return fault;
  if (subtype != PrimitiveType::Torus) return {9204, Status::WrongType};
  return ask(primitive, 9203, &RukModelTorus::GetAxis, axis);
}

Fault readPoint(RukSolPrimitive* primitive, int which, double* point) {
  constexpr Fault kNoSuchPoint{9010, Status::WrongType};
  const auto end = [&](int step, auto first, auto second) {
    // Each end has its own step: point 2 of a cone fails at 9007 + 2 - 1 = 9008.
    return which == 1 || which == 2 ? ask(primitive, step + which - 1, which == 1 ? first : second, point)
                                    : kNoSuchPoint;
  };
  int subtype = 0;
  // The subtype is judged before `which`: an unsupported one gives 9009 whatever point is asked
  // for, while point 2 of a sphere gives 9010.
  if (const Fault fault = readSubtype(primitive, 9001, subtype)) return fault;
  switch (subtype) {
    case PrimitiveType::Sphere:
      return which == 1 ? ask(primitive, 9003, &RukModelSphere::GetCenter, point) : kNoSuchPoint;
    case PrimitiveType::Torus:
      return which == 1 ? ask(primitive, 9004, &RukModelTorus::GetCenter, point) : kNoSuchPoint;
    case PrimitiveType::Cylinder: return end(9005, &RukModelCylinder::GetPoint1, &RukModelCylinder::GetPoint2);
    case PrimitiveType::Cone: return end(9007, &RukModelCone::GetPoint1, &RukModelCone::GetPoint2);
    default: return {9009, Status::WrongType};
  }
}

Fault readRadius(RukSolPrimitive* primitive, int which, double& radius) {
  const auto either = [&](int step, auto first, auto second) -> Fault {
    // Needed before the choice below, which would take any number but 1 for the second radius.
    if (which != 1 && which != 2) return {9112, Status::WrongType};
    return ask(primitive, step + which - 1, which == 1 ? first : second, radius);
  };
  int subtype = 0;
  if (const Fault fault = readSubtype(primitive, 9101, subtype)) return fault;
  switch (subtype) {
    case PrimitiveType::Sphere: return either(9103, &RukModelSphere::GetRadius, &RukModelSphere::GetRadiusInt);
    case PrimitiveType::Torus: return either(9105, &RukModelTorus::GetMainRadius, &RukModelTorus::GetSectionRadius);
    case PrimitiveType::Cylinder: return either(9107, &RukModelCylinder::GetRadius, &RukModelCylinder::GetRadiusInt);
    case PrimitiveType::Cone: return either(9109, &RukModelCone::GetRadius1, &RukModelCone::GetRadius2);
    default: return {9111, Status::WrongType};
  }
}

}  // namespace

RukSolPrimCanonicServices& RukSolPrimCanonicServices::operator=(const RukSolPrimCanonicServices&) = default;
RukSolPrimFilletServices& RukSolPrimFilletServices::operator=(const RukSolPrimFilletServices&) = default;

int RukSolPrimCanonicServices::GetAxis(RukSolPrimitive* primitive, RukMathVector& axis) {
  double xyz[3] = {};
  const Fault fault = readAxis(primitive, xyz);
  // Done on failure too: a fault met before the getter runs leaves xyz at zero, so the caller's
  // old values do not survive.
  axis.SetCoord(xyz);
  return ClassReport::stepOnly("RukSolPrimCanonicServices::GetAxis").finish(fault);
}

int RukSolPrimCanonicServices::GetPoint(RukSolPrimitive* primitive, RukMathPoint& point, int which) {
  double xyz[3] = {};
  const Fault fault = readPoint(primitive, which, xyz);
  point.SetCoord(xyz);
  return ClassReport::stepOnly("RukSolPrimCanonicServices::GetPoint").finish(fault);
}

int RukSolPrimCanonicServices::GetRadius(RukSolPrimitive* primitive, double& radius, int which) {
  radius = 0;
  return ClassReport::stepOnly("RukSolPrimCanonicServices::GetRadius").finish(readRadius(primitive, which, radius));
}

int RukSolPrimFilletServices::GetMinMaxRadii(RukSolPrimitive* primitive, int& known, double& min, double& max) {
  constexpr auto report = ClassReport::stepOnly("RukSolPrimFilletServices::GetMinMaxRadii");
  known = 0;
  // Cleared ahead of the first check, so that the early returns leave zeros behind.
  min = max = 0;
  int subtype = 0;
  if (const Fault fault = readSubtype(primitive, 9001, subtype)) return report.fail(fault);
  if (subtype != PrimitiveType::Fillet) return report.fail(9003, Status::WrongType);
  return report.finish(ask(primitive, 9004, &RukModelFillet::GetMinMaxRadii, known, min, max));
}

}  // namespace yelt
