// Writes the mesh of each patch as a TessResultTable. Tables that were made stay in the store, also after a failure.
#pragma once

#include "mesher/mesher.h"
#include "mesher/output/edge_chains.h"
#include "mesher/run.h"

namespace yelt {

/// Makes the tables of all patches. The result of the k-th patch in the run's order goes to the entry of `results` that
/// the k-th of the `count` `positions` names, from 1. When the options ask for it, `shared` receives the table of
/// SharedEdgeRecords, as integers.
YELT_ROUTINE int ysymid(mesher::MesherRunArrays& arrays, const int& count, const int* positions,
                        mesher::FaceResult* results, const void* sharedBase, WorkArrayDescriptor& shared, int& error);

/// Makes the table of one patch. The result is 0 when it has no mesh, and -1 for a failure that is tolerated.
YELT_ROUTINE int ysymi1(mesher::MesherRunArrays& arrays, const int& patch, mesher::FaceResult& result,
                        mesher::SharedEdgeRecord* shared, const int& sharedCount, int& error);

/// Makes the table of a measured patch with all that the options ask for, and enters its chains in `shared`, which is
/// sorted by edge and names patches by their numbers. `table` is -1 after a failure.
YELT_ROUTINE int ysymi2(const int& patch, const int& faceBound, const int& cellUnits, const int& barBound,
                        mesher::ChainedBar* records, int* work, int& table, mesher::SharedEdgeRecord* shared,
                        const int& sharedCount, int& error);

/// Makes the header, the points, the bars and the cells. It numbers the points and half-edges, which must be at 0.
YELT_ROUTINE int ysymi9(const int& patch, const int& faceBound, const int& cellUnits, const int& barBound,
                        const double& sag, const double& step, int& table, int& error);

/// Makes the table of TessParameters for the numbered points of a patch.
YELT_ROUTINE int ysymi3(const int& patch, const int& unused, int& parameters, int& error);

/// Adds the normals to a table, unless it has them: then `present` is true. A curved face needs its parameters.
YELT_ROUTINE int ysymi7(const int& table, int& present, int& error);

/// Does nothing.
YELT_ROUTINE int ysymi0(const int& unused1, const int& unused2, int& error);

}  // namespace yelt
