// Building a node tree: each node in turn is expanded into a buffer, whose nodes then take its place.
//
// The buffer and the growing tree are work areas of 8-byte units that hold GrowingNodes from their start; they are
// grown as needed and stay the caller's. Bases and nodes that are passed twice are the same memory at two widths.
#pragma once

#include "history/logical.h"
#include "history/trees/node.h"

namespace yelt {

/// Builds the tree of an element, with face counts, in the caller's array (see nodesOf). `selection` holds the
/// criteria of `lsoass` for the members of sets; unless its top bit is set, a solid narrows them to its own kind.
/// An element that contains itself, or a tree of more than 32767 nodes, fails with 186.
YELT_ROUTINE int sogarb(const Element& element, const void* base, const void* sameBase, WorkArrayDescriptor& tree,
                        const LevelSet& hiddenLevels, const int& unused, const int& unusedToo,
                        const LogicalByte& renumber, const LogicalByte& allParents, const int& selection,
                        const LogicalByte& expandMacros, int& error);

/// Expands a solid into its operands, or into all its parents.
YELT_ROUTINE int sobyso(const LogicalByte& allParents, const GrowingNode& node, const void* sameNode, const void* base,
                        const void* sameBase, std::int64_t& start, std::int64_t& handle, std::int64_t& capacity,
                        int& error);
/// Expands a workspace into the selected, visible members of its sets, in the order of their lasting numbers.
YELT_ROUTINE int sobysp(const GrowingNode& node, const void* sameNode, const void* base, const void* sameBase,
                        std::int64_t& start, std::int64_t& handle, std::int64_t& capacity, const int& selection,
                        int& error);
/// Expands an instance or a macro into its source or, if asked, a macro into its stored tree. `advance` is the number
/// of nodes that are then finished.
YELT_ROUTINE int sobyoc(const GrowingNode& node, const void* base, const void* sameBase, std::int64_t& start,
                        std::int64_t& handle, std::int64_t& capacity, const LogicalByte& expandMacros,
                        const LogicalByte& renumber, int& advance, int& error);
/// Replaces the childless node at `position` by a subtree.
YELT_ROUTINE int sogref(const void* base, std::int64_t& start, std::int64_t& handle, std::int64_t& capacity,
                        const int& position, const GrowingNode* subtree, int& error);

/// Finds the elements of a stored tree in the open model, by their lasting numbers, one depth of workspaces after the
/// other. Records are 3 or 7 units wide. An element that is gone is reported and left 0, without failure.
YELT_ROUTINE int sorarb(const int& context, const platform::ElementIdentity& owner, const int& recordUnits,
                        void* records, const void* sameRecords, int& error);

/// Sets `UpToDate` on every node, except on a solid that is not, and on its ancestors above its parent.
YELT_ROUTINE int sopros(HistoryNodeRecord* tree, const void* sameTree, int& error);

/// Forgets the array of a descriptor without releasing it.
YELT_ROUTINE int sohise(const int& unused, const int& unusedToo, WorkArrayDescriptor& array, int& error);

}  // namespace yelt
