// Choosing among the edges between two faces by the other faces that each of them touches.
//
// `groups` is a flat list of `groupWords` entries: for each candidate its length, then the designations of its curves.
#pragma once

#include "history/edges/label_pairs.h"

namespace yelt {

namespace EdgeQuality {
inline constexpr int Exact = 1;       ///< one edge, or an exact match of the further references
inline constexpr int Inexact = 2;     ///< several edges, or the best match
inline constexpr int LostUnused = 3;  ///< as for faces
inline constexpr int LostButUsed = 4;
}  // namespace EdgeQuality

/// A face that an edge is expected to touch.
struct AlternativeFace {
  int jrel;
  int irel;
};

/// A face around a candidate. Each candidate's records follow a header whose `jrel` is their count.
struct ChainNeighbourRecord {
  int jrel;
  int irel;
  int side;  ///< 1 or 2, as seen along the candidate's least curve
  bool operator==(const ChainNeighbourRecord&) const = default;
};

/// Fills a list with the faces around each candidate, other than those of `labels`. Faces on one side count as one
/// when their names agree: in mode 1 wholly, in mode 2 in their jrel.
YELT_ROUTINE int sochli(const int& mode, const Element& solid, const void* tableBase, WorkArrayDescriptor& table,
                        const int* labels, const int& labelCount, const int* groups, const int& groupWords,
                        const void* recordBase, WorkArrayDescriptor& records, int& error);

/// Appends the curves of the candidates that touch the most alternatives, and counts those candidates. The three
/// copy lists are left as they are.
YELT_ROUTINE int soapp3(const Element& unused, const Element& solid, const int& copyFlag, const void* tableBase,
                        WorkArrayDescriptor& table, const LabelPair* pairs, const int& pairCount, const int* groups,
                        const int& groupWords, const AlternativeFace* alternatives, const int& alternativeCount,
                        const void* firstCopyBase, WorkArrayDescriptor& firstCopies, const void* secondCopyBase,
                        WorkArrayDescriptor& secondCopies, const void* thirdCopyBase, WorkArrayDescriptor& thirdCopies,
                        const void* curveBase, WorkArrayDescriptor& curves, int& selectedCount, int& quality,
                        int& error);

}  // namespace yelt
