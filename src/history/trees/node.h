// The node tree: a solid, below it the solids, sets and instances that it is made of, and the primitives as leaves.
// Nodes are numbered from 1 in prefix order, so a node's first child follows it and its next sibling follows its
// subtree.
#pragma once

#include <cstdint>

#include "platform/workspaces.h"
#include "support/export.h"
#include "support/work_array.h"

namespace yelt {

/// The bits of a node's kind word.
namespace KindBit {
inline constexpr int ElementKind = 0xF;
inline constexpr int Macro = 1 << 4;
inline constexpr int Isolated = 1 << 5;
inline constexpr int PrimitiveRefinements = 0x70;
inline constexpr int Contextual = 1 << 7;  ///< on a primitive
inline constexpr int NoOperands = 1 << 7;  ///< on a solid
inline constexpr int UpToDate = 1 << 8;
inline constexpr int HasWindow = 1 << 10;   ///< a set with a block 36
inline constexpr int HasMembers = 1 << 11;  ///< on a set
inline constexpr int TransformationShift = 12;
inline constexpr int Transformation = 3 << TransformationShift;
inline constexpr int TopLevel = 1 << 14;  ///< an instance or macro on level 255
inline constexpr int Opaque = 1 << 15;
}  // namespace KindBit

/// The classes of `lsotyp` that the kernel asks about.
namespace NodeClass {
inline constexpr int Solid = 1;
inline constexpr int OpenSolid = 2;
inline constexpr int ForeignSolid = 3;
inline constexpr int Plane = 4;
inline constexpr int Set = 6;
inline constexpr int Primitive = 7;  ///< any element of type 255; the next five divide it
inline constexpr int PlainPrimitive = 8;
inline constexpr int Macro = 9;
inline constexpr int MarkedPrimitive = 10;
inline constexpr int MarkedMacro = 11;
inline constexpr int IsolatedPrimitive = 12;
inline constexpr int UpToDate = 14;
inline constexpr int Volume = 30;
inline constexpr int AnySolid = 31;  ///< Solid or OpenSolid
inline constexpr int InstanceOrMacro = 32;
}  // namespace NodeClass

/// Logical: a kind word belongs to a class, from 1 to 35.
YELT_ROUTINE int lsotyp(const int& nodeClass, const int& kindWord);

inline constexpr int kMaxFaceNumber = 32767;
/// The status of a tree whose face numbers would pass that.
inline constexpr int kTooManyFaces = 530;

struct HistoryNodeRecord {
  static constexpr int kUnits = 3;
  static constexpr int kMaxNodes = 32767;

  std::int16_t subtreeSize;  ///< this node included
  std::int16_t childCount;
  std::uint16_t kindWord;
  std::int16_t faceField;  ///< a face count as built; the first face number once numbered
  platform::ElementIdentity identity;
  Element element;
  int passMark;  ///< 0, except while `sorarb` runs

  bool is(int nodeClass) const { return lsotyp(nodeClass, kindWord) != 0; }
  bool isLeaf() const { return subtreeSize < 2; }
  void setKindBit(int bit, bool on) { kindWord = static_cast<std::uint16_t>(on ? kindWord | bit : kindWord & ~bit); }
};
static_assert(sizeof(HistoryNodeRecord) == std::size_t{8} * HistoryNodeRecord::kUnits);

/// The subtree under a node, numbered from 1.
template <class Node>
Table<Node> subtreeOf(Node* root) {
  return {root, root->subtreeSize};
}

/// The nodes of a tree in a caller's array. Such an array counts 8-byte units, and its start is one below node 1.
inline Table<HistoryNodeRecord> nodesOf(const void* base, WorkArrayDescriptor& tree) {
  return CallerArray<std::int64_t>{base, tree, Origin::OneBelow}.table().as<HistoryNodeRecord>();
}

/// Makes such an array hold `nodeCount` nodes, uncleared.
[[nodiscard]] inline bool resizeTree(const void* base, WorkArrayDescriptor& tree, int nodeCount) {
  return CallerArray<std::int64_t>{base, tree, Origin::OneBelow}.resizeUncleared(std::int64_t{nodeCount} *
                                                                                 HistoryNodeRecord::kUnits);
}

/// The descriptor for a routine that builds a tree in `data`. The tree is released at the end of the scope.
struct ScopedTree : ScopedDescriptor {
  ScopedTree() : ScopedDescriptor(EntryKind::Bits64) {}
  Table<HistoryNodeRecord> nodes() { return nodesOf(platform::data, *this); }
};

/// A set of the levels 0 to 255, most significant bit of each word first.
struct LevelSet {
  static constexpr int kTopLevel = 255;

  std::uint32_t words[8] = {};
};

/// Logical: the level is not in the set.
YELT_ROUTINE int lsofil(const int& level, const LevelSet& hidden);
YELT_ROUTINE int soinfi(const LevelSet& first, const LevelSet& second, LevelSet& united);

/// A node while its tree is built.
struct GrowingNode {
  static constexpr int kUnits = 7;

  HistoryNodeRecord record;
  LevelSet hiddenLevels;  ///< in this node's subtree
};
static_assert(sizeof(GrowingNode) == std::size_t{8} * GrowingNode::kUnits);

/// Makes the childless node of an element. The node is passed twice, for callers that see it at two widths.
YELT_ROUTINE int soinod(const Element& element, HistoryNodeRecord& node, const void* sameNode, int& error);
/// Sets the bits of a kind word that come from the element's type, subtype, level and opacity.
YELT_ROUTINE int sotypp(const Element& element, int& kindWord, const int& sameError, int& error);
/// Sets `HasWindow` in the kind word of a set.
YELT_ROUTINE int sotywi(const Element& set, int& kindWord, int& error);
/// Sets `Transformation` in the kind word of a primitive: 0 none, 1 at scale one, 2 scaled, 3 distorted.
YELT_ROUTINE int sotytf(const Element& primitive, int& kindWord, int& error);

}  // namespace yelt
