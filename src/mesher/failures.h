// What the mesher does with a piece of its input that it cannot mesh.
#pragma once

#include "platform/vec3.h"
#include "support/export.h"

namespace yelt {
namespace mesher {

/// Modes of `ysyges`.
namespace Drop {
inline constexpr int Edge = 1;   ///< separates an input edge from its twin
inline constexpr int Patch = 2;  ///< fails when no other patch is left
inline constexpr int Group = 3;
inline constexpr int InputPatch = 4;  ///< before the other patches have been meshed
}  // namespace Drop

/// Modes of `ysyerw`.
namespace Recorder {
inline constexpr int On = -2;
inline constexpr int Off = -1;
inline constexpr int Reset = 0;
inline constexpr int Record = 1;
inline constexpr int RecordFirst = 2;
inline constexpr int Append = 3;
inline constexpr int AppendSameKind = 4;
}  // namespace Recorder

/// The kinds of failure that are recorded.
namespace FailureKind {
inline constexpr int Topology = 2;
inline constexpr int Boundary = 3;  ///< with the face
inline constexpr int Interior = 4;  ///< with the face; also a failure of the assembly
inline constexpr int Edge = 5;      ///< with the edge's curve
inline constexpr int Element = 6;
inline constexpr int FacetedSolid = 7;
}  // namespace FailureKind

/// Records a failure unless the run has had one already. No error word is touched.
void recordFailure(int kind);
void recordFailure(int kind, int culprit);
/// Clears that record, and switches recording on.
void forgetFailure();

}  // namespace mesher

/// Reports an edge, a patch or a loop group and takes it out of the run, by Drop. A dropped patch has no loops.
YELT_ROUTINE int ysyges(const int& mode, const int& edge, const int& patch, const int& loop, int& error);

/// Keeps the record of a run's failure, by Recorder mode. More values than the kind allows give error -1.
YELT_ROUTINE int ysyerw(const int& mode, const int& kind, const int& pointCount, const Vec3* points,
                        const int& integerCount, const int* integers, int& error);

/// Fills the host's diagnostic record in the mesher's name. `texts` are 72 characters each.
YELT_ROUTINE int ysygeo(const int& code, const int& integerCount, const int* integers, const int& realCount,
                        const double* reals, const int& textCount, const int* textNumbers, const char* texts);

}  // namespace yelt
