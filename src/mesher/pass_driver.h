// Takes the patches of a run through both passes, the assembly and the last steps of the run's mode.
#pragma once

#include "mesher/run.h"

namespace yelt {

/// Meshes all patches into one half-edge mesh. With option 23 it only runs the passes and splits the patches, which
/// leaves no mesh.
YELT_ROUTINE int ysyneu(mesher::MesherRunArrays& arrays, int& error);

/// Runs a pass on each patch that has come as far as the pass before.
YELT_ROUTINE int ysyne1(const int& pass, mesher::MesherRunArrays& arrays, int& error);

/// Runs a pass on one patch, which is dropped when it fails and failures are tolerated. It always returns 0.
YELT_ROUTINE int ysyne2(const int& pass, const int& patch, mesher::MesherRunArrays& arrays, int& error);

/// Makes a sub-patch of each region that the interior pass found in a curved patch.
YELT_ROUTINE int ysyne3(const int& patch, int& error);

}  // namespace yelt
