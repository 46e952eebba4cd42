// Makes the two patches along each input edge agree on its points, between the boundary and the interior pass.
#pragma once

#include "mesher/run.h"

namespace yelt {

/// Regularises every edge of every patch, those of planes first. An edge that fails is parted from its twin.
YELT_ROUTINE int ysyrg0(const double& sag, mesher::MesherRunArrays& arrays, int& error);

}  // namespace yelt
