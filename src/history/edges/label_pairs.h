// An edge reference names two faces; these are the pairs of labels between which the edge may lie.
#pragma once

#include <cstdint>

#include "history/paths/face_names.h"

namespace yelt {

/// A label of the edge's first face, and one of its second.
struct LabelPair {
  int first = 0;
  int second = 0;
  bool operator==(const LabelPair&) const = default;
};

/// Appends the LabelPairs of a referenced edge in a branch form, or for 0 in the path's own solid. Where a face has
/// several labels and the path records its neighbours, only the best one or two are paired. The flags are `soloug`'s.
YELT_ROUTINE void soalsv(const Element& searched, const Element& path, const int& branch, const std::uint8_t& flags,
                         const void* treeBase, WorkArrayDescriptor& tree, const void* pairBase,
                         WorkArrayDescriptor& pairs, int& error);

/// The percentage of `wanted` that occurs in `present`, cut to one decimal. When all do, the names left over count
/// too, so that only an exact match scores 100.
YELT_ROUTINE int socmpr(const FaceName* wanted, const int& wantedCount, const FaceName* present,
                        const int& presentCount, double& score, int& error);

}  // namespace yelt
