// Makes the two patches along each input edge agree on its points, between the boundary and the interior pass.
#pragma once

#include "mesher/borders/edge_points.h"

namespace yelt {

/// Regularises every edge of every patch, those of planes first. An edge that fails is parted from its twin.
YELT_ROUTINE int ysyrg0(const double& sag, mesher::MesherRunArrays& arrays, int& error);

/// Regularises the first of two `edges` together with the second, its twin or 0. The rest is scratch: `sideList` has
/// room for the points of the longer side, and `common`, `parameters` and `spacings` for those of both.
YELT_ROUTINE int ysyrg1(const int* edges, int* counts, mesher::SideListRow* sideList, int& commonCount,
                        mesher::CommonPoint* common, const double& bound, double* parameters, double* spacings,
                        int& error);

/// Replaces the segments of one side by those between the places of the common list. The last one leads nowhere.
YELT_ROUTINE int ysyrg3(const int& side, const int& master, const int& commonCount, const mesher::CommonPoint* common,
                        int& firstSegment, int& lastSegment, WorkArray<mesher::PatchSegmentRecord>& segments,
                        WorkArray<mesher::PatchCurveRecord>& curves, int& error);

/// Registers the points that two `patches` have gained beyond `pointCounts` on the grid lines that pass within a tenth
/// of `distance`.
YELT_ROUTINE int ysyrg4(const int* patches, const int* pointCounts, const double& distance, int& error);

}  // namespace yelt
