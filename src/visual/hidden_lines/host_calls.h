// The only places where the engine crosses to the host: through the running motor, or through four function pointers.
// None of these routines reports; each returns 1 when it leaves a status.
#pragma once

#include "support/export.h"
#include "visual/hidden_lines/motor.h"

namespace yelt {

namespace hlr::LineClass {
inline constexpr int Visible = 1;
inline constexpr int Hidden = 2;
}  // namespace hlr::LineClass

// The function-pointer route. The host sets these after constructing its last motor, since that clears them.

extern "C" {
/// Feeds the scene by calling `vshpar` for each instance. It is called twice.
extern YELT_API void (*pfnHLRYeltad)(int& handle, int& zero, int& one);
/// Gives the view, and must clear `status`.
extern YELT_API void (*pfnHLRYeltin)(int& projKind, int& hlrDisplayWord, double& scale, double* axes, double* eye,
                                     double& eyeOffset, int& hostFlag, double& depthMax, double& depthMin,
                                     double* window, double& tol, int& status);
/// Announces the lines of a face (`first`), or of the `curve` between the faces `first` and `second`.
extern YELT_API void (*pfnHLRYeltsa)(int& hostWord, int& serial, int& elem, int& label, int* visual, int& first,
                                     int& second, int& curve, int& status);
/// Receives `count` segments of a LineClass.
extern YELT_API void (*pfnHLRYeltso)(int& lineClass, int& count, double* points, int* codes, int& lineWord, int& pen,
                                     int& status);
}

// Each calls the pointer with the same ending. One that is not set is no error, except for the view (3999).

YELT_ROUTINE int vshain(int& projKind, int& hlrDisplayWord, double& scale, double* axes, double* eye, double& eyeOffset,
                        int& hostFlag, double& depthMax, double& depthMin, double* window, double& tol, int& status);
YELT_ROUTINE int vshaad(RukYeltHLRMotor* const& handle, int& zero, int& one);
YELT_ROUTINE int vshasa(int& hostWord, int& serial, int& elem, int& label, int* visual, int& first, int& second,
                        int& curve, int& status);
/// Clears `count`.
YELT_ROUTINE int vshaso(int& lineClass, int& count, double* points, int* codes, int& lineWord, int& pen, int& status);

// The motor route: the view, the next instance, a header and a batch. Without a motor the status is 3999.

YELT_ROUTINE int vshvin(RukYeltHLRMotor* const& motor, int& projKind, int& hlrDisplayWord, double& scale, double* axes,
                        double* eye, double& eyeOffset, int& hostFlag, double& depthMax, double& depthMin,
                        double* window, double& tol, int& status);
YELT_ROUTINE int vshvad(RukYeltHLRMotor* const& motor, int& kind, int& elem, int& hostWord, int& serial, int& visual,
                        double* matrix, int& last, int& status);
YELT_ROUTINE int vshvsa(RukYeltHLRMotor* const& motor, int& hostWord, int& serial, int& elem, int& label, int* visual,
                        int& first, int& second, int& curve, int& status);
/// Clears `count`.
YELT_ROUTINE int vshvso(RukYeltHLRMotor* const& motor, int& lineClass, int& count, double* points, int* codes,
                        int& status);

// An instance that the host draws itself: its box, its counts, whether it is closed, and the length and the words of
// its pieces. A length of 0 is 3999.

YELT_ROUTINE int bfrinbel(RukYeltHLRMotor* const& motor, int& elem, float* box, int& noBox, int& status);
YELT_ROUTINE int bfrinxfa(RukYeltHLRMotor* const& motor, int& elem, const int& wantEdges, int& faceCount,
                          int& edgeCount, int& status);
YELT_ROUTINE int bfrinwpi(RukYeltHLRMotor* const& motor, int& elem, int& closed, int& status);
YELT_ROUTINE int bfrinnfr(RukYeltHLRMotor* const& motor, const char* label, int& elem, int& placed, double* matrix,
                          int& length, int& status);
YELT_ROUTINE int bfrinnf1(RukYeltHLRMotor* const& motor, int& elem, const int& length, double* words, int& status);

// The pieces that the host keeps for an element of the model: their length, reading them, and writing them.

YELT_ROUTINE int bfrinthll(RukYeltHLRMotor* const& motor, int& elem, int& length, int& status);
YELT_ROUTINE int bfrinthlr(RukYeltHLRMotor* const& motor, int& elem, int& length, double* words, int& status);
YELT_ROUTINE int bfrinthle(RukYeltHLRMotor* const& motor, int& elem, int& length, double* words, int& status);

}  // namespace yelt
