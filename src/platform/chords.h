// The geometry library's measures of how far points and chords lie from a curve or a surface.
#pragma once

#include "platform/linkage.h"
#include "platform/types.h"
#include "platform/vec3.h"

namespace yelt::platform {

/// The place on the used part of a link, an edge or its curve that is nearest to a point.
YELT_HOST_ROUTINE int wsddow(const Vec3& point, const Element& curve, double& distance, int& arc, double& parameter,
                             int& error);

/// The column and row of the patch of `surface`, a block 2, in which an arc of a link lies.
YELT_HOST_ROUTINE int yprsup(const Element& link, const int& arc, const void* surface, int* cell, int& error);

/// The one mode of `wsdifa` that the library uses.
inline constexpr int kTestChord = 1;

/// What `wsdifa` advises.
namespace Chord {
inline constexpr int Holds = 0;
inline constexpr int Split = 1;
inline constexpr int MoveStart = 2;
inline constexpr int MoveEnd = 3;
}  // namespace Chord

/// Tests the chord between two `ends` against the stretch of a link or a patch surface that it stands for. On a surface
/// the `indices` are the columns of the two ends and then their rows, and the `parameters` their u and then their v; on
/// a link the first two of each are the arcs and their parameters. Unless the chord holds within `target`, the place
/// that is to split it or to replace one end is given by `fraction`, `cell` (column and row) and `point`. The two
/// work arrays, of three entries each, are the host's to write.
YELT_HOST_ROUTINE int wsdifa(const int& mode, const Vec3* ends, const Element& element, const int* indices,
                             const double* parameters, const double& target, int& advice, double& deviation,
                             double* work1, double* work2, Vec2& fraction, int* cell, Vec3& point, int& error);

}  // namespace yelt::platform
