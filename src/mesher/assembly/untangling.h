// Reworks the loop groups that the triangulator cannot handle until it can.
#pragma once

#include "mesher/run.h"
#include "support/report.h"

namespace yelt {
namespace mesher {

/// Runs the triangulator and the passes below in turn, cutting across ever larger distances, until no group is pending.
/// The steps of its faults are those of `ysymm4`.
Fault settlePendingGroups(MesherRunArrays& arrays, double bound);

/// Modes of `ysymm8`.
namespace Groups {
inline constexpr int Pending = 0;
inline constexpr int All = 1;
}  // namespace Groups

}  // namespace mesher

/// Collapses the half-edges of pending groups that are shorter than `bound`.
YELT_ROUTINE int ysymm7(const double& bound, int& changed, int& error);

/// Separates the pending loops that touch themselves, and removes the loops of two half-edges.
YELT_ROUTINE int ysymm8(int& noneRemoved, const int& mode, int& error);

/// Cuts or joins pending loops wherever a vertex lies within `bound` of a later half-edge of its group.
YELT_ROUTINE int ysymm6(const double& bound, int& clean, int& error);

/// Cuts each pending outer loop where it is narrowest, if that is below `limit`; or else joins to it the holes that
/// come that close, and separates the result where it touches itself.
YELT_ROUTINE int ysym66(mesher::MesherRunArrays& arrays, const double& limit, const double& bound, int& clean,
                        int& error);

/// Cuts the long half-edges of the pending groups with holes into pieces of sag² / length tolerance.
YELT_ROUTINE int ysym67(mesher::MesherRunArrays& arrays, const double& bound, int& noneSplit, int& error);

}  // namespace yelt
