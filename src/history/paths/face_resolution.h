// Which faces of the evaluated solid a face path names. A path that names none is an answer, not a failure.
#pragma once

#include <cstdint>

#include "history/paths/labels.h"

namespace yelt {

namespace FaceQuality {
inline constexpr int Unique = 0;
inline constexpr int Several = 1;      ///< all equally sure
inline constexpr int BestMatch = 2;    ///< chosen by their agreement with the further references
inline constexpr int LostUnused = 3;   ///< no label, and nothing depends on the path
inline constexpr int LostButUsed = 4;  ///< no label, and something does
}  // namespace FaceQuality

/// Appends the labels that a face path names to a list whose start is one below its first entry (see LabelList).
/// `searched` is the branch form that `soloso` found, or 0 for the path's own solid, numbered afresh. With a branch
/// other than 0, a face that is gone is followed to those that took its place.
YELT_ROUTINE int sorss1(const Element& searched, const int& branch, const Element& path, const void* base,
                        WorkArrayDescriptor& labels, int& quality, int& error);

struct FacePairRecord {
  FaceName given;
  FaceName followed;
  bool operator==(const FacePairRecord&) const = default;
};

/// The flag of `soloug` that has a face followed even when the solid still has it.
inline constexpr std::uint8_t kFollowFoundFaces = 1;

/// Appends the labels of `count` face paths of `solid`, as `sorss1` does but without choosing among them. `counts`
/// becomes a new list with the number of labels of each path; `pairs` gains a FacePairRecord for each face tried in
/// the place of another. Entry mode 1 follows a face until it is present, any other as far as the rules go.
YELT_ROUTINE int soloug(const int& entryMode, const Element& searched, const Element& solid, const int& branch,
                        const int& treeMode, const std::uint8_t& flags, const int* elementStacks, const int* keyStacks,
                        const int& count, WorkArrayDescriptor& tree, const void* treeBase, const void* labelBase,
                        WorkArrayDescriptor& labels, const void* countBase, WorkArrayDescriptor& counts,
                        const void* pairBase, WorkArrayDescriptor& pairs, int& error);

}  // namespace yelt
