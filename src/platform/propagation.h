// The topology library's own propagation of edges. It is only used to check ours, when the host's switch asks for that.
#pragma once

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// Whether a chain is closed, and how each end stopped, in the values of a super-edge.
struct ChainEnds {
  int closed, start, end;
};

/// Lists the edge records, in the context's numbering, of the chain through `edge`. The caller releases the list.
YELT_HOST_ROUTINE int kistf01(const int& context, const int& edge, const int& mode, ChainEnds& ends, const void* base,
                              WorkArrayDescriptor& list, int& error);
/// Sets the role of an edge record and of its twin.
YELT_HOST_ROUTINE int istear(const int& context, const int& edge, const int& role, int& error);

}  // namespace yelt::platform
