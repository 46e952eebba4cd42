// Stores the finished mesh in the model (mode 1).
#pragma once

#include "mesher/run.h"

namespace yelt {

/// Makes a faceted solid, or without `closed` a faceted surface, with one form for each body of the run that has a
/// mesh. `created` is its designation; it is 0, and nothing stays in the model, after a failure or when no body has a
/// mesh.
YELT_ROUTINE int ysymmo(const int& closed, mesher::MesherRunArrays& arrays, Element& created, int& error);

}  // namespace yelt
