// Which curves of the evaluated solid an edge path names. A path that names none is an answer, not a failure.
#pragma once

#include "history/edges/edge_selection.h"

namespace yelt {

/// Appends the curves of a referenced edge, and for each its LabelPair in the order of the path's faces. `searched`
/// and `branch` are as for `sorss1`, and `quality` is an EdgeQuality. The tree and the face and edge table are built
/// on first use. The three copy lists are overwritten with empty ones. The caller releases every list.
YELT_ROUTINE int soarcu(const int& unused, const Element& searched, const Element& path, const int& branch,
                        const void* treeBase, WorkArrayDescriptor& tree, const void* curveBase,
                        WorkArrayDescriptor& curves, const void* pairBase, WorkArrayDescriptor& curvePairs,
                        const void* tableBase, WorkArrayDescriptor& table, int& quality, int& foundCount,
                        const void* firstCopyBase, WorkArrayDescriptor& firstCopies, const void* secondCopyBase,
                        WorkArrayDescriptor& secondCopies, const void* thirdCopyBase, WorkArrayDescriptor& thirdCopies,
                        int& error);

/// No longer served: it succeeds and reads nothing.
YELT_ROUTINE int soarcr(const void*, const void*, const void*, const void*, const void*, const void*, const void*,
                        const void*, const void*, const void*, const void*, const void*, const void*, const void*,
                        const void*, int& error);

/// Finds the label pairs, and appends the curves between them, also as candidates (see edge_selection.h). A pair with
/// nothing between becomes (0, 0). The quality is 0 unless the edge is lost.
YELT_ROUTINE int soapp1(const Element& searched, const Element& solid, const Element& path, const int& branch,
                        const void* treeBase, WorkArrayDescriptor& tree, const void* tableBase,
                        WorkArrayDescriptor& table, const void* pairBase, WorkArrayDescriptor& pairs,
                        const void* groupBase, WorkArrayDescriptor& groups, const void* curveBase,
                        WorkArrayDescriptor& curves, int& quality, int& foundCount, int& error);

/// Overwrites a list with an AlternativeFace for each further reference of the edge's first face.
YELT_ROUTINE int soapp2(const int& elements, const int& keys, const void* treeBase, WorkArrayDescriptor& tree,
                        const int& treeMode, const void* base, WorkArrayDescriptor& alternatives, int& error);

/// Appends the LabelPair of each curve, turned the way it stands in `pairs`.
YELT_ROUTINE int soapp4(const Element& solid, const Element* curves, const int& curveCount, const void* tableBase,
                        WorkArrayDescriptor& table, const LabelPair* pairs, const int& pairCount, const void* base,
                        WorkArrayDescriptor& curvePairs, int& error);

}  // namespace yelt
