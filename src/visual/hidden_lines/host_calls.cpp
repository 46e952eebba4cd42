/*
 * Forwards the engine's requests to the host along two parallel routes, one through four global
 * pointers that the host fills in, the other through the `CallBack` operations of a motor passed
 * by reference. The status is set before the host is called, so a callee that leaves it alone gets
 * the preset outcome. Apart from the pointers nothing is kept here between calls; the position in
 * the walk over the instances lives in the motor.
 */
#include "visual/hidden_lines/host_calls.h"

#include <cstdint>

#include "support/status.h"

namespace yelt {

extern "C" {
// Each wrapper tests its own pointer, so a host may set some and leave the others null. `decltype`
// takes the types from the header, so a signature is changed there alone.
decltype(pfnHLRYeltad) pfnHLRYeltad = nullptr;
decltype(pfnHLRYeltin) pfnHLRYeltin = nullptr;
decltype(pfnHLRYeltsa) pfnHLRYeltsa = nullptr;
decltype(pfnHLRYeltso) pfnHLRYeltso = nullptr;
}

namespace {

/// Starts a call of the motor, by setting the status that says whether there is one.
bool reaches(const RukYeltHLRMotor* motor, int& status) {
  // Written on success too, so an error left by an earlier call cannot survive into the caller's
  // `status != 0`.
  status = motor ? Status::Ok : Status::OutOfOrder;
  return motor != nullptr;
}

}  // namespace

int vshain(int& projKind, int& hlrDisplayWord, double& scale, double* axes, double* eye, double& eyeOffset,
           int& hostFlag, double& depthMax, double& depthMin, double* window, double& tol, int& status) {
  // Failure is assumed first, the reverse of `vshasa` and `vshaso`: a null pointer and a function
  // that never touches `status` both end in 1.
  status = Status::OutOfOrder;
  if (pfnHLRYeltin)
    pfnHLRYeltin(projKind, hlrDisplayWord, scale, axes, eye, eyeOffset, hostFlag, depthMax, depthMin, window, tol,
                 status);
  return status != 0;
}

int vshaad(RukYeltHLRMotor* const& handle, int& zero, int& one) {
  // The pointer takes an int, so on a 64-bit platform just the low 32 bits of the address pass:
  // 0x100000010 arrives as 0x10. The host cannot turn that back into a motor.
  int lowHalf = static_cast<int>(reinterpret_cast<std::uintptr_t>(handle));
  if (pfnHLRYeltad) pfnHLRYeltad(lowHalf, zero, one);
  return 0;
}

int vshasa(int& hostWord, int& serial, int& elem, int& label, int* visual, int& first, int& second, int& curve,
           int& status) {
  status = Status::Ok;
  if (pfnHLRYeltsa) pfnHLRYeltsa(hostWord, serial, elem, label, visual, first, second, curve, status);
  return status != 0;
}

int vshaso(int& lineClass, int& count, double* points, int* codes, int& lineWord, int& pen, int& status) {
  status = Status::Ok;
  if (pfnHLRYeltso) pfnHLRYeltso(lineClass, count, points, codes, lineWord, pen, status);
  // Cleared even when the pointer is null or the status is bad, so a caller that goes on with this
  // counter does not send the same segments twice.
  count = 0;
  return status != 0;
}

int vshvin(RukYeltHLRMotor* const& motor, int& projKind, int& hlrDisplayWord, double& scale, double* axes, double* eye,
           double& eyeOffset, int& hostFlag, double& depthMax, double& depthMin, double* window, double& tol,
           int& status) {
  if (reaches(motor, status))
    motor->CallBackInit(projKind, hlrDisplayWord, scale, axes, eye, eyeOffset, hostFlag, depthMax, depthMin, window,
                        tol, status);
  return status != 0;
}

int vshvad(RukYeltHLRMotor* const& motor, int& kind, int& elem, int& hostWord, int& serial, int& visual, double* matrix,
           int& last, int& status) {
  // `CallBackInstance` has no status, so 1 means that there is no motor. `last` is then left
  // unwritten, and a loop must stop on the return value.
  if (reaches(motor, status)) motor->CallBackInstance(kind, elem, hostWord, serial, visual, matrix, last);
  return status != 0;
}

/// The engine's way to the one operation of the motor that is not public.
struct MotorRewind {
  // `CallBackResetInstance` is protected, and the motor's friend declaration names this struct;
  // renaming it or moving it into the unnamed namespace would break the access.
  static void rewind(RukYeltHLRMotor& motor) { motor.CallBackResetInstance(); }
};

int vshvbi(RukYeltHLRMotor* const& motor, int& status) {
  if (reaches(motor, status)) MotorRewind::rewind(*motor);
  return status != 0;
}

int vshvsa(RukYeltHLRMotor* const& motor, int&, int& serial, int& elem, int&, int* visual, int& first, int& second,
           int& curve, int& status) {
  // `elem` and `serial` change places here. Both are int references, so the compiler would not
  // notice a mix-up.
  if (reaches(motor, status)) motor->CallBackHeadOutput(elem, serial, visual, first, second, curve);
  return status != 0;
}

int vshvso(RukYeltHLRMotor* const& motor, int& lineClass, int& count, double* points, int* codes, int& status) {
  if (reaches(motor, status)) motor->CallBackDataOutput(lineClass, count, points, codes);
  count = 0;
  return status != 0;
}

int bfrinbel(RukYeltHLRMotor* const& motor, int& elem, float* box, int& noBox, int& status) {
  noBox = 0;
  if (reaches(motor, status)) motor->CallBackBlocEnc(elem, box, noBox);
  return status != 0;
}

int bfrinxfa(RukYeltHLRMotor* const& motor, int& elem, const int& wantEdges, int& faceCount, int& edgeCount,
             int& status) {
  faceCount = edgeCount = 0;
  if (!reaches(motor, status)) return 1;
  motor->CallBackNbFace(elem, faceCount);
  // With `wantEdges` 0 the edge count stays 0, which then means not asked rather than none.
  if (wantEdges != 0) motor->CallBackNbArete(elem, edgeCount);
  return 0;
}

int bfrinwpi(RukYeltHLRMotor* const& motor, int& elem, int& closed, int& status) {
  closed = 0;
  if (reaches(motor, status)) motor->CallBackPeauFerme(elem, closed);
  return status != 0;
}

int bfrinnfr(RukYeltHLRMotor* const& motor, const char*, int& elem, int& placed, double* matrix, int& length,
             int& status) {
  length = 0;
  if (reaches(motor, status)) motor->CallBackBodyPol(elem, placed, matrix, length);
  // Also catches a motor that answered but gave no length, or a negative one.
  if (length <= 0) status = Status::OutOfOrder;
  return status != 0;
}

int bfrinnf1(RukYeltHLRMotor* const& motor, int& elem, const int& length, double* words, int& status) {
  if (reaches(motor, status)) motor->CallBackTabPol(elem, length, words);
  return status != 0;
}

int bfrinthll(RukYeltHLRMotor* const& motor, int& elem, int& length, int& status) {
  // Here and in the next two routines the host gets `status` itself, so its own failure comes back
  // as 1 as well.
  if (reaches(motor, status)) motor->GetHlrDataLength(elem, length, status);
  return status != 0;
}

int bfrinthlr(RukYeltHLRMotor* const& motor, int& elem, int& length, double* words, int& status) {
  if (reaches(motor, status)) motor->GetHlrData(elem, length, words, status);
  return status != 0;
}

int bfrinthle(RukYeltHLRMotor* const& motor, int& elem, int& length, double* words, int& status) {
  if (reaches(motor, status)) motor->SetHlrData(elem, length, words, status);
  return status != 0;
}

}  // namespace yelt
