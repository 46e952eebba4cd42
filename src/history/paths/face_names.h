// From the stacks of a path to the name that a face has in its solid.
//
// A tree argument is a numbered tree (see nodesOf). It is built when its handle is 0, and the caller keeps it for
// further questions about the same solid, then releases it.
#pragma once

#include "history/trees/node.h"

namespace yelt {

/// Face numbers come from stored keys, so their sum may be anything: it wraps rather than overflows.
constexpr int faceNumberSum(int first, int second) { return static_cast<int>(std::int64_t{first} + second); }

/// `irel` is the rank of the operand that a face comes from. In the solid form, `jrel` is the first face number of its
/// primitive plus the face's own number, djrel; in the local form it is djrel + 2. On the saved tree the two agree for
/// a primitive directly below the solid.
struct FaceName {
  static constexpr int kLocalBase = 2;

  int irel = 0;
  int jrel = 0;

  static constexpr FaceName local(int irel, int djrel) { return {irel, faceNumberSum(djrel, kLocalBase)}; }
  bool operator==(const FaceName&) const = default;
};
static_assert(sizeof(FaceName) == 8);

/// The first face number of the node that an element stack leads to; 0 when it leads to none.
YELT_ROUTINE int socrat(const int& elements, const HistoryNodeRecord* tree, const void* sameTree, int& firstNumber,
                        int& error);
/// `socrat` on a fresh tree of the path's solid, and on the saved tree if that applies.
YELT_ROUTINE int sofocl(const int& unused, const int& elements, int& firstNumber, int& error);
YELT_ROUTINE int sofocu(const int& unused, const int& elements, int& firstNumber, int& error);

/// The name, in the solid form, of a face path. The mode is a TreeMode.
YELT_ROUTINE int sojrth(const int& treeMode, const int& elements, const int& keys, const void* treeBase,
                        const void* sameBase, WorkArrayDescriptor& tree, FaceName& name, int& error);

/// The primitive's rank and its own number for the face of a plain face path. A path without a solid or a primitive
/// fails with an error word of 0.
YELT_ROUTINE int soptij(const Element& path, int& irel, int& djrel, int& error);

/// Splits an edge of two faces into two face paths, on new stacks that the caller releases.
YELT_ROUTINE void soacsc(const int& elements, const int& keys, Element& solid, int& firstElements, int& firstKeys,
                         Element& firstOwner, int& firstSubtype, int& secondElements, int& secondKeys,
                         Element& secondOwner, int& secondSubtype, int& error);
/// The solid of an edge of two faces, and the solid-wide numbers of those faces.
YELT_ROUTINE int soacjr(const Element& path, Element& solid, int& firstJrel, int& secondJrel, int& error);
/// Appends the labels that carry each of those two numbers.
YELT_ROUTINE int soacsv(const Element& path, const void* base, WorkArrayDescriptor& firstLabels,
                        WorkArrayDescriptor& secondLabels, int& error);

}  // namespace yelt
