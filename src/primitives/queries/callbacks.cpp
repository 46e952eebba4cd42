/*
 * Free functions with reference parameters that pass questions about solids and face numbers on to
 * the class layer. Those that end in asKernelResult return 1 after a failure and 0 otherwise, with
 * the status itself in `error`; solbrp and getsolidinfo return results of their own. Only soljrl
 * computes a face number here, from a subtype instead of an element.
 */
#include "primitives/queries/callbacks.h"

#include "platform/entities.h"
#include "primitives/kinds/face_rules.h"
#include "primitives/kinds/primitive.h"
#include "primitives/queries/solids.h"
#include "support/element_types.h"
#include "support/primitive_types.h"

namespace yelt {
namespace {

/// The class layer has already reported a failure.
int asKernelResult(int status, int& error) {
  error = status;
  return status != Status::Ok;
}

// The high part of numsur is a piece number from 1, the low part a face within that piece. With 4
// profile pieces, 2 * 65536 + 3 gives (2 - 1) * 4 + 3 = 7, plus the end faces. The sum is made in
// 64 bits before it is bounded.
int sweptFaceOf(int numsur, int profilePieces) {
  constexpr int kPacking = 65536;
  const std::int64_t earlierPieces = numsur / kPacking - 1;
  return boundedFaceCount(earlierPieces * profilePieces + numsur % kPacking + kinds::kEndFaces);
}

}  // namespace

int solbrp(const Element& element, int& answer, int& error) {
  answer = error = 0;
  int type = 0, subtype = 0;
  const int unknown = platform::lectyp(element, type, subtype);
  // For anything but a solid, the result is that of the type query, with `answer` and `error` left
  // at 0.
  if (type != ElementType::Solid) return unknown;
  const SolidInfos infos = solidInfosOf(element);
  answer = infos.state != SolidState::Faceted;
  return error = infos.status;
}

int sofraa(const Element& solid, int& state, const int& number, Element& form, int& error) {
  const SolidInfos infos = solidInfosOf(solid);
  const int status = infos.status != Status::Ok ? infos.status : GetFR(solid, number, form);
  // `state` is also an input: it is filled only if the caller passed -1 and the form was found.
  if (status == Status::Ok && state == -1) state = infos.state != SolidState::Faceted;
  return asKernelResult(status, error);
}

int sofran(const Element& solid, const int& number, Element& form, int& error) {
  return asKernelResult(GetFR(solid, number, form), error);
}

int soljrf(const Element& primitive, const int& itysur, const int& numsur, int& djrel, int& error) {
  return asKernelResult(RukSolPrimitive::GetDJrelFromItysurNumsur(primitive, itysur, numsur, djrel), error);
}

int solnsu(const Element& primitive, int& count, int& error) {
  return asKernelResult(RukSolPrimitive::GetNbJrel(primitive, count), error);
}

int soscjf(const Element& primitive, const int& djrel, int& itysur, int& numsur, int& error) {
  return asKernelResult(RukSolPrimitive::GetItysurNumsurFromDJrel(primitive, djrel, itysur, numsur), error);
}

int getsolidinfo(const Element& element, int& state, int& historyLength, int& formCount) {
  return GetSolidInfos(element, state, historyLength, formCount);
}

// `count` matters only for a sweep. An unknown subtype fails and leaves djrel untouched.
int soljrl(const int& subtype, const int& itysur, const int& numsur, const int& count, int& djrel, int& error) {
  const bool isPlane = itysur == SurfaceCode::Plane;
  switch (subtype) {
    case PrimitiveType::Pyramid: djrel = isPlane ? 1 : numsur + kinds::kEndFaces; break;
    case PrimitiveType::Vase: djrel = isPlane ? numsur : numsur + kinds::kEndFaces; break;
    case PrimitiveType::Sweep:
      djrel = isPlane || itysur == SurfaceCode::Given ? numsur : sweptFaceOf(numsur, count);
      break;
    default: return asKernelResult(ClassReport::statusOnly("erreur soljrl ").fail(0, Status::WrongType), error);
  }
  return asKernelResult(Status::Ok, error);
}

}  // namespace yelt
