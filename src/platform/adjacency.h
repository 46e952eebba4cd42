// The host's topology library: what touches what in a piece of an exact solid. Lists are filled anew.
#pragma once

#include "platform/linkage.h"
#include "platform/types.h"

namespace yelt::platform {

/// The other faces of a piece that share an edge with any of the given ones, in the piece's order.
YELT_HOST_ROUTINE int ytfafs(const Element& piece, const int& count, const Element* faces, const void* base,
                             WorkArrayDescriptor& neighbours, int& error);

struct FaceAtChain {
  Element face;
  int side;  ///< 1 at the chain's start, 2 at its end
};

/// A FaceAtChain for each face of a piece that meets an end of a chain of curves, each of which runs with the chain
/// (+1) or against it (-1).
YELT_HOST_ROUTINE int ytfecv(const Element& piece, const int& count, const Element* curves, const int* senses,
                             const void* base, WorkArrayDescriptor& faces, int& error);

/// The name in the label that holds a face of a piece. `options` is 0.
YELT_HOST_ROUTINE int sofaje(const Element& piece, const Element& face, const int& options, int& irel, int& jrel,
                             int& error);

/// Looks for the edge that constraint `record` of a fillet rounds, in the branch form `input` that the fillet works on.
/// `names` are the irel and the key of each of its two faces; `filletForm` shows the fillet itself. `found` is the
/// number of curves that may be that edge, and `edge` the first of them.
YELT_HOST_ROUTINE int istu01(const Element& solid, const Element& input, const Element& filletForm,
                             const std::int16_t* names, const int& record, Element& edge, int& found, int& error);

}  // namespace yelt::platform
