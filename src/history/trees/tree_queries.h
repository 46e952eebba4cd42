// Questions on a node tree: parents, children, and the nodes that a face number leads through.
#pragma once

#include <cstdint>

#include "history/trees/node.h"

namespace yelt {

/// The parent of a node; 0 for the root.
YELT_ROUTINE int soadfi(const int& node, const HistoryNodeRecord* tree, int& parent, int& error);

/// The child of a node at a position from 0, and its ordinal from 1; both 0 when there are fewer children.
YELT_ROUTINE int csgxpa(const HistoryNodeRecord* tree, const int& node, const int& position, int& ordinal, int& child,
                        int& error);
/// Child `ordinal` of the root of a solid's tree. `records` is the same tree.
YELT_ROUTINE int csgxi0(const HistoryNodeRecord* records, const HistoryNodeRecord* tree, const int& ordinal, int& child,
                        int& error);

/// The first face number of the leaf whose range holds a face number; 0 when there is none.
YELT_ROUTINE int socarj(const HistoryNodeRecord* tree, const int& faceNumber, int& firstFaceNumber);

/// Which nodes of a branch `csgxf0` collects.
namespace Collect {
inline constexpr int OtherPrimitives = 1;
inline constexpr int OtherInnerNodes = 2;
inline constexpr int Owner = 4;    ///< the node that has the face
inline constexpr int Descent = 8;  ///< the nodes between the top and the owner
inline constexpr int Top = 16;
}  // namespace Collect

/// Collects elements from one branch under the root: child `ordinal` or, for 0, the one that holds the face number.
/// The result has 8-byte entries and starts one below the first; a single one lies in `base` itself. With bit 0 of
/// `flags`, `placements` is made an empty list of matrices.
YELT_ROUTINE int csgxf0(const HistoryNodeRecord* records, const HistoryNodeRecord* tree, const int& unused1,
                        const std::uint8_t& flags, const int& ordinal, const int& faceNumber, const int& wanted,
                        const int& unused2, const int& unused3, std::int64_t* base, WorkArrayDescriptor& result,
                        const int& unused4, WorkArrayDescriptor& placements, int& error);

/// The elements behind face (irel, faceNumber) of `solids[0]`, chosen by Collect bits, as a short list
/// (history/short_list.h); with `Owner`, also the owner's first face number. A solid without parents borrows those of
/// `solids[1]`. The tree is built when it is needed and empty, and stays the caller's.
YELT_ROUTINE int soccs2(const Element* solids, const int& irel, const int& faceNumber, const int& wanted,
                        WorkArrayDescriptor& tree, const void* treeBase, const void* sameTreeBase, Element* base,
                        WorkArrayDescriptor& elements, int& firstFaceNumber, int& error);

/// Appends the contextual operations among a solid's operands (mode 2: among all its parents), and their ranks.
YELT_ROUTINE int soulot(const int& mode, const Element& designation, const void* operationBase,
                        WorkArrayDescriptor& operations, const void* rankBase, WorkArrayDescriptor& ranks, int& error);

}  // namespace yelt
