// Edges that meet end to end, and the edges of referenced faces. A failure returns its step, unless said otherwise.
#pragma once

#include <initializer_list>

#include "primitives/host_classes.h"
#include "support/export.h"

namespace yelt {

/// Sorts edges into chains and lists their lengths. Each edge in turn joins the oldest chain that ends within the
/// model's tolerance of it, or starts one; chains that come to touch are not merged. Several chains each run from end
/// to end, but a single one keeps the order given. Cost: edges x chains.
YELT_API int GetConnexEdges(KordynModel* model, RukRawCollint* edges, RukRawCollint* cards);

/// DecodeRedgeOnLocal(), with each edge that touches the one before it replaced by 0, which leaves the first of each of
/// the `chains`. Returns 1 without a tolerance, 2 when the path is not resolved, 3 when it names nothing, and 4 for an
/// edge without ends; the stacks are then 0.
YELT_API int GetRedgeAndNbConnex(int mode, KordynModel*& model, Element solid, Element context, Element path,
                                 int& stack, int& faceStack, double& tolerance, int& chains);

// The next three fill their lists anew, and need a context. A face path that names nothing is a failure here.

/// The faces of a path label by label, and all their edges, with the number of both for each label.
YELT_API int GetEdgesFacesFromFSur(Element context, Element path, RukRawCollint* faces, RukRawCollint* cards,
                                   RukRawCollint* edges, RukRawCollint* edgeCards);
/// The faces of two paths, and the chains of the edges that they share, of which there must be some.
YELT_API int GetEdgesFacesFromFSurFSur(KordynModel* model, Element context, Element path1, Element path2,
                                       RukRawCollint* faces1, RukRawCollint* cards1, RukRawCollint* faces2,
                                       RukRawCollint* cards2, RukRawCollint* edges, RukRawCollint* edgeCards);
YELT_API int GetEdgesFromFSurFSur(KordynModel* model, Element context, Element path1, Element path2,
                                  RukRawCollint* edges, RukRawCollint* edgeCards);

namespace references {

/// Those of the lists that are not null.
void emptyLists(std::initializer_list<RukRawCollint*> lists);

}  // namespace references
}  // namespace yelt
